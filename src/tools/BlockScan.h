#pragma once
// The one loop behind every long scan of the files (Find, Compare, V): from
// a start offset to an end, a block at a time, showing the position reached
// and testing for a waiting key by the scan's pace, until the block step
// finds what it seeks, the files end, or a key stops it.
//
// The blocks start small and double up to the full block: most scans are
// steps to something a few KiB away, and those read only a few KiB. The
// bytes go into the scan buffers, which live for the whole run.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "tools/ScanPace.h"
#include "ui/Console.h"

// How a scan ended. Position is the offset after the last byte used.
struct ScanOutcome {
    bool Found = false;        // FoundAt is the match or the difference
    bool ReachedEnd = false;   // the end (of the range, or of a file that ended early) was reached
    bool StoppedByKey = false; // a waiting key stopped it; the key is still waiting
    int64_t FoundAt = 0;
    int64_t Position = 0;
};

// What a block step did with the block at a position: how many bytes it
// used, where it found what it seeks, and whether a file ended inside the
// block (it was shortened behind the program's back).
struct BlockStep {
    int64_t Used = 0;
    std::optional<int64_t> FoundAt;
    bool FileEnded = false;
};

// The first block of a scan; each next one is twice as long, up to the
// scan's full block.
constexpr int64_t FirstBlockBytes = 16 << 10;

// The buffers the steps read into: one for the saved game file, one for
// the second file. Each has room for at least `bytes` (the scan's full
// block) and holds whatever an earlier scan left there; only one scan runs
// at a time.
enum ScanBufferUse { SaveFileBuffer, SecondFileBuffer };
uint8_t* ScanBuffer(ScanBufferUse use, int64_t bytes);

// step(position, count) examines up to count bytes at position, count
// never more than blockBytes; show(p) shows p as the position reached. A
// find at the end of the range reports both Found and ReachedEnd. The scan
// first tests for a key after its first full block, so that a step to
// something near by is never stopped by a key typed ahead.
template <typename Step, typename Show>
ScanOutcome ScanBlocks(int64_t position, int64_t end, int64_t blockBytes, Step step, Show show) {
    ScanPace pace;
    int64_t count = std::min(FirstBlockBytes, blockBytes);
    for (;;) {
        const BlockStep s = step(position, std::min(count, end - position));
        position += s.Used;
        const bool atEnd = position >= end || s.FileEnded;
        if (s.FoundAt || atEnd) return {s.FoundAt.has_value(), atEnd, false, s.FoundAt.value_or(0), position};
        if (count < blockBytes) {
            count = std::min(2 * count, blockBytes);
            continue;
        }
        if (ReportDue(pace)) {
            show(position - 1);
            if (KeyWaiting()) return {false, false, true, 0, position};
        }
    }
}

// Where a scan shows the position it has reached, blue on light grey: a
// label, then the position 8 wide. At a find, Find shows the last byte it
// read (the match's end); Compare and V show the find itself.
struct ScanProgress {
    int X, Y;
    std::string_view Label;
    bool FindShowsLastByteRead = false;
};
void ShowScanPosition(const ScanProgress& progress, int64_t position);
// The colours of the progress set, and the start shown.
void StartScanProgress(const ScanProgress& progress, int64_t start);
// Where the scan ended, unless a key stopped it.
void EndScanProgress(const ScanProgress& progress, const ScanOutcome& outcome);

// ScanBlocks with its progress shown: the start at once, the position reached
// as the scan goes, and where it ended. A start at or past the end scans
// nothing and reaches the end there. Blue on light grey stays set.
template <typename Step>
ScanOutcome ScanWithProgress(const ScanProgress& progress, int64_t start, int64_t end, int64_t blockBytes, Step step) {
    StartScanProgress(progress, start);
    if (start >= end) return {false, true, false, 0, start};
    const ScanOutcome outcome =
        ScanBlocks(start, end, blockBytes, step, [&](int64_t position) { ShowScanPosition(progress, position); });
    EndScanProgress(progress, outcome);
    return outcome;
}
