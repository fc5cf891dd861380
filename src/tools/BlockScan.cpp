// The buffers of the block scan, kept from one scan to the next so that a
// long scan does not reserve memory at every block, and the progress a scan
// shows.
#include "tools/BlockScan.h"

#include <memory>

#include "ui/ScreenKit.h"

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

void ShowScanPosition(const ScanProgress& progress, int64_t position) {
    WriteAt(progress.X, progress.Y, progress.Label);
    WriteNumber(position, 8);
}

void StartScanProgress(const ScanProgress& progress, int64_t start) {
    SetTextBackground(LightGrey);
    SetTextColor(Blue);
    ShowScanPosition(progress, start);
}

void EndScanProgress(const ScanProgress& progress, const ScanOutcome& outcome) {
    if (outcome.StoppedByKey) return;
    const bool atFind = outcome.Found && !progress.FindShowsLastByteRead;
    ShowScanPosition(progress, atFind ? outcome.FoundAt : outcome.Position - 1);
}
