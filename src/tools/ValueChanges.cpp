// V (Value changes): finds where a number went from the second file (before)
// to the saved game file (after) by a rule, steps the cursor from place to
// place, and narrows the places down against other files.
#include "tools/ValueChanges.h"

#include <algorithm>

#include "game/ValueCodec.h"
#include "tools/OfferedType.h"
#include "tools/ShowToolError.h"
#include "tools/ToolCommands.h"
#include "tools/ToolDialog.h"
#include "tools/ValueChangesDialog.h"

namespace {
// Blocks as Compare reads them: small enough for the pair to stay in the
// processor's cache between the read and the test.
constexpr int64_t ChangeBlockBytes = 256 << 10;

constexpr ScanProgress SearchingPosition{40, 21, "Searching..."};

// The two blocks of a step, in the scan buffers, with room for the bytes of
// the last value, which reach past the block's last offset.
struct ChangeBlocks {
    explicit ChangeBlocks(int size)
        : After(ScanBuffer(SaveFileBuffer, ChangeBlockBytes + size - 1)),
          Before(ScanBuffer(SecondFileBuffer, ChangeBlockBytes + size - 1)) {}
    uint8_t* After;
    uint8_t* Before;
};

// How many of count bytes at position both files hold.
int64_t ReadBoth(OpenGame& game, ChangeBlocks& blocks, int64_t position, int64_t count) {
    const int64_t after = ReadBytesAt(game.SaveFile, position, blocks.After, count);
    const int64_t before = ReadBytesAt(game.SecondFile, position, blocks.Before, count);
    return std::min(after, before);
}

// The places among the offsets position .. position + wanted - 1. A file
// that has become shorter meanwhile ends the scan where its last value ends.
BlockStep SearchBlock(OpenGame& game, const ChangeRule& rule, ChangeBlocks& blocks, PlaceCollector& out,
                      int64_t position, int64_t wanted) {
    const int size = TypeSize(rule.Type);
    const int64_t got = ReadBoth(game, blocks, position, wanted + size - 1);
    const int64_t offsets = std::max<int64_t>(0, got - size + 1);
    BlockStep step;
    step.Used = CollectPlaces(rule, blocks.After, blocks.Before, offsets, position, out);
    if (out.StopAtFirstAfter && out.FirstAfter) step.FoundAt = out.FirstAfter;
    step.FileEnded = offsets < wanted && step.Used == offsets;
    return step;
}

// Only the kept places inside the block are read again, from the first one
// to the end of the last one's value. next is the first place not yet tested.
BlockStep NarrowBlock(OpenGame& game, const ChangeRule& rule, ChangeBlocks& blocks,
                      const std::vector<int32_t>& places, size_t& next, PlaceCollector& out, int64_t position,
                      int64_t wanted) {
    BlockStep step;
    step.Used = wanted;
    size_t last = next;
    while (last < places.size() && places[last] < position + wanted) ++last;
    if (last == next) return step;
    const int size = TypeSize(rule.Type);
    const int64_t first = places[next];
    const int64_t got = ReadBoth(game, blocks, first, places[last - 1] - first + size);
    for (; next < last; ++next) {
        const int64_t at = places[next] - first;
        if (at + size > got) {
            step.FileEnded = true;
            break;
        }
        if (RuleHoldsAt(rule, blocks.After + at, blocks.Before + at)) TakePlace(out, places[next]);
    }
    return step;
}

// The offsets a value of the rule's type may start at: each one's bytes lie
// inside both files.
int64_t PlacesEnd(const OpenGame& game, const ChangeRule& rule) {
    return int64_t(game.SaveFileSize) - TypeSize(rule.Type) + 1;
}

template <typename Step>
ScanOutcome ScanForPlaces(OpenGame& game, const ChangeRule& rule, int64_t start, Step step) {
    ChangeBlocks blocks(TypeSize(rule.Type));
    return ScanWithProgress(SearchingPosition, start, PlacesEnd(game, rule), ChangeBlockBytes,
                            [&](int64_t position, int64_t wanted) { return step(blocks, position, wanted); });
}
} // namespace

ScanOutcome SearchPlaces(OpenGame& game, const ChangeRule& rule, PlaceCollector& out) {
    return ScanForPlaces(game, rule, 0, [&](ChangeBlocks& blocks, int64_t position, int64_t wanted) {
        return SearchBlock(game, rule, blocks, out, position, wanted);
    });
}

ScanOutcome ScanToNextPlace(OpenGame& game, const ChangeRule& rule, int32_t cursorOffset) {
    PlaceCollector out;
    out.Cursor = cursorOffset;
    out.StopAtFirstAfter = true;
    return ScanForPlaces(game, rule, int64_t(cursorOffset) + 1, [&](ChangeBlocks& blocks, int64_t position, int64_t wanted) {
        return SearchBlock(game, rule, blocks, out, position, wanted);
    });
}

ScanOutcome NarrowPlaces(OpenGame& game, const ChangeRule& rule, const std::vector<int32_t>& places,
                         PlaceCollector& out) {
    size_t next = 0;
    return ScanForPlaces(game, rule, 0, [&](ChangeBlocks& blocks, int64_t position, int64_t wanted) {
        return NarrowBlock(game, rule, blocks, places, next, out, position, wanted);
    });
}

