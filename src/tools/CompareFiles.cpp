// Compare files: steps the cursor to the next byte after it at which the
// saved game file and the second file of the split screen differ.
#include "tools/CompareFiles.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "module/VariableTable.h"
#include "tools/ScanPace.h"
#include "tools/ToolDialog.h"
#include "tools/ToolsState.h"
#include "ui/LineEditor.h"
#include "ui/ScreenKit.h"

namespace {
// Both files are read in blocks small enough for the pair to stay in the
// processor's cache between the read and the comparison (the best size
// measured by the Compare benchmark).
constexpr int64_t CompareBlockBytes = 256 << 10;
// memcmp says whether a span differs, not where: the span that does is
// walked byte by byte, so it is kept short.
constexpr int64_t MemcmpSpan = 4096;

void ShowSearchingPosition(int64_t position) {
    WriteAt(30, 21, "Searching...");
    WriteNumber(position, 8);
}
} // namespace

int64_t FirstDifference(const uint8_t* a, const uint8_t* b, int64_t n) {
    int64_t i = 0;
    while (i < n) {
        const int64_t span = std::min(MemcmpSpan, n - i);
        if (std::memcmp(a + i, b + i, static_cast<size_t>(span)) != 0) break;
        i += span;
    }
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// Bytes past the end of the shorter file are never compared: SaveFileSize
// is the smaller size while split, and a file that has become shorter
// meanwhile ends the scan where it ends.
ScanOutcome ScanForDifference() {
    ScanOutcome outcome{};
    const int64_t size = Module.SaveFileSize;
    int64_t position = int64_t(Tools.CursorOffset) + 1;
    SetTextBackground(LightGrey);
    SetTextColor(Blue);
    ShowSearchingPosition(position);
    if (position >= size) {
        outcome.ReachedEnd = true;
        return outcome;
    }

    const size_t blockBytes = static_cast<size_t>(std::min(CompareBlockBytes, size - position));
    std::vector<uint8_t> primary(blockBytes), second(blockBytes);
    ScanPace pace;
    for (;;) {
        const int64_t wanted = std::min<int64_t>(static_cast<int64_t>(blockBytes), size - position);
        const int64_t gotPrimary = ReadBytesAt(Module.SaveFile, position, primary.data(), wanted);
        const int64_t gotSecond = ReadBytesAt(Tools.SecondFile, position, second.data(), wanted);
        const int64_t got = std::min(gotPrimary, gotSecond);
        const int64_t same = FirstDifference(primary.data(), second.data(), got);
        if (same < got) {
            outcome.Found = true;
            Tools.CursorOffset = static_cast<int32_t>(position + same);
            ShowSearchingPosition(Tools.CursorOffset);
            return outcome;
        }
        position += got;
        if (position >= size || got < wanted) {
            outcome.ReachedEnd = true;
            ShowSearchingPosition(position - 1);
            return outcome;
        }
        if (ReportDue(pace)) {
            ShowSearchingPosition(position - 1);
            if (KeyWaiting()) {
                outcome.StoppedByKey = true;
                return outcome;
            }
        }
    }
}

// The key that stopped a scan is the one the message box waits for.
void CompareFiles() {
    const uint8_t savedAttr = GetTextAttr();
    DrawToolDialog(31, "Compare Files");
    const ScanOutcome outcome = ScanForDifference();
    if (!outcome.Found) ShowToolError(NoMoreDifferences);
    KeepCursorInView();
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    if (KeyWaiting()) ReadLastKey();
    LastKey.Char = 0;
    LastKey.Scan = 0;
    SetTextAttr(savedAttr);
}
