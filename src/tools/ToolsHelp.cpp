// The Tools Help Window under the byte view, single or split.
#include "tools/ToolsHelp.h"

#include <string>

#include "text/Text.h"
#include "game/GameChecksums.h"
#include "tools/ChangeRule.h"
#include "ui/ScreenKit.h"

namespace {
// The room left on the right of rows 20 and 22: F and V both go on with R
// from their own dialogs.
void DrawRepeatAndValueChangesHelp(bool split) {
    if (split) {
        WriteColoured(67, 20, {{Cyan, "F/V R"}, {LightGrey, ")epeat"}});
        WriteKeyHelp(63, 22, "V", ")alue changes.");
    } else {
        WriteColoured(69, 20, {{Cyan, "F R"}, {LightGrey, ")epeat"}});
        // Compare and V work only while split: the blank cells under A)lter
        // tell what S leads to.
        WriteColoured(46, 24, {{LightGrey, "S: "}, {Cyan, "C"}, {LightGrey, ")ompare, "}, {Cyan, "V"},
                               {LightGrey, ")alue"}});
    }
}
} // namespace

void DrawToolsHelp(bool split) {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    DrawFrame(1, 19, 79, 25);
    DrawTitle(29, 19, "Tools Help Window");
    WriteKeyHelp(3, 20, "\x18\x19\x1A\x1B PgUp PgDn HOME END ", "to move cursor.");
    WriteKeyHelp(3, 21, "F", ")ind text, numeric or group value.");
    WriteKeyHelp(3, 22, "M", ")ake a new VARIABLE.");
    WriteColoured(29, 22, {{Cyan, "Z"}, {LightGrey, " undo  "}, {Cyan, "Y"}, {LightGrey, " redo"}});
    WriteKeyHelp(3, 23, "D", ")isplay width adjustment.");
    WriteKeyHelp(30, 23, "I", ")nspect bytes."); // in the blank cells between D and A
    if (split)
        WriteKeyHelp(3, 24, "U", ")nsplit screen.");
    else
        WriteKeyHelp(3, 24, "S", ")plit screen.  View 2 files.");
    WriteKeyHelp(46, 20, "<ESC> ", "to exit TOOLS.");
    WriteKeyHelp(46, 21, "<INSERT>", " Cluster of variables.");
    WriteKeyHelp(46, 22, "G", ")o to offset.");
    WriteKeyHelp(46, 23, "A", ")lter a byte.");
    if (split) WriteKeyHelp(46, 24, "C", ")ompare files.");
    DrawRepeatAndValueChangesHelp(split);
    WriteAt(67, 23, LightGrey, "COLOR CODE");
    WriteAt(66, 24, Yellow, "TEXT");
    WriteAt(70, 24, LightGrey, "/");
    WriteAt(71, 24, LightRed, "NUMERIC");
    SetTextColor(LightGrey);
}

// The bottom edge is no wider than the window: a longer text is cut.
// With a rules file, K is told in the free cells between A)lter and the
// colour code, and the rules' status on the window's top edge, right of
// its title.
void DrawToolsHelp(const OpenGame& game) {
    DrawToolsHelp(game.SplitScreen);
    if (game.Checksums.Found) {
        WriteKeyHelp(60, 23, "K", ")sums");
        const std::string status = ChecksumStatus(game.Checksums);
        if (!status.empty()) {
            DrawTitle(56, 19, TrimRight(FitText(status, 17)));
            SetTextColor(LightGrey);
        }
    }
    if (!game.SplitScreen || !game.ValueChanges.RuleDefined) return;
    const std::string status = FitText(ValueChangesStatus(game.ValueChanges), 71);
    const std::string shown = TrimRight(status);
    DrawTitle(40 - static_cast<int>(shown.size() + 4) / 2, 25, shown);
    SetTextColor(LightGrey);
}
