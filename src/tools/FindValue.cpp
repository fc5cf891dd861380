// Find: asks for a text, a number or a group of bytes (or repeats the last
// search) and moves the cursor to the next place the saved game file holds it.
#include <algorithm>
#include <optional>
#include <string>

#include "tools/FindValue.h"

#include "game/ValueCodec.h"
#include "text/Text.h"
#include "tools/FindMatcher.h"
#include "tools/OfferedType.h"
#include "tools/ShowToolError.h"
#include "tools/ToolCommands.h"
#include "tools/ToolDialog.h"
#include "ui/LineEditor.h"

namespace {
// The file is read in blocks of up to this size and the match step runs
// over memory (the pace of the position shown and of the key test is the
// block scan's).
constexpr int64_t ScanBlockBytes = 1 << 20;

constexpr ScanProgress ReadingPosition{60, 24, "Reading ", true};

void WritePiece(int colour, std::string_view text) {
    SetTextColor(colour);
    WriteText(text);
}

void WriteQuestion(const SearchStateRecord& search) {
    const bool repeat = search.LastSearchDefined;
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
uint8_t ReadKindKey(const SearchStateRecord& search) {
    for (;;) {
        const uint8_t c = FoldLetter(ReadKeyEvent().Char);
        if (c == KeyEsc || c == 'G' || c == 'N' || c == 'T') return c;
        if (c == 'R' && search.LastSearchDefined) return c;
    }
}

void EchoKind(const SearchStateRecord& search) {
    switch (search.Kind) {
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
    ReadKeyEvent();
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

// The entries below return false when Find is to end there: Esc, an empty
// entry, or a number it cannot seek.
bool EnterNumber(SearchStateRecord& search) {
    const NumberEntry entry = EditNumber(3, 23, 20, "");
    SetTextColor(LightGrey);
    if (entry.How == NumberEntry::Cancelled || entry.How == NumberEntry::Empty) return false;
    if (entry.How == NumberEntry::NotANumber) {
        ShowEntryError("ERROR : Value does not convert to NUMERIC!  ");
        return false;
    }
    if (entry.Value < 0) {
        ShowEntryError("ERROR : Value may not be a negative number! ");
        return false;
    }
    uint8_t bytes[4];
    UseAsSearchPattern(search, bytes, NumericPattern(entry.Value, bytes));
    return true;
}

bool EnterText(SearchStateRecord& search) {
    const std::optional<std::string> typed = EditLine(3, 23, 20, "");
    SetTextColor(LightGrey);
    if (!typed || typed->empty()) return false;
    search.Text = UpperCaseText(*typed);
    UseAsSearchPattern(search, reinterpret_cast<const uint8_t*>(search.Text.data()),
                       static_cast<int>(search.Text.size()));
    return true;
}

bool EnterValue(SearchStateRecord& search) {
    const bool numeric = search.Kind == SearchNumeric;
    WriteValuePrompt(numeric);
    return numeric ? EnterNumber(search) : EnterText(search);
}

bool EnterPattern(SearchStateRecord& search) {
    if (search.Kind == SearchGroup) return EnterByteGroup(search) == Outcome::Done;
    return EnterValue(search);
}

// The match step over one block; j carries a partial match to the next.
BlockStep MatchBlock(OpenGame& game, const MatchAutomaton& automaton, int& j, uint8_t* block, int64_t position,
                     int64_t wanted) {
    BlockStep step;
    const int64_t got = ReadBytesAt(game.SaveFile, position, block, wanted);
    step.Used = RunMatchStep(automaton, j, block, got);
    // The file may have been shortened behind the program's back, so its
    // physical end can come before SaveFileSize.
    step.FileEnded = got < wanted && step.Used == got;
    if (j > automaton.Length) step.FoundAt = position + step.Used - automaton.Length;
    return step;
}
// What the remembered search seeks, as the user typed it.
std::string LastSearchText(const SearchStateRecord& search) {
    if (search.Kind == SearchText) return search.Text;
    if (search.Kind == SearchNumeric) {
        uint32_t value = 0;
        for (int i = search.Length - 1; i >= 0; --i) value = value << 8 | search.Pattern[i];
        return std::to_string(value);
    }
    std::string bytes;
    for (int i = 0; i < search.Length; ++i) bytes += (i ? " " : "") + std::to_string(search.Pattern[i]);
    return bytes;
}

// The remembered search from the byte after the cursor; the cursor goes to
// the match, or the user is told there is none.
ToolOutcome ScanFromCursor(ToolsSession& session) {
    session.Game.LastSearch = RepeatedSearch::Find;
    const SearchStateRecord& search = session.Game.Search;
    const ScanOutcome outcome = ScanSaveFile(session.Game, session.View.CursorOffset);
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    if (outcome.StoppedByKey) ReadKeyEvent(); // used up; a key typed ahead is left for the tools screen
    if (outcome.ReachedEnd) ShowToolError(ToolError::NoMoreMatches, session);
    ToolOutcome result;
    if (outcome.Found) {
        result.Cursor = static_cast<int32_t>(outcome.FoundAt);
        // M then offers a number of the size found.
        const bool numeric = search.Kind == SearchNumeric;
        OfferTypeAt(session.Game, *result.Cursor, numeric ? NumericTypeOfSize(search.Length) : UnsignedByte,
                    numeric ? search.Length : 1);
    }
    return result;
}
} // namespace

void UseAsSearchPattern(SearchStateRecord& search, const uint8_t* bytes, int length) {
    std::copy(bytes, bytes + length, search.Pattern);
    std::fill(search.Pattern + length, search.Pattern + MaxSearchLength, 0);
    search.Length = length;
}

ScanOutcome ScanSaveFile(OpenGame& game, int32_t cursorOffset) {
    const SearchStateRecord& search = game.Search;
    const int64_t size = game.SaveFileSize;
    const int64_t start = cursorOffset < size - 1 ? int64_t(cursorOffset) + 1 : cursorOffset;
    // An empty pattern is found nowhere: the scan ends where it starts.
    const int length = std::max(search.Length, 0);
    MatchAutomaton automaton;
    BuildMatchAutomaton(automaton, search.Pattern, length, search.Kind == SearchText);
    uint8_t* block = ScanBuffer(SaveFileBuffer, ScanBlockBytes);
    int j = 1;
    return ScanWithProgress(ReadingPosition, start, length > 0 ? size : start, ScanBlockBytes,
                            [&](int64_t position, int64_t wanted) {
                                return MatchBlock(game, automaton, j, block, position, wanted);
                            });
}

ToolOutcome FindValue(ToolsSession& session) {
    SearchStateRecord& search = session.Game.Search;
    DrawToolDialog(31, "Find A Value");
    WriteQuestion(search);
    const uint8_t kind = ReadKindKey(search);
    if (kind == KeyEsc) return Outcome::Cancelled;
    if (kind == 'G') search.Kind = SearchGroup;
    if (kind == 'N') search.Kind = SearchNumeric;
    if (kind == 'T') search.Kind = SearchText;
    EchoKind(search);
    if (kind != 'R') {
        if (!EnterPattern(search)) return Outcome::Cancelled;
        search.LastSearchDefined = true;
    }

    return ScanFromCursor(session);
}

ToolOutcome RepeatFind(ToolsSession& session) {
    DrawToolDialog(31, "Find A Value");
    WriteAcceptedValue(3, 20, "REPEAT : ", LastSearchText(session.Game.Search));
    return ScanFromCursor(session);
}
