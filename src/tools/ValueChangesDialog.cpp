// The questions of V: what to do with the places kept, and the type, kind
// and values of a new rule.
#include "tools/ValueChangesDialog.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tools/ChooseType.h"
#include "game/ValueCodec.h"
#include "text/Text.h"
#include "tools/ChangeRule.h"
#include "tools/FindMatcher.h"
#include "tools/ShowToolError.h"
#include "tools/ToolDialog.h"
#include "ui/LineEditor.h"
#include "ui/ListCursor.h"

namespace {
constexpr int ChoiceWidth = 27; // as wide as the type chooser's entries

// The changes in the order the list shows them; a new search offers all but
// the last.
constexpr uint8_t KindsListed[] = {ChangeFromTo, ChangeWentUp,  ChangeWentDown, ChangeUpBy,
                                   ChangeDownBy, ChangeChanged, ChangeUnchanged};
// Each entry names the kind at the same index of KindsListed, and AskChangeKind relies on this:
// the index chosen in this list is the index read back from KindsListed.
constexpr const char* KindEntries[] = {" from x to y", " went up",  " went down", " went up by n",
                                       " went down by n", " changed", " unchanged"};

// Narrowing needs a kept list with something in it. When there were too many places to keep, the
// list was freed, so P is neither shown nor accepted.
bool CanNarrow(const ValueChangesRecord& record) { return record.PlacesKept && record.PlaceCount > 0; }

void WriteWhatToDo(const ValueChangesRecord& record) {
    if (CanNarrow(record)) {
        // For example, with 12 places kept the prompt reads "narrow the 12 Places".
        const std::string places = "narrow the " + std::to_string(record.PlaceCount) + " ";
        WriteColoured(3, 20, {{Cyan, "N"}, {LightGrey, ")ew search, "}, {LightGrey, places}, {Cyan, "P"},
                              {LightGrey, ")laces, or "}, {Cyan, "R"}, {LightGrey, ")epeat: next place?"}});
    } else {
        WriteColoured(3, 20, {{Cyan, "N"}, {LightGrey, ")ew search or "}, {Cyan, "R"},
                              {LightGrey, ")epeat: next place?"}});
    }
}

// A short list in the colours of the type chooser, with its position mark
// beside it.
void DrawChoices(const ListCursor& c, int x, int y, const std::vector<std::string>& entries) {
    SetTextBackground(Brown);
    SetTextColor(Yellow);
    // Every shown row is drawn from Top in yellow, then the selected entry is written over in
    // white on its row, Sel - Top.
    for (int r = 0; r < c.Shown; ++r) WriteAt(x, y + r, entries[c.Top + r]);
    WriteAt(x, y + c.Sel - c.Top, White, entries[c.Sel]);
    SetTextColor(LightGrey);
    for (int r = 0; r < c.Shown; ++r) WriteAt(x + ChoiceWidth + 1, y + r, "\xB1");
    // The mark's row scales Sel onto the shown rows. With 7 entries and 4 rows, Sel 0 gives row 0,
    // Sel 3 gives 3*3/6 = 1, and Sel 6 gives row 3. A single entry would divide by zero, so it
    // gets row 0.
    const int markRow = c.Count > 1 ? (c.Shown - 1) * c.Sel / (c.Count - 1) : 0;
    WriteAt(x + ChoiceWidth + 1, y + markRow, "\x04");
}

// The list at (40, 21) under a prompt on row 20. The index chosen, or
// nothing after Esc.
std::optional<int> ChooseFromList(std::string_view prompt, const std::vector<std::string>& entries, int sel) {
    constexpr int Rows = 4;
    SetTextBackground(Black);
    // The right half is cleared first, so a longer earlier prompt or list leaves nothing behind.
    ClearRect(40, 20, 78, 24);
    WriteAt(40, 20, LightGrey, prompt);
    const int count = static_cast<int>(entries.size());
    const int shown = std::min(Rows, count);
    ListCursor list{CentreTop(sel, shown, count), sel, shown, count};
    std::optional<int> chosen;
    for (;;) {
        DrawChoices(list, 40, 21, entries);
        const KeyEvent key = ReadKeyEvent();
        // Extended keys move the selection. Enter records it and ends the loop, Esc ends it with
        // nothing chosen, and every other key is ignored.
        if (IsExtended(key)) MoveListCursor(list, key.Scan);
        if (key.Char == KeyEnter) chosen = list.Sel;
        if (key.Char == KeyEnter || key.Char == KeyEsc) break;
    }
    // DrawChoices leaves the list's colours set, so they are put back for whatever is drawn next.
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    return chosen;
}

bool AskChangeType(ChangeRule& rule) {
    std::vector<std::string> entries;
    // The type codes from SignedLong to SignedByte are listed in order, so entry i is code
    // SignedLong + i. The offered index and the chosen type are both converted with that same
    // offset.
    for (int code = SignedLong; code <= SignedByte; ++code) entries.push_back(TypeEntryText(TypeEntryOf(code)));
    const std::optional<int> chosen = ChooseFromList("Choose TYPE of the value.", entries, rule.Type - SignedLong);
    if (!chosen) return false;
    rule.Type = static_cast<int8_t>(SignedLong + *chosen);
    return true;
}

bool AskChangeKind(ChangeRule& rule, bool narrowing) {
    // A new search offers the first six kinds; a narrowing also offers "unchanged".
    const int count = narrowing ? 7 : 6;
    std::vector<std::string> entries;
    for (int k = 0; k < count; ++k) entries.push_back(FitText(KindEntries[k], ChoiceWidth));
    // A kept kind that is not among those offered makes find return count, and % count turns that
    // into 0. For example, "unchanged" kept before a new search gives 6 % 6 = 0, so "from x to y"
    // is offered first.
    const int offered = static_cast<int>(std::find(KindsListed, KindsListed + count, rule.Kind) - KindsListed);
    const std::optional<int> chosen = ChooseFromList("How did the value CHANGE?", entries, offered % count);
    if (!chosen) return false;
    rule.Kind = KindsListed[*chosen];
    return true;
}

// A number between low and high in an 11-wide field at (40, 23). An empty
// entry leaves value empty.
Outcome AskNumberIn(std::string_view line1, std::string_view line2, int64_t low, int64_t high,
                    std::optional<int64_t>& value, const ToolsSession& session) {
    AskQuestion(line1, line2);
    const NumberEntry entry = EditNumber(40, 23, 11, "");
    if (entry.How == NumberEntry::Cancelled) return Outcome::Cancelled;
    // Cancelling returns before the reset, so the caller's value is left as it was. An empty entry
    // returns Done with the value empty, which callers read as "any".
    value.reset();
    if (entry.How == NumberEntry::Empty) return Outcome::Done;
    // Refusal reports InvalidValue through RefuseToolInput and returns its outcome, so the rule is
    // not changed.
    if (entry.How == NumberEntry::NotANumber || entry.Value < low || entry.Value > high)
        return RefuseToolInput(ToolError::InvalidValue, session);
    value = entry.Value;
    return Outcome::Done;
}

Outcome AskFromTo(ChangeRule& rule, const ToolsSession& session) {
    const ReadRange range = ReadRangeOf(rule.Type);
    std::optional<int64_t> before, after;
    if (Outcome o = AskNumberIn("Enter the value BEFORE (lower file),", "or leave it empty for any value.",
                                range.Low, range.High, before, session);
        o != Outcome::Done)
        return o;
    if (Outcome o = AskNumberIn("Enter the value AFTER (upper file),", "or leave it empty for any value.",
                                range.Low, range.High, after, session);
        o != Outcome::Done)
        return o;
    // An empty answer sets the Any flag for that side, and the stored number is then 0.
    rule.AnyBefore = !before;
    rule.AnyAfter = !after;
    rule.Before = before.value_or(0);
    rule.After = after.value_or(0);
    return Outcome::Done;
}

// A change by n never wraps round the type's range, so n is at most the
// width of that range.
Outcome AskAmount(ChangeRule& rule, const ToolsSession& session) {
    const ReadRange range = ReadRangeOf(rule.Type);
    // The width is High - Low, capped at INT32_MAX. A type read as -128..127 would allow n up to
    // 255.
    const int64_t most = std::min<int64_t>(range.High - range.Low, INT32_MAX);
    const bool up = rule.Kind == ChangeUpBy;
    std::optional<int64_t> n;
    const Outcome o = AskNumberIn(up ? "Enter n: how much the value went UP." : "Enter n: how much the value went DOWN.",
                                  "A whole number from 1 to " + std::to_string(most) + ".", 1, most, n, session);
    if (o != Outcome::Done) return o;
    // A change by n has no meaning without n, so an empty entry cancels the dialog.
    if (!n) return Outcome::Cancelled;
    rule.Amount = *n;
    return Outcome::Done;
}

Outcome AskChangeValues(ChangeRule& rule, const ToolsSession& session) {
    // "went up", "went down", "changed" and "unchanged" need no numbers.
    if (rule.Kind == ChangeFromTo) return AskFromTo(rule, session);
    if (rule.Kind == ChangeUpBy || rule.Kind == ChangeDownBy) return AskAmount(rule, session);
    return Outcome::Done;
}
} // namespace

