// Compare files: steps the cursor to the next byte after it at which the
// saved game file and the second file of the split screen differ.
#include "tools/CompareFiles.h"

#include <algorithm>
#include <cstring>

#include "tools/ShowToolError.h"
#include "tools/ToolCommands.h"
#include "tools/ToolDialog.h"

namespace {
// Both files are read in blocks small enough for the pair to stay in the
// processor's cache between the read and the comparison (the best size
// measured by the Compare benchmark).
constexpr int64_t CompareBlockBytes = 256 << 10;
// memcmp says whether a span differs, not where. Long spans keep its calls
// few; the one that differs is gone over again in short spans, and the short
// one that differs byte by byte.
constexpr int64_t LongMemcmpSpan = 64 << 10;
constexpr int64_t ShortMemcmpSpan = 4096;

constexpr ScanProgress SearchingPosition{30, 21, "Searching..."};

// Bytes past the end of the shorter file are never compared: a file that
// has become shorter meanwhile ends the scan where it ends.
BlockStep CompareBlock(OpenGame& game, uint8_t* primary, uint8_t* second, int64_t position, int64_t wanted) {
    BlockStep step;
    const int64_t gotPrimary = ReadBytesAt(game.SaveFile, position, primary, wanted);
    const int64_t gotSecond = ReadBytesAt(game.SecondFile, position, second, wanted);
    const int64_t got = std::min(gotPrimary, gotSecond);
    const int64_t same = FirstDifference(primary, second, got);
    if (same < got) {
        step.Used = same;
        step.FoundAt = position + same;
    } else {
        step.Used = got;
        step.FileEnded = got < wanted;
    }
    return step;
}
} // namespace

namespace {
// The first span of this length from i on in which a and b differ, or n.
int64_t FirstDifferingSpan(const uint8_t* a, const uint8_t* b, int64_t i, int64_t n, int64_t span) {
    for (; i < n; i += span)
        if (std::memcmp(a + i, b + i, static_cast<size_t>(std::min(span, n - i))) != 0) return i;
    return n;
}
} // namespace

int64_t FirstDifference(const uint8_t* a, const uint8_t* b, int64_t n) {
    const int64_t longSpan = FirstDifferingSpan(a, b, 0, n, LongMemcmpSpan);
    int64_t i = FirstDifferingSpan(a, b, longSpan, std::min(n, longSpan + LongMemcmpSpan), ShortMemcmpSpan);
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

ScanOutcome ScanForDifference(OpenGame& game, int32_t cursorOffset) {
    uint8_t* primary = ScanBuffer(SaveFileBuffer, CompareBlockBytes);
    uint8_t* second = ScanBuffer(SecondFileBuffer, CompareBlockBytes);
    return ScanWithProgress(
        SearchingPosition, int64_t(cursorOffset) + 1, game.SaveFileSize, CompareBlockBytes,
        [&](int64_t position, int64_t wanted) { return CompareBlock(game, primary, second, position, wanted); });
}

// Compare needs a byte after the cursor in both files. The key that stopped
// a scan is the one the message box waits for; any other key waiting was
// typed ahead and is left for the tools screen.
ToolOutcome CompareFiles(ToolsSession& session) {
    if (!session.Game.SplitScreen || session.View.CursorOffset >= session.Game.SaveFileSize - 1) return {};
    const uint8_t savedAttr = GetTextAttr();
    DrawToolDialog(31, "Compare Files");
    const ScanOutcome outcome = ScanForDifference(session.Game, session.View.CursorOffset);
    if (!outcome.Found) ShowToolError(ToolError::NoMoreDifferences, session);
    SetTextAttr(savedAttr);
    ToolOutcome result;
    if (outcome.Found) result.Cursor = static_cast<int32_t>(outcome.FoundAt);
    return result;
}