namespace {
// Where the cursor goes: a place, or nowhere.
using PlaceToGo = std::optional<int64_t>;

PlaceToGo NoMorePlaces(ToolsSession& session) {
    ShowToolError(ToolError::NoMoreMatches, session);
    return std::nullopt;
}

// The key that stopped a scan is used up. A key typed ahead of a scan that
// ran to its end is left waiting for the tools screen.
PlaceToGo StoppedByKey() {
    ReadKeyEvent();
    return std::nullopt;
}

void EndScanColours() {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
}

// The list found is kept as it is, in the room reserved for it: shrinking
// it would copy it once more. Too many places free it.
void Remember(ValueChangesRecord& record, const ChangeRule& rule, std::vector<int32_t>& places, int64_t count) {
    record.RuleDefined = true;
    record.Rule = rule;
    record.PlaceCount = count;
    record.PlacesKept = count <= MaxKeptPlaces;
    if (!record.PlacesKept) places = {};
    record.Places.swap(places);
}

// After a search or a narrowing the cursor goes to the first place after
// out.Cursor. Too many places to keep are still counted, and stepped
// through by scans.
PlaceToGo KeepPlacesFound(ToolsSession& session, const ChangeRule& rule, const ScanOutcome& outcome,
                          std::vector<int32_t>& places, const PlaceCollector& out) {
    EndScanColours();
    if (outcome.StoppedByKey) return StoppedByKey();
    Remember(session.Game.ValueChanges, rule, places, out.Count);
    if (!session.Game.ValueChanges.PlacesKept) ShowToolError(ToolError::TooManyPlaces, session);
    if (!out.FirstAfter) return NoMorePlaces(session);
    return out.FirstAfter;
}

// The room for the most places that are kept is reserved at once: pages
// the list never reaches are never touched, and the list never grows by
// doubling and copying.
PlaceToGo SearchAllPlaces(ToolsSession& session, const ChangeRule& rule) {
    std::vector<int32_t> places;
    places.reserve(size_t(MaxKeptPlaces));
    PlaceCollector out;
    out.Cursor = session.View.CursorOffset;
    out.Places = &places;
    const ScanOutcome outcome = SearchPlaces(session.Game, rule, out);
    return KeepPlacesFound(session, rule, outcome, places, out);
}

// The cursor goes to the first place left, wherever the cursor was: after
// a narrowing the user wants to see what is left, usually one place.
PlaceToGo NarrowKeptPlaces(ToolsSession& session, const ChangeRule& rule) {
    std::vector<int32_t> places;
    places.reserve(session.Game.ValueChanges.Places.size());
    PlaceCollector out;
    out.Places = &places;
    const ScanOutcome outcome = NarrowPlaces(session.Game, rule, session.Game.ValueChanges.Places, out);
    return KeepPlacesFound(session, rule, outcome, places, out);
}

// R)epeat: the next kept place after the cursor that still lies inside both
// files, or while there are too many places to keep, a scan to it.
PlaceToGo StepToNextPlace(ToolsSession& session) {
    const ValueChangesRecord& record = session.Game.ValueChanges;
    const int32_t cursor = session.View.CursorOffset;
    if (record.PlacesKept) {
        const auto next = std::upper_bound(record.Places.begin(), record.Places.end(), cursor);
        if (next == record.Places.end() || *next >= PlacesEnd(session.Game, record.Rule)) return NoMorePlaces(session);
        return *next;
    }
    const ScanOutcome outcome = ScanToNextPlace(session.Game, record.Rule, cursor);
    EndScanColours();
    if (outcome.StoppedByKey) return StoppedByKey();
    if (!outcome.Found) return NoMorePlaces(session);
    return outcome.FoundAt;
}

// At a place M offers the rule's type.
ToolOutcome GoToPlace(OpenGame& game, const PlaceToGo& place) {
    ToolOutcome result;
    if (place) {
        result.Cursor = static_cast<int32_t>(*place);
        OfferTypeAt(game, *result.Cursor, game.ValueChanges.Rule.Type, TypeSize(game.ValueChanges.Rule.Type));
    }
    return result;
}
ToolOutcome StepAndGo(ToolsSession& session) {
    session.Game.LastSearch = RepeatedSearch::ValueChanges;
    return GoToPlace(session.Game, StepToNextPlace(session));
}
} // namespace

// Only while split: the second file holds the values before. A new search
// offers the type and change of the rule kept.
ToolOutcome ValueChanges(ToolsSession& session) {
    if (!session.Game.SplitScreen) return {};
    DrawToolDialog(31, "Value Changes");
    const ValueChangesRecord& record = session.Game.ValueChanges;
    const uint8_t choice = record.RuleDefined ? AskWhatToDo(record) : 'N';
    if (choice == KeyEsc) return Outcome::Cancelled;
    if (choice == 'R') return StepAndGo(session);
    const bool narrowing = choice == 'P';
    ChangeRule rule = record.Rule;
    if (const Outcome asked = AskChangeRule(rule, narrowing, session); asked != Outcome::Done) return asked;
    const PlaceToGo place = narrowing ? NarrowKeptPlaces(session, rule) : SearchAllPlaces(session, rule);
    if (record.RuleDefined) session.Game.LastSearch = RepeatedSearch::ValueChanges;
    return GoToPlace(session.Game, place);
}

// Kept places can be stepped through without the second file; a scan for
// the next place needs it.
ToolOutcome RepeatValueChanges(ToolsSession& session) {
    const ValueChangesRecord& record = session.Game.ValueChanges;
    if (!record.RuleDefined || (!record.PlacesKept && !session.Game.SplitScreen)) return {};
    DrawToolDialog(31, "Value Changes");
    WriteAcceptedValue(3, 20, "REPEAT : ", std::string(TypeName(record.Rule.Type)) + " " + RuleText(record.Rule));
    return StepAndGo(session);
}
