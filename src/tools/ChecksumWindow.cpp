// K)sums: the checksum rules of the open game, each with what is stored and
// what is computed, in both files while split. Enter fixes a rule that
// fails; A adds a rule typed as its line; F searches for the rule whose
// result is stored at the cursor. Added rules go into the rules file,
// saved whole or not at all.
#include "tools/ChecksumWindow.h"

#include <algorithm>

#include "game/FindChecksumRule.h"
#include "game/GameChecksums.h"
#include "text/Text.h"
#include "tools/BlockScan.h"
#include "tools/ScanPace.h"
#include "tools/ShowToolError.h"
#include "tools/ToolCommands.h"
#include "tools/ToolDialog.h"
#include "tools/ToolsHelp.h"
#include "ui/ModalList.h"

// The colour comes from AllRulesHold, not from the text; an empty status means the game has no
// rules, and the cells are left as they were.
void WriteChecksumStatus(const OpenGame& game, int x, int y, int width) {
    const std::string status = ChecksumStatus(game.Checksums);
    if (status.empty()) return;
    WriteAt(x, y, AllRulesHold(game.Checksums) ? Black : Red, FitText(status, width));
}

namespace {
// The list starts on screen row 5 and shows at most 10 rows; entries are cut to 74 columns so
// that, starting at column 4, they end inside the frame drawn from column 2 to 79.
constexpr int ListTop = 5;
constexpr int ListRows = 10;
constexpr int EntryWidth = 74;

// Invariants: Second holds the second file's checks while split (one for
// each rule), else nothing.
struct ChecksumWindowState {
    // The window reads and changes the session's game, view and table through this reference.
    ToolsSession& Session;
    std::vector<RuleCheck> Second;
};

// Unsigned stores print as read. Signed ones take the top bit of the StoreSize bytes as the sign:
// a 1-byte 254 has bit 7 set and prints as 254 - 256 = -2.
std::string Number(const ChecksumRule& rule, uint32_t v) {
    if (!rule.StoreSigned) return std::to_string(v);
    const int bits = 8 * rule.StoreSize;
    int64_t s = v;
    if (bits < 32 ? (v >> (bits - 1)) & 1 : v >> 31) s -= int64_t(1) << bits;
    return std::to_string(s);
}

// "name  stored  computed  holds", and the second file's while split.
std::string CheckText(const ChecksumRule& rule, const RuleCheck& check) {
    // 27 columns is the width of the three columns below (11 + 11 + 5), so a rule that does not
    // fit keeps the second file's columns aligned.
    if (!check.Placed) return PadRight(" does not fit", 27);
    return PadRight(" " + Number(rule, check.Stored), 11) +
           PadRight(Number(rule, check.Computed), 11) + (check.Holds ? "ok   " : "FAILS");
}

// Second is indexed like the rules, which the one-check-per-rule invariant allows. With no rules,
// a single hint line is given so the list is never empty; RulesList clamps to count - 1, and
// FixChosenRule ignores that row.
std::vector<std::string> Entries(const ChecksumWindowState& w) {
    const ChecksumState& state = w.Session.Game.Checksums;
    std::vector<std::string> entries;
    for (size_t i = 0; i < state.File.Rules.size(); ++i) {
        const ChecksumRule& rule = state.File.Rules[i];
        std::string e = PadRight(FitText(rule.Name, 18), 18) + CheckText(rule, state.Checks[i]);
        if (!w.Second.empty()) e += "  " + CheckText(rule, w.Second[i]);
        entries.push_back(FitText(e, EntryWidth));
    }
    if (entries.empty()) entries.push_back(FitText(" No rules: A adds one, F finds one at the cursor.", EntryWidth));
    return entries;
}

// Second is cleared first, so that when the screen is not split it stays empty and the second
// file's columns and heading disappear.
void CheckSecondFile(ChecksumWindowState& w) {
    OpenGame& game = w.Session.Game;
    w.Second.clear();
    if (!game.SplitScreen || game.SecondFile.Handle < 0) return;
    const ByteSource second = OpenFileBytes(game.SecondFile);
    for (const ChecksumRule& rule : game.Checksums.File.Rules) w.Second.push_back(CheckRule(rule, second, {}));
}

void DrawWindowFrame(const ChecksumWindowState& w) {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    DrawFrame(2, 2, 79, 17);
    DrawTitle(32, 2, "Checksum Rules");
    const std::string file = w.Session.Game.Checksums.Found ? DisplayForm(RulesFileNameFor(ModuleFileName(w.Session.Game)))
                                                            : "no rules file";
    WriteAt(4, 3, "Rules of " + file);
    // The heading's widths (18, 11, 11) are the ones Entries and CheckText pad to, so the titles
    // sit over their columns.
    std::string heading = PadRight("NAME", 18) + PadRight(" STORED", 11) + PadRight("COMPUTED", 11) + "HOLDS";
    if (!w.Second.empty()) heading += "  " + PadRight(" 2ND STORED", 11) + PadRight("COMPUTED", 11) + "HOLDS";
    WriteAt(4, 4, Yellow, heading);
    WriteColoured(4, 16, {{Cyan, "ENTER"}, {LightGrey, " fix  "}, {Cyan, "A"}, {LightGrey, ")dd a rule  "},
                          {Cyan, "F"}, {LightGrey, ")ind the rule stored at the cursor  "}, {Cyan, "ESC"},
                          {LightGrey, " back"}});
}

// The rules file with the new lines after it, saved whole; the rules are
// read and checked again. False when it could not be saved (told).
bool AppendRules(ChecksumWindowState& w, const std::vector<std::string>& lines) {
    OpenGame& game = w.Session.Game;
    ChecksumState& state = game.Checksums;
    std::string text = state.Text;
    // A file whose last line has no line end gets one, so the first new rule does not join that
    // line.
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    // With no rules file yet, the file is named after the module's path, and that path is kept
    // once the save succeeds.
    const std::string path = state.RulesPath.empty() ? RulesFileNameFor(ModuleFilePath(game)) : state.RulesPath;
    // On failure nothing in the state has been changed yet, so the rules in memory still match the
    // file on disk.
    if (const int e = TrySaveWholeFile(path, text.data(), text.size())) {
        DrawToolDialog(32, "Add A Rule");
        WriteAt(3, 21, Red, FitText("The RULES FILE cannot be saved: " + DosErrorMeaning(e) + ".", 76));
        WriteAt(3, 23, "It stays as it was. Hit any key to continue.");
        ReadKeyEvent();
        return false;
    }
    state.RulesPath = path;
    state.Found = true;
    state.Text = text;
    // The state is updated only after the save, then read again from the saved text and every rule
    // rechecked, so Checks matches the new rules.
    state.File = ReadRulesText(text);
    RecheckChecksums(game);
    return true;
}

// A typed line is read as the rules file reads it; a problem is shown, and
// the line offered again.
void AddTypedRule(ChecksumWindowState& w) {
    // The last typed text is kept and offered again, so a rejected line can be corrected rather
    // than retyped.
    std::string typed;
    for (;;) {
        DrawToolDialog(32, "Add A Rule");
        WriteAt(3, 21, "Type the rule, as a line of the rules file:");
        const std::optional<std::string> line = EditLine(3, 23, 76, typed);
        if (!line || line->empty()) return;
        typed = *line;
        const RulesFile read = ReadRulesText(typed);
        // Exactly one rule and no problems is required. The line added is RuleLine of the parsed
        // rule, not the text as typed. A failed save has already been told, so the result is not
        // needed here.
        if (read.Problems.empty() && read.Rules.size() == 1) {
            AppendRules(w, {RuleLine(read.Rules[0])});
            return;
        }
        const std::string why = read.Problems.empty() ? "the line holds no checksum rule" : read.Problems[0].What;
        WriteAt(3, 24, Red, FitText(why, 76));
        ReadKeyEvent();
    }
}

// The search's progress in the bottom band; a key stops it.
std::vector<ChecksumRule> SearchWithProgress(ChecksumWindowState& w) {
    // The callback returns true to go on. ReportDue limits how often the screen is drawn, and a
    // waiting key is read so it does not reach the list afterwards.
    OpenGame& game = w.Session.Game;
    DrawToolDialog(28, "Find The Checksum Rule");
    WriteAt(3, 21, "Trying every rule stored at " + std::to_string(w.Session.View.CursorOffset) +
                       (game.SplitScreen ? " in both files." : "."));
    WriteAt(3, 24, "Any key stops the search.");
    const ScanProgress progress{3, 22, "Tried: "};
    StartScanProgress(progress, 0);
    ScanPace pace;
    const ByteSource first = OpenFileBytes(game.SaveFile);
    ByteSource second;
    // A second source is opened only while split with the second file open; second.Read tells
    // FindChecksumRules whether to pass it.
    if (game.SplitScreen && game.SecondFile.Handle >= 0) second = OpenFileBytes(game.SecondFile);
    bool stopped = false;
    std::vector<ChecksumRule> found = FindChecksumRules(first, second.Read ? &second : nullptr, w.Session.View.CursorOffset,
                                                        [&](int64_t done, int64_t) {
                                                            if (!ReportDue(pace)) return true;
                                                            ShowScanPosition(progress, done);
                                                            if (!KeyWaiting()) return true;
                                                            ReadKeyEvent();
                                                            stopped = true;
                                                            return false;
                                                        });
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    // A stopped search gives nothing, so a partial list is never offered.
    if (stopped) found.clear();
    return found;
}

void FindRule(ChecksumWindowState& w) {
    const std::vector<ChecksumRule> found = SearchWithProgress(w);
    DrawToolDialog(28, "Find The Checksum Rule");
    if (found.empty()) {
        WriteAt(3, 22, "No rule stored at the cursor holds" +
                           std::string(w.Session.Game.SplitScreen ? " in both files." : " in this file."));
        ReadKeyEvent();
        return;
    }
    WriteAt(3, 20, w.Session.Game.SplitScreen ? "These hold in both files; ENTER adds one:"
                                              : "These hold in this file alone; ENTER adds one:");
    std::vector<std::string> entries;
    for (const ChecksumRule& rule : found) entries.push_back(FitText(RuleLine(rule), 76));
    // At most 4 rows of candidates fit between row 21 and the dialog's bottom.
    const int shown = std::min<int>(std::ssize(entries), 4);
    ModalList list{entries, {3, 21, 76}, {0, 0, shown, int(entries.size())}};
    const std::optional<int> chosen = RunModalList(list);
    if (chosen) AppendRules(w, {RuleLine(found[size_t(*chosen)])});
}

void FixChosenRule(ChecksumWindowState& w, int index) {
    OpenGame& game = w.Session.Game;
    // An index past Checks (the hint row) or a rule that already holds writes nothing.
    if (index >= std::ssize(game.Checksums.Checks) || game.Checksums.Checks[size_t(index)].Holds) return;
    const SaveWrite write = FixChecksums(game, index);
    if (write.Status == WriteStatus::Written) RefreshWrittenValues(w.Session.Table, game, write);
    else TellRefusedWrite(w.Session, write);
}
ModalList RulesList(ChecksumWindowState& w, int sel) {
    // The second file is checked again on every build, so its columns follow fixes and added
    // rules.
    CheckSecondFile(w);
    DrawWindowFrame(w);
    DrawToolsHelp(w.Session.Game);
    std::vector<std::string> entries = Entries(w);
    const int count = int(entries.size());
    sel = std::clamp(sel, 0, count - 1);
    const int shown = std::min(count, ListRows);
    // The top puts the selection on the last visible row when it would be below the page: with sel
    // 12 and 10 rows shown, the top is 3, showing entries 3 to 12.
    return ModalList{std::move(entries), {4, ListTop, EntryWidth}, {std::clamp(sel - shown + 1, 0, sel), sel, shown, count}};
}
} // namespace

// A and F run in the list's own loop; the list is built again after every
// key that changes the rules or the file.
ToolOutcome ChecksumWindow(ToolsSession& session) {
    ChecksumWindowState w{session, {}};
    int sel = 0;
    for (;;) {
        ModalList list = RulesList(w, sel);
        // Extended keys are left to the list. A and F rebuild the entries in place, keeping the
        // selection, and report the key as handled so the list stays open.
        list.OtherKeys = [&w](ModalList& shown, const KeyEvent& key) {
            if (IsExtended(key)) return false;
            const char c = char(std::toupper(static_cast<unsigned char>(key.Char)));
            if (c == 'A') AddTypedRule(w);
            else if (c == 'F') FindRule(w);
            else return false;
            ModalList again = RulesList(w, shown.Cursor.Sel);
            shown.Entries = std::move(again.Entries);
            shown.Cursor = again.Cursor;
            return true;
        };
        // Enter fixes the chosen rule and the loop builds the list again at the same entry; ESC
        // ends the window.
        const std::optional<int> chosen = RunModalList(list);
        if (!chosen) break;
        sel = *chosen;
        FixChosenRule(w, *chosen);
    }
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    ClearRect(1, 1, 80, 18);
    return {};
}