uint8_t AskWhatToDo(const ValueChangesRecord& record) {
    WriteWhatToDo(record);
    for (;;) {
        const uint8_t c = FoldLetter(ReadKeyEvent().Char);
        if (c == KeyEsc || c == 'N' || c == 'R') return c;
        // Enter and V both repeat. P is accepted only while CanNarrow holds; any other key is
        // ignored and the loop keeps reading.
        if (c == KeyEnter || c == 'V') return 'R';
        if (c == 'P' && CanNarrow(record)) return c;
    }
}

Outcome AskChangeRule(ChangeRule& rule, bool narrowing, const ToolsSession& session) {
    SetTextBackground(Black);
    ClearRect(2, 20, 78, 24);
    // A narrowing keeps the rule's type, so instead of the type question it shows how many places
    // are being narrowed.
    if (narrowing)
        WriteAcceptedValue(3, 20, "PLACES : ", std::to_string(session.Game.ValueChanges.PlaceCount));
    else if (!AskChangeType(rule))
        return Outcome::Cancelled;
    WriteAcceptedValue(3, 21, "TYPE : ", TypeName(rule.Type));
    if (!AskChangeKind(rule, narrowing)) return Outcome::Cancelled;
    if (const Outcome o = AskChangeValues(rule, session); o != Outcome::Done) return o;
    WriteAcceptedValue(3, 22, "CHANGE : ", RuleText(rule));
    // Only the question half is cleared; the accepted answers on the left stay on screen.
    ClearRect(40, 20, 78, 24);
    return Outcome::Done;
}
