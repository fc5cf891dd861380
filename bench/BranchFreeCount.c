/* The branch-free count in plain C: every offset's two words compared and
   the comparison's result added. Built at the compiler's highest level, so
   that its vectoriser turns the plain loop into one of vector compares. */
#include "BranchFreeCount.h"

#include <unistd.h>

int64_t CountWordsThatWentUp(const uint8_t* after, const uint8_t* before, int64_t count) {
    int64_t n = 0;
    for (int64_t i = 0; i < count; ++i) {
        const int16_t a = (int16_t)(uint16_t)(after[i] | after[i + 1] << 8);
        const int16_t b = (int16_t)(uint16_t)(before[i] | before[i + 1] << 8);
        n += a > b;
    }
    return n;
}

static int ReadWhole(int file, uint8_t* block, int64_t bytes, int64_t at) {
    int64_t done = 0;
    while (done < bytes) {
        const ssize_t got = pread(file, block + done, (size_t)(bytes - done), (off_t)(at + done));
        if (got <= 0) return 0;
        done += got;
    }
    return 1;
}

int64_t CountWordsThatWentUpInFiles(int afterFile, int beforeFile, int64_t size, uint8_t* afterBlock,
                                    uint8_t* beforeBlock, int64_t blockBytes) {
    int64_t n = 0;
    for (int64_t at = 0; at + 2 <= size; at += blockBytes) {
        const int64_t count = size - 1 - at < blockBytes ? size - 1 - at : blockBytes;
        if (!ReadWhole(afterFile, afterBlock, count + 1, at) || !ReadWhole(beforeFile, beforeBlock, count + 1, at))
            return -1;
        n += CountWordsThatWentUp(afterBlock, beforeBlock, count);
    }
    return n;
}
