#include "tools/ToolsHelp.h"
#include "ui/ScreenKit.h"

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
    if (split)
        WriteKeyHelp(3, 24, "U", ")nsplit screen.");
    else
        WriteKeyHelp(3, 24, "S", ")plit screen.  View 2 files.");
    WriteKeyHelp(46, 20, "<ESC> ", "to exit TOOLS.");
    WriteKeyHelp(46, 21, "<INSERT>", " Cluster of variables.");
    WriteKeyHelp(46, 22, "G", ")o to offset.");
    WriteKeyHelp(46, 23, "A", ")lter a byte.");
    if (split) WriteKeyHelp(46, 24, "C", ")ompare files.");
    WriteAt(67, 23, LightGrey, "COLOR CODE");
    WriteAt(66, 24, Yellow, "TEXT");
    WriteAt(70, 24, LightGrey, "/");
    WriteAt(71, 24, LightRed, "NUMERIC");
    SetTextColor(LightGrey);
}
