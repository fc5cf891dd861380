// Find: asks for a text, a number or a group of bytes (or repeats the last
// search) and moves the cursor to the next place the saved game file holds it.
#include <algorithm>
#include <vector>

#include "module/ValueCodec.h"
#include "module/VariableTable.h"
#include "picker/Country.h"
#include "tools/FindMatcher.h"
#include "tools/ScanPace.h"
#include "tools/ToolDialog.h"
#include "tools/ToolsState.h"
#include "ui/LineEditor.h"
#include "ui/ScreenKit.h"
#include "text/Text.h"

namespace {
// The file is read in blocks and the match step runs over memory. The
// position shown and the test for a waiting key follow about every 50 ms,
// and always after the first block, so a key still stops a long scan at once.
constexpr int64_t ScanBlockBytes = 1 << 20;

void ShowReadingPosition(int64_t position) {
    WriteAt(60, 24, "Reading ");
    WriteNumber(position, 8);
}

void WritePiece(int colour, std::string_view text) {
    SetTextColor(colour);
    WriteText(text);
}

void WriteQuestion() {
    const bool repeat = Tools.Search.LastSearchDefined;
    WriteAt(3, 20, LightGrey, "Will this value be ");
    WritePiece(Yellow, "T)ext");
    WritePiece(LightGrey, ", ");
    WritePiece(LightRed, "N)umeric");
    if (!repeat) {
        WritePiece(LightGrey, " or ");
        WritePiece(LightGreen, "G)roup");
        WritePiece(LightGrey, "?");
    } else {
        WritePiece(LightGrey, ",");
        WritePiece(LightGreen, " G)roup");
        WritePiece(LightGrey, ", or ");
        WritePiece(Cyan, "R");
        WritePiece(LightGrey, ")epeat last search?");
    }
}

// Upper-case letter of the accepted key, or Esc.
uint8_t ReadKindKey() {
    for (;;) {
        ReadLastKey();
        const uint8_t c = FoldLetter(LastKey.Char);
        if (c == KeyEsc || c == 'G' || c == 'N' || c == 'T') return c;
        if (c == 'R' && Tools.Search.LastSearchDefined) return c;
    }
}

void EchoKind() {
    switch (Tools.Search.Kind) {
    case SearchGroup: WritePiece(LightGreen, " GROUP"); break;
    case SearchNumeric: WritePiece(LightRed, " NUMERIC"); break;
    default: WritePiece(Yellow, " TEXT"); break;
    }
    SetTextColor(LightGrey);
}

// One line of error on row 24 that waits for a key; Find then ends.
void ShowEntryError(std::string_view text) {
    SetTextBackground(Black);
    WriteAt(3, 24, White + Blinking, text);
    WriteText("Hit any key to continue.");
    ReadLastKey();
    LastKey.Char = 0;
}

void WriteValuePrompt(bool numeric) {
    if (numeric) {
        WriteAt(3, 21, "Enter the value to be searched for.  Enter a positive whole number");
        WriteAt(3, 22, "(no decimal, commas or minus sign) in the range 0 through 2,147,483,647.");
    } else {
        WriteAt(3, 21, "Enter the value to be searched for.  You may enter up to 20 keystrokes.");
        WriteAt(3, 22, "Uppercase and lowercase letters are treated as the same.");
    }
}

// Asks for a number or a text and turns it into the pattern. False when Find
// is to end here (Esc, an empty entry, or a number it cannot seek).
bool EnterValue() {
    const bool numeric = Tools.Search.Kind == SearchNumeric;
    WriteValuePrompt(numeric);
    Tools.Search.Text = EditLine(3, 23, 20, "").value_or("");
    SetTextColor(LightGrey);
    if (LastKey.Char == KeyEsc || Tools.Search.Text.empty()) return false;
    if (numeric) {
        const ConvertedNumber n = TextToNumber(Tools.Search.Text);
        if (!n.Ok()) {
            ShowEntryError("ERROR : Value does not convert to NUMERIC!  ");
            return false;
        }
        if (n.Value < 0) {
            ShowEntryError("ERROR : Value may not be a negative number! ");
            return false;
        }
        uint8_t bytes[4];
        UseAsSearchPattern(bytes, NumericPattern(n.Value, bytes));
    } else {
        Tools.Search.Text = UpperCaseText(Tools.Search.Text);
        UseAsSearchPattern(reinterpret_cast<const uint8_t*>(Tools.Search.Text.data()),
                     static_cast<int>(Tools.Search.Text.size()));
    }
    return true;
}

bool EnterPattern() {
    if (Tools.Search.Kind == SearchGroup) {
        EnterByteGroup();
        if (LastKey.Char == KeyEsc) {
            LastKey.Char = 0;
            return false;
        }
        return true;
    }
    return EnterValue();
}

} // namespace

