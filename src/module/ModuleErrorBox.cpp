// The module screen's message box: the lines of every message, as a table,
// and the box that shows them until a key.
#include "module/ModuleErrorBox.h"

#include <string>
#include <vector>

#include "fs/FileSystem.h"
#include "module/ModuleLayout.h"
#include "text/Text.h"
#include "ui/ScreenKit.h"

namespace {
// The sentences of a write are broken into rows of the 31 columns inside the
// frame less a blank at either side, from this row on.
constexpr int WriteTextWidth = 29;
// The row of the first written sentence and of the rules box's title.
constexpr int WriteTextTop = 11;

// Why a game is not opened: the module file or the saved game file cannot be
// edited safely. Nothing has been written when these are shown.
const std::vector<MessageLine> NotOpenedLines = {
    {0, 17, "The game was not opened;"},
    {0, 18, "no file was changed."},
};

// A path's last part, and what comes before its last "\\".
std::string_view FileNameOf(std::string_view path) {
    // With "C:\GAMES\OUT.LST" the name is "OUT.LST" and the folder "C:\GAMES"; a path with no
    // backslash is all name and has an empty folder.
    const size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
std::string_view FolderOf(std::string_view path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::vector<MessageLine> MessageLines(ModuleMessage message, int32_t saveFileSize, int dosError,
                                      std::string_view name) {
    // Most cases return their rows at once. Only ModuleTooLong, ModulePartialRecord and
    // SaveFileTooLarge break out of the switch, so only they get the rows saying the game was not
    // opened.
    std::vector<MessageLine> lines;
    switch (message) {
    case ModuleMessage::ListingExists:
        return {{55, 11, "The OUTPUT FILE"},
                {55, 12, "already exists!"},
                {0, 14, TailFitted(DisplayForm(FileNameOf(name)), 29)},
                {0, 15, "in " + TailFitted(DisplayForm(FolderOf(name)), 26)},
                {49, 17, "This file must be deleted or"},
                {49, 18, "renamed before this list may"},
                {58, 19, "be OUTPUT."}};
    case ModuleMessage::ListingNotWritten:
        // ErrNotFlushed means the file was written but the disk did not confirm it, so it gets its
        // own rows and no reason line.
        if (dosError == ErrNotFlushed)
            return {{0, 11, "The LISTING FILE is written,"},
                    {0, 12, "but the disk did not"},
                    {0, 13, "confirm it."},
                    {0, 16, "It may not survive"},
                    {0, 17, "a power failure."}};
        return {{0, 11, "The LISTING FILE cannot be"},
                {0, 12, "saved in this directory:"},
                {0, 13, DosErrorMeaning(dosError) + "."},
                {0, 16, "No listing was written."}};
    case ModuleMessage::NoVariables:
        return {{52, 11, "No variables have been"},
                {57, 12, "created yet."},
                {50, 17, "At least one variable must"},
                {53, 18, "be defined before a"},
                {50, 19, "LISTING can be generated."}};
    case ModuleMessage::InvalidValue:
        lines = {{56, 11, "INVALID VALUE"}, {62, 12, "or"}, {53, 13, "VALUE OUT OF RANGE."}, {54, 16, "Operation aborted."}};
        // The range row appears only when a name is passed, with its trailing blanks dropped.
        if (!name.empty()) lines.push_back({0, 14, "Range : " + TrimRight(name)}); // the range refused against
        return lines;
    case ModuleMessage::VariablesPastEnd:
        return {{51, 11, "Variables extend beyond"},
                {55, 12, "end of SAVEFILE."},
                {51, 15, "No part of any variable"},
                {55, 16, "may extend past"},
                {55, 17, "OFFSET " + std::to_string(int64_t(saveFileSize) - 1) + "."},
                {54, 20, "Operation aborted"}};
    case ModuleMessage::VariablePastEnd:
        return {{49, 11, "This variable extends beyond"},
                {51, 12, "the end of the SAVEFILE."},
                {49, 15, "Please compare the starting"},
                {50, 16, "position and size of this"},
                {49, 17, "variable with the FILESIZE."},
                {54, 20, "Operation aborted"}};
    case ModuleMessage::ModuleNotSaved:
        if (dosError == ErrNotFlushed)
            return {{0, 11, "The MODULE FILE is saved,"},
                    {0, 12, "but the disk did not"},
                    {0, 13, "confirm it."},
                    {0, 16, "It may not survive"},
                    {0, 17, "a power failure."}};
        return {{0, 11, "The MODULE FILE cannot be"},
                {0, 12, "saved in this directory:"},
                {0, 13, DosErrorMeaning(dosError) + "."},
                {0, 16, "The change is kept until"},
                {0, 17, "the game is closed."}};
    case ModuleMessage::ModuleReadOnly:
        // The path is fitted to the 29 columns, then its trailing blanks are trimmed.
        return {{0, 11, "The MODULE FILE"},
                {0, 12, TrimRight(FitText(DisplayForm(name), 29))},
                {0, 13, "is read-only: variables"},
                {0, 14, "cannot be made, modified"},
                {0, 15, "or deleted."},
                {0, 17, "Values can still be changed."}};
    case ModuleMessage::ModuleTooLong:
        lines = {{0, 11, "The MODULE FILE holds"},
                 {0, 12, "more than 1000 variables."},
                 {0, 14, "Saving it would lose the"},
                 {0, 15, "variables past the 1000th."}};
        break;
    case ModuleMessage::ModulePartialRecord:
        lines = {{0, 11, "The MODULE FILE is damaged:"},
                 {0, 12, "it ends in part of a variable."},
                 {0, 14, "Saving it would lose that"},
                 {0, 15, "part of the file."}};
        break;
    case ModuleMessage::SaveFileTooLarge:
        lines = {{0, 11, "The SAVED GAME FILE is"},
                 {0, 12, "2 GB or larger."},
                 {0, 14, "Offsets in so large a file"},
                 {0, 15, "cannot be edited."}};
        break;
    }
    lines.insert(lines.end(), NotOpenedLines.begin(), NotOpenedLines.end());
    return lines;
}
// Each row of the sentences centred on a row of its own; an empty row stays blank.
std::vector<MessageLine> SentenceLines(const std::string& sentences) {
    std::vector<MessageLine> lines;
    // y advances for empty rows too, so a blank row keeps the sentences apart.
    int y = WriteTextTop;
    for (const std::string& row : WrapWords(sentences, WriteTextWidth)) {
        if (!row.empty()) lines.push_back({0, y, row});
        ++y;
    }
    return lines;
}

void ShowInHelpArea(const std::vector<MessageLine>& lines) {
    const int bottom = ModuleBottomRow();
    // The box covers the help area from column 47, row 9 down to the bottom row; after the key its
    // inside is cleared for the dialog that uses it.
    const MessageBoxPlace helpArea{47, 9, 79, bottom, 58, 51, bottom - 1};
    ShowMessageBox(helpArea, lines);
    ClearRect(48, 10, 78, bottom - 1);
}
} // namespace

// The message's rows come from MessageLines; saveFileSize, dosError and name matter only to the
// messages that print them.
void ModuleErrorBox(ModuleMessage message, int32_t saveFileSize, int dosError, std::string_view name) {
    ShowInHelpArea(MessageLines(message, saveFileSize, dosError, name));
}

// As many problems as the box has rows for, each from a row of its own;
// the rest are counted.
void ModuleRulesBox(const std::string& rulesFileName, const std::vector<std::string>& problems) {
    // Problems are listed from two rows under the title down to three rows above the bottom; a
    // problem that would not fit whole ends the list.
    const int last = ModuleBottomRow() - 3;
    std::vector<MessageLine> lines{{0, WriteTextTop, "The RULES FILE " + rulesFileName}};
    int y = WriteTextTop + 2;
    size_t shown = 0;
    for (; shown < problems.size(); ++shown) {
        const std::vector<std::string> rows = WrapWords(problems[shown], WriteTextWidth);
        // While another problem follows, one row is held back for the count. With last at 20 and y
        // at 19, a two-row problem needs rows 19 and 20, past 19, so it is not shown and "and 2
        // more." takes row 19; as the final problem it would fit.
        const int more = problems.size() - shown > 1 ? 1 : 0; // a row kept for the count
        if (y + std::ssize(rows) - 1 > last - more) break;
        for (const std::string& row : rows) lines.push_back({49, y++, row});
    }
    if (shown < problems.size())
        lines.push_back({49, y, "and " + std::to_string(problems.size() - shown) + " more."});
    ShowInHelpArea(lines);
}

void ModuleWriteBox(const SaveWrite& write) {
    const std::string sentences = WriteSentences(write, WriteTeller::ModuleScreen);
    // A write with nothing to tell gives empty sentences and no box.
    if (!sentences.empty()) ShowInHelpArea(SentenceLines(sentences));
}
