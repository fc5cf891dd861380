#include <string>
#include <vector>

#include "module/ModuleScreen.h"
#include "module/VariableDialogs.h"
#include "module/VariableTable.h"
#include "ui/ScreenKit.h"

namespace {
struct MessageLine {
    int X; // 0: centred in the box
    int Y;
    std::string Text;
};

// Why a game is not opened: the module file or the saved game file cannot be
// edited safely. Nothing has been written when these are shown.
const std::vector<MessageLine> NotOpenedLines = {
    {0, 17, "The game was not opened;"},
    {0, 18, "no file was changed."},
};

std::vector<MessageLine> MessageLines(int n) {
    std::vector<MessageLine> lines;
    switch (n) {
    case 1:
        lines = {{55, 11, "The OUTPUT FILE"},
                 {55, 12, "already exists!"},
                 {49, 17, "This file must be deleted or"},
                 {49, 18, "renamed before this list may"},
                 {58, 19, "be OUTPUT."}};
        break;
    case 2:
        lines = {{52, 11, "No variables have been"},
                 {57, 12, "created yet."},
                 {50, 17, "At least one variable must"},
                 {53, 18, "be defined before a"},
                 {50, 19, "LISTING can be generated."}};
        break;
    case 3:
        lines = {{56, 11, "INVALID VALUE"}, {62, 12, "or"}, {53, 13, "VALUE OUT OF RANGE."}, {54, 16, "Operation aborted."}};
        break;
    case 4:
        lines = {{51, 11, "Variables extend beyond"},
                 {55, 12, "end of SAVEFILE."},
                 {51, 15, "No part of any variable"},
                 {55, 16, "may extend past"},
                 {55, 17, "OFFSET " + std::to_string(int64_t(Module.SaveFileSize) - 1) + "."},
                 {54, 20, "Operation aborted"}};
        break;
    case 5:
        lines = {{49, 11, "This variable extends beyond"},
                 {51, 12, "the end of the SAVEFILE."},
                 {49, 15, "Please compare the starting"},
                 {50, 16, "position and size of this"},
                 {49, 17, "variable with the FILESIZE."},
                 {54, 20, "Operation aborted"}};
        break;
    case ModuleTooLongMessage:
        lines = {{0, 11, "The MODULE FILE holds"},
                 {0, 12, "more than 1000 variables."},
                 {0, 14, "Saving it would lose the"},
                 {0, 15, "variables past the 1000th."}};
        break;
    case ModulePartialRecordMessage:
        lines = {{0, 11, "The MODULE FILE is damaged:"},
                 {0, 12, "it ends in part of a variable."},
                 {0, 14, "Saving it would lose that"},
                 {0, 15, "part of the file."}};
        break;
    case SaveFileTooLargeMessage:
        lines = {{0, 11, "The SAVED GAME FILE is"},
                 {0, 12, "2 GB or larger."},
                 {0, 14, "Offsets in so large a file"},
                 {0, 15, "cannot be edited."}};
        break;
    default: break;
    }
    if (n >= ModuleTooLongMessage) lines.insert(lines.end(), NotOpenedLines.begin(), NotOpenedLines.end());
    return lines;
}

// Columns 48..78 are the inside of the box.
int CentredColumn(const std::string& text) { return 48 + (31 - static_cast<int>(text.size())) / 2; }
} // namespace

void ModuleErrorBox(int n) {
    DrawHelpArea(Red, 58, "Error");
    for (const auto& line : MessageLines(n)) WriteAt(line.X ? line.X : CentredColumn(line.Text), line.Y, line.Text);
    WriteAt(51, 24, "Hit any key to continue.");
    ReadLastKey();
    ClearRect(48, 10, 78, 24);
    LastKey.Char = 0;
    LastKey.Scan = 0;
}
