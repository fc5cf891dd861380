#include "tools/ToolsState.h"
#include "ui/ScreenKit.h"

namespace {
// A command letter in cyan directly followed by its text in light grey.
void WriteCommand(int x, int y, std::string_view letter, std::string_view text) {
    WriteAt(x, y, Cyan, letter);
    SetTextColor(LightGrey);
    WriteText(text);
}
} // namespace

void DrawToolsHelp(bool split) {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    DrawFrame(1, 19, 79, 25);
    DrawTitle(29, 19, "Tools Help Window");
    WriteCommand(3, 20, "\x18\x19\x1A\x1B PgUp PgDn HOME END ", "to move cursor.");
    WriteCommand(3, 21, "F", ")ind text, numeric or group value.");
    WriteCommand(3, 22, "M", ")ake a new VARIABLE.");
    WriteCommand(3, 23, "D", ")isplay width adjustment.");
    if (split)
        WriteCommand(3, 24, "U", ")nsplit screen.");
    else
        WriteCommand(3, 24, "S", ")plit screen.  View 2 files.");
    WriteCommand(46, 20, "<ESC> ", "to exit TOOLS.");
    WriteCommand(46, 21, "<INSERT>", " Cluster of variables.");
    WriteCommand(46, 22, "G", ")o to offset.");
    WriteCommand(46, 23, "A", ")lter a byte.");
    if (split) WriteCommand(46, 24, "C", ")ompare files.");
    WriteAt(67, 23, LightGrey, "COLOR CODE");
    WriteAt(66, 24, Yellow, "TEXT");
    WriteAt(70, 24, LightGrey, "/");
    WriteAt(71, 24, LightRed, "NUMERIC");
    SetTextColor(LightGrey);
}
