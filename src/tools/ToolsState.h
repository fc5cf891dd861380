#pragma once
// State of the tools screen that the module screen shares: the cursor, the
// view, the split screen, the remembered search of Find and what the next
// cluster of variables offers.
#include <cstdint>
#include <string>

#include "fs/FileSystem.h"

constexpr int MaxRowsShown = 17;   // rows of the view when not split
constexpr int SplitRowsShown = 8;  // rows of each half while split
constexpr int MaxColumnsShown = 12;

// Messages of ShowToolError.
enum ToolError : int {
    SameAsPrimary = 1,
    NoMoreDifferences = 2,
    InvalidValue = 3,
    PastEndOfFile = 4,
    TooManyVariables = 5,
    NoMoreMatches = 6,
    OffsetNotHigher = 7,
    // The second file could not be opened (gone, or not readable): the
    // screen is not split, instead of the program stopping.
    SecondFileUnreadable = 8,
};

enum SearchKindCode : uint8_t { SearchNumeric = 0, SearchText = 1, SearchGroup = 2 };
constexpr int MaxSearchLength = 20;

// The last Find, kept while one game stays open so that R)epeat can go on
// from the match just found. Pattern, Length and Defined change only when an
// entry is completed; Kind already changes when a kind is chosen, and it is
// Kind that decides whether letters are folded.
struct SearchStateRecord {
    uint8_t Kind;
    uint8_t Pattern[MaxSearchLength]; // Pattern[0 .. Length-1] are in use
    int Length;                       // 0..20
    std::string Text;                 // as typed, upper-cased for a text search
    bool LastSearchDefined;
};

// What the next cluster offers: the last name (with its number marker),
// quantity and distance used. The stride is 32 bits wide, so any second
// offset above the first can be taken.
struct ClusterStateRecord {
    std::string NameTemplate;
    int Quantity;
    int32_t Stride;
};

// Invariants while the tools screen runs: 0 <= CursorOffset < SaveFileSize
// (both 0 for an empty file), ViewTop >= 0, 2 <= RowWidth <= 255,
// ColumnsShown = min(RowWidth, 12), RowsShown = 8 when split, else 17.
// The cell of offset p lies in column (p - ViewTop) mod RowWidth and row
// (p - ViewTop) div RowWidth of the view (0-based); it is on screen when that
// column is below ColumnsShown and that row below RowsShown.
struct ToolsStateRecord {
    int32_t CursorOffset;
    int32_t ViewTop;
    int RowWidth;
    int ColumnsShown;
    int RowsShown;
    bool SplitScreen;
    // Open, for reading only, while SplitScreen is set; closed by Unsplit and
    // when the module screen is left. While split, SaveFileSize is the
    // smaller of the two files' sizes, so every offset the tools reach
    // exists in both.
    DosFile SecondFile;
    // Full path; kept between splits of one game, so the next Split offers it.
    std::string SecondFileName;
    // The primary file's bytes of the cells on screen, read afresh by every
    // draw; the cursor cell is repainted from here while a dialog is open.
    uint8_t ViewBytes[MaxRowsShown][MaxColumnsShown];
    SearchStateRecord Search;
    ClusterStateRecord Cluster;
};
extern ToolsStateRecord Tools;

void ResetToolsState();
void ResetSearchState(); // forgets the last Find (each time a game is opened)

// The screen and its drawing.
void ToolsScreen();
void KeepCursorInView();
void DrawByteView();
void HoldCursorCell();
void DrawToolsHelp(bool split);
void ShowToolError(int code);

// The commands. Each returns with LastKey.Char 27 when it was cancelled or
// refused its input, so that the tools screen leaves the view as it was.
void FindValue();
void EnterByteGroup();
// A completed entry of Find becomes the remembered pattern.
void UseAsSearchPattern(const uint8_t* bytes, int length);
void ChangeScreenWidth();
void GotoOffset();
void AlterByte();
void MakeVariable();
void MakeVariableCluster();
void CompareFiles();

// The split screen. Split and Unsplit redraw the whole tools screen and
// return with LastKey.Char 0.
void Split();
void Unsplit();
void ChooseSecondFile(); // the picker; LastKey.Char 27 when aborted
void GuessSecondFile();  // SecondFileName := the newest other file of the save's size, if any
// On entering the tools screen while split. False when the second file can
// no longer be opened: the screen is then unsplit and the caller says so.
bool ReopenSecondFile();

// How a scan of the saved game file ended.
struct ScanOutcome {
    bool Found;        // CursorOffset has moved to the match
    bool ReachedEnd;   // the end of the file (or of SaveFileSize) was reached
    bool StoppedByKey; // a waiting key stopped it; the key is still waiting
};
// Scans the saved game file for the remembered search pattern from the byte
// after the cursor (from the cursor itself when it is on the last byte).
ScanOutcome ScanSaveFile();
// Compares the saved game file with the second file from the byte after the
// cursor up to SaveFileSize; on a difference CursorOffset moves to it.
ScanOutcome ScanForDifference();
