// The buffers of the block scan, kept from one scan to the next so that a
// long scan does not reserve memory at every block.
#include "tools/BlockScan.h"

#include <memory>

namespace {
// Scratch memory, not state: kept so that a step through the files costs no
// allocation, and never cleared, since every scan reads into it before it
// looks. Invariant: Bytes[use] has room for Size[use] bytes.
struct ScanBufferPool {
    std::unique_ptr<uint8_t[]> Bytes[2];
    int64_t Size[2] = {0, 0};
};
ScanBufferPool Pool;
} // namespace

uint8_t* ScanBuffer(ScanBufferUse use, int64_t bytes) {
    if (Pool.Size[use] < bytes) {
        Pool.Bytes[use] = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(bytes));
        Pool.Size[use] = bytes;
    }
    return Pool.Bytes[use].get();
}
