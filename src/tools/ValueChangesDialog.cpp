// The questions of V: what to do with the places kept, and the type, kind
// and values of a new rule.
#include "tools/ValueChangesDialog.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/ChooseType.h"
#include "game/ValueCodec.h"
#include "text/Text.h"
#include "tools/ChangeRule.h"
#include "tools/FindMatcher.h"
#include "tools/ShowToolError.h"
#include "tools/ToolDialog.h"
#include "ui/LineEditor.h"
#include "ui/ModalList.h"

namespace {
// The changes in the order the list shows them; a new search offers all but
// the last.
constexpr uint8_t KindsListed[] = {ChangeFromTo, ChangeWentUp,  ChangeWentDown, ChangeUpBy,
                                   ChangeDownBy, ChangeChanged, ChangeUnchanged};
constexpr const char* KindEntries[] = {" from x to y", " went up",  " went down", " went up by n",
                                       " went down by n", " changed", " unchanged"};

bool CanNarrow(const ValueChangesRecord& record) { return record.PlacesKept && record.PlaceCount > 0; }

void WriteWhatToDo(const ValueChangesRecord& record) {
    if (CanNarrow(record)) {
        const std::string places = "narrow the " + std::to_string(record.PlaceCount) + " ";
        WriteColoured(3, 20, {{Cyan, "N"}, {LightGrey, ")ew search, "}, {LightGrey, places}, {Cyan, "P"},
                              {LightGrey, ")laces, or "}, {Cyan, "R"}, {LightGrey, ")epeat: next place?"}});
    } else {
        WriteColoured(3, 20, {{Cyan, "N"}, {LightGrey, ")ew search or "}, {Cyan, "R"},
                              {LightGrey, ")epeat: next place?"}});
    }
}

// The list at (40, 21) under a prompt on row 20, in the colours of the type
// chooser with its position mark beside it. The index chosen, or nothing
// after Esc.
std::optional<int> ChooseFromList(std::string_view prompt, std::vector<std::string> entries, int sel) {
    constexpr int Rows = 4;
    SetTextBackground(Black);
    ClearRect(40, 20, 78, 24);
    WriteAt(40, 20, LightGrey, prompt);
    const int count = static_cast<int>(entries.size());
    const int shown = std::min(Rows, count);
    ModalList list{std::move(entries), {40, 21, TypeEntryWidth}, {CentreTop(sel, shown, count), sel, shown, count},
                   ProportionalMarkRow};
    const std::optional<int> chosen = RunModalList(list);
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    return chosen;
}

// The types V reads: the first five, then every further number in the
// order of the type table.
std::vector<int> ValueChangeTypes() {
    std::vector<int> codes;
    for (int code = SignedLong; code <= SignedByte; ++code) codes.push_back(code);
    for (int i = 0; i < TypeCount(); ++i)
        if (IsNumericType(TypeCodeAt(i)) && !IsDesignedType(TypeCodeAt(i))) codes.push_back(TypeCodeAt(i));
    return codes;
}

bool AskChangeType(ChangeRule& rule) {
    const std::vector<int> codes = ValueChangeTypes();
    std::vector<std::string> entries;
    for (int code : codes)
        entries.push_back(IsDesignedType(code) ? TypeEntryText(TypeEntryOf(code)) : TypeChooserText(code));
    const int offered = static_cast<int>(std::find(codes.begin(), codes.end(), rule.Type) - codes.begin());
    const std::optional<int> chosen =
        ChooseFromList("Choose TYPE of the value.", std::move(entries), offered % static_cast<int>(codes.size()));
    if (!chosen) return false;
    rule.Type = static_cast<int8_t>(codes[static_cast<size_t>(*chosen)]);
    return true;
}

// A float went up, went down, changed or stayed: no exact values.
bool KindFitsType(uint8_t kind, int type) {
    return !IsFloatType(type) || kind == ChangeWentUp || kind == ChangeWentDown || kind == ChangeChanged ||
           kind == ChangeUnchanged;
}

bool AskChangeKind(ChangeRule& rule, bool narrowing) {
    const int count = narrowing ? 7 : 6;
    std::vector<std::string> entries;
    std::vector<uint8_t> kinds;
    for (int k = 0; k < count; ++k) {
        if (!KindFitsType(KindsListed[k], rule.Type)) continue;
        entries.push_back(FitText(KindEntries[k], TypeEntryWidth));
        kinds.push_back(KindsListed[k]);
    }
    const int shown = static_cast<int>(kinds.size());
    const int offered = static_cast<int>(std::find(kinds.begin(), kinds.end(), rule.Kind) - kinds.begin());
    const std::optional<int> chosen = ChooseFromList("How did the value CHANGE?", std::move(entries), offered % shown);
    if (!chosen) return false;
    rule.Kind = kinds[static_cast<size_t>(*chosen)];
    return true;
}

// A number between low and high in an 11-wide field at (40, 23) under a
// question. An empty entry leaves value empty.
Outcome AskValueIn(std::string_view line1, std::string_view line2, int64_t low, int64_t high,
                   std::optional<int64_t>& value, const ToolsSession& session) {
    AskQuestion(line1, line2);
    const NumberAnswer answer = AskNumberIn({40, 23, 11, "", low, high}, session);
    value = answer.Value;
    return answer.How;
}

Outcome AskFromTo(ChangeRule& rule, const ToolsSession& session) {
    const ReadRange range = ReadRangeOf(rule.Type);
    std::optional<int64_t> before, after;
    if (Outcome o = AskValueIn("Enter the value BEFORE (lower file),", "or leave it empty for any value.",
                               range.Low, range.High, before, session);
        o != Outcome::Done)
        return o;
    if (Outcome o = AskValueIn("Enter the value AFTER (upper file),", "or leave it empty for any value.",
                               range.Low, range.High, after, session);
        o != Outcome::Done)
        return o;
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
    const int64_t most = std::min<int64_t>(range.High - range.Low, INT32_MAX);
    const bool up = rule.Kind == ChangeUpBy;
    std::optional<int64_t> n;
    const Outcome o = AskValueIn(up ? "Enter n: how much the value went UP." : "Enter n: how much the value went DOWN.",
                                 "A whole number from 1 to " + std::to_string(most) + ".", 1, most, n, session);
    if (o != Outcome::Done) return o;
    if (!n) return Outcome::Cancelled;
    rule.Amount = *n;
    return Outcome::Done;
}

Outcome AskChangeValues(ChangeRule& rule, const ToolsSession& session) {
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
        if (c == KeyEnter || c == 'V') return 'R';
        if (c == 'P' && CanNarrow(record)) return c;
    }
}

Outcome AskChangeRule(ChangeRule& rule, bool narrowing, const ToolsSession& session) {
    SetTextBackground(Black);
    ClearRect(2, 20, 78, 24);
    if (narrowing)
        WriteAcceptedValue(3, 20, "PLACES : ", std::to_string(session.Game.ValueChanges.PlaceCount));
    else if (!AskChangeType(rule))
        return Outcome::Cancelled;
    WriteAcceptedValue(3, 21, "TYPE : ", TypeName(rule.Type));
    if (!AskChangeKind(rule, narrowing)) return Outcome::Cancelled;
    if (const Outcome o = AskChangeValues(rule, session); o != Outcome::Done) return o;
    WriteAcceptedValue(3, 22, "CHANGE : ", RuleText(rule));
    ClearRect(40, 20, 78, 24);
    return Outcome::Done;
}