void UseAsSearchPattern(const uint8_t* bytes, int length) {
    std::copy(bytes, bytes + length, Tools.Search.Pattern);
    std::fill(Tools.Search.Pattern + length, Tools.Search.Pattern + MaxSearchLength, 0);
    Tools.Search.Length = length;
}

ScanOutcome ScanSaveFile() {
    ScanOutcome outcome{};
    const int64_t size = Module.SaveFileSize;
    int64_t position = Tools.CursorOffset < size - 1 ? int64_t(Tools.CursorOffset) + 1 : Tools.CursorOffset;
    const int length = Tools.Search.Length;
    SetTextBackground(LightGrey);
    SetTextColor(Blue);
    ShowReadingPosition(position);
    if (length <= 0 || position >= size) {
        outcome.ReachedEnd = true;
        return outcome;
    }

    MatchAutomaton automaton;
    BuildMatchAutomaton(automaton, Tools.Search.Pattern, length, Tools.Search.Kind == SearchText);
    std::vector<uint8_t> block(static_cast<size_t>(std::min(ScanBlockBytes, size - position)));
    ScanPace pace;
    int j = 1;
    for (;;) {
        const int64_t wanted = std::min<int64_t>(static_cast<int64_t>(block.size()), size - position);
        const int64_t got = ReadBytesAt(Module.SaveFile, position, block.data(), wanted);
        const int64_t used = RunMatchStep(automaton, j, block.data(), got);
        position += used;
        // The file may have been shortened behind the program's back, so
        // its physical end can come before SaveFileSize.
        const bool atEnd = position >= size || (got < wanted && used == got);
        if (j > length) {
            outcome.Found = true;
            Tools.CursorOffset = static_cast<int32_t>(position - length);
        }
        if (outcome.Found || atEnd) {
            outcome.ReachedEnd = atEnd;
            ShowReadingPosition(position - 1);
            return outcome;
        }
        if (ReportDue(pace)) {
            ShowReadingPosition(position - 1);
            if (KeyWaiting()) {
                outcome.StoppedByKey = true;
                return outcome;
            }
        }
    }
}

void FindValue() {
    DrawToolDialog(31, "Find A Value");
    WriteQuestion();
    const uint8_t kind = ReadKindKey();
    if (kind == KeyEsc) return;
    if (kind == 'G') Tools.Search.Kind = SearchGroup;
    if (kind == 'N') Tools.Search.Kind = SearchNumeric;
    if (kind == 'T') Tools.Search.Kind = SearchText;
    EchoKind();
    if (kind != 'R') {
        if (!EnterPattern()) return;
        Tools.Search.LastSearchDefined = true;
    }

    const ScanOutcome outcome = ScanSaveFile();
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    if (KeyWaiting()) ReadLastKey(); // a key that stopped the scan is used up
    if (outcome.ReachedEnd) ShowToolError(NoMoreMatches);
    LastKey.Char = 0;
    LastKey.Scan = 0;
}
