// Find's scan against the byte-at-a-time reference: the match step run over
// blocks of fuzzed sizes, as the scan feeds it, from a cursor, and R)epeat
// from each match found, until the end of the file.
//
// Input: text or not, the pattern's length and bytes, a cursor, block
// sizes, then the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../tests/support/FindReference.h"
#include "tools/FindMatcher.h"
#include "ui/Keys.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}

// The scan from the cursor, as the tools run it: the match step over one
// block after the other, j going on from block to block.
ReferenceResult ScanInBlocks(const MatchAutomaton& automaton, const std::vector<uint8_t>& file, int32_t cursor,
                             const std::vector<uint8_t>& blockSizes) {
    const int64_t size = static_cast<int64_t>(file.size());
    int64_t position = cursor < size - 1 ? int64_t(cursor) + 1 : cursor;
    if (position >= size) return {false, cursor, true};
    int j = 1;
    for (size_t b = 0; position < size; ++b) {
        const int64_t wanted = std::min<int64_t>(1 + blockSizes[b % blockSizes.size()], size - position);
        position += RunMatchStep(automaton, j, file.data() + position, wanted);
        if (j > automaton.Length) return {true, static_cast<int32_t>(position - automaton.Length), position >= size};
    }
    return {false, cursor, true};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const bool text = data[0] & 1;
    const size_t length = 1 + data[1] % MaxSearchLength;
    if (size < 3 + length) return 0;
    const std::vector<uint8_t> pattern(data + 2, data + 2 + length);
    std::vector<uint8_t> blockSizes(1 + data[2 + length] % 4);
    size_t at = 3 + length;
    for (uint8_t& b : blockSizes) b = at < size ? data[at++] : 0;
    const std::vector<uint8_t> file(data + std::min(at, size), data + size);

    // A text search seeks its pattern upper-cased, as Find builds it.
    std::vector<uint8_t> sought = pattern;
    if (text)
        for (uint8_t& c : sought) c = FoldLetter(c);
    auto automaton = std::make_unique<MatchAutomaton>();
    BuildMatchAutomaton(*automaton, sought.data(), static_cast<int>(sought.size()), text);

    int32_t cursor = 0;
    for (int finds = 0; finds < 64; ++finds) {
        const ReferenceResult want = ReferenceFind(file, cursor, sought, text);
        const ReferenceResult got = ScanInBlocks(*automaton, file, cursor, blockSizes);
        Check(got == want);
        if (!got.Found || got.Cursor == cursor) break;
        cursor = got.Cursor;
    }
    return 0;
}
