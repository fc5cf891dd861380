#pragma once
// The baseline of V where the files differ nearly everywhere: the count a
// C programmer writes for "a signed word went up", with no list to keep.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The offsets 0 .. count-1 at which the little-endian signed word of after
// is greater than that of before; both hold count + 1 bytes.
int64_t CountWordsThatWentUp(const uint8_t* after, const uint8_t* before, int64_t count);

// The same over two open files of at least `size` bytes, read block by
// block with positioned reads into the two buffers of blockBytes + 1 bytes
// each. -1 when a read fails.
int64_t CountWordsThatWentUpInFiles(int afterFile, int beforeFile, int64_t size, uint8_t* afterBlock,
                                    uint8_t* beforeBlock, int64_t blockBytes);

#ifdef __cplusplus
}
#endif
