// The games screen on the headless console: its keys, boxes and commands,
// and the list file they leave behind.
#include <fcntl.h>
#include <sys/stat.h>

#include "fs/HostIo.h"
#include "fs/FileSystem.h"
#include "support/GameFixtures.h"
#include "support/ScratchHome.h"
#include "support/ScreenTest.h"
#include "games/GamesScreen.h"
#include "support/ModuleRecords.h"
#include "game/ValueCodec.h"
#include "text/Text.h"
#include "backend/HeadlessConsole.h"
#include "ui/ScreenKit.h"

namespace {
using Key = std::pair<uint8_t, uint8_t>; // (char, scan)
// A zero character marks an extended key, which is sent by its scan code; any other key is sent as
// its character.
const Key Up{0, ScanUp}, Down{0, ScanDown}, PgUp{0, ScanPgUp}, PgDn{0, ScanPgDn}, Home{0, ScanHome},
    End{0, ScanEnd}, Del{0, ScanDel}, CtrlPgUp{0, ScanCtrlPgUp}, CtrlPgDn{0, ScanCtrlPgDn},
    Enter{13, 0}, Esc{27, 0};

// Keys are queued in order, character keys through PushKey and the rest through PushScan.
void Push(const std::vector<Key>& keys) {
    for (auto [c, scan] : keys)
        c ? PushKey(c) : PushScan(scan);
}

// n copies of one key, as in Times(25, Down) for 25 Downs.
std::vector<Key> Times(int n, Key key) {
    return std::vector<Key>(static_cast<size_t>(n), key);
}

// a is taken by value, so both operands stay usable for building further sequences.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The game number shown on a list row ("" for a blank row).
std::string NumberOnRow(int row) {
    // Columns 3 to 6 hold the right-aligned number. Leading spaces are cut, so "  22" gives "22";
    // an all-blank field starts the substring at 4 and gives "".
    std::string s = TextAt(3, row, 4);
    return s.substr(s.find_first_not_of(' ') == std::string::npos ? 4 : s.find_first_not_of(' '));
}

// The list row (0-based) that shows the bar's arrow; -1 when none does.
int BarRow() {
    // List rows 0 to 20 are screen rows 4 to 24, and the bar shows the arrow \x1A in column 8. A
    // second arrow turns the result into -2, which matches no real row.
    int found = -1;
    for (int r = 0; r < 21; ++r)
        if (TextAt(8, r + 4, 1) == "\x1A") found = found == -1 ? r : -2;
    return found;
}
} // namespace

class GamesScreenTest : public ScreenTest {
  protected:
    ScratchHome dir;
    GameListState games;

    void SetUp() override {
        ScreenTest::SetUp();
        // Tests call SetUp again between cases, so each case starts from an empty GameListState.
        games = GameListState{};
    }
    // Runs the games screen on the keys; true when it was left (Esc).
    bool Run(const std::vector<Key>& keys) {
        Push(keys);
        // Returns false when the keys run out before Esc leaves the screen; the screen stays drawn
        // and games keeps its state for the checks.
        return RunScreen([&] { GamesScreen(games); });
    }
    // The bar's row within the view: for example Sel 29 with Top 9 gives 20, the bottom row.
    int BarIndex() const { return games.Cursor.Sel - games.Cursor.Top; }
};

TEST_F(GamesScreenTest, HeaderListFrameAndHelpWindow) {
    // With two games, game 1 is under the bar (arrow, White) and game 2 is LightGrey, with the
    // help window drawn to the right.
    FillGameList(games, 2);
    EXPECT_FALSE(Run({}));
    EXPECT_EQ(TextAt(29, 1, 7), "Tessaly");
    EXPECT_EQ(TextAt(68, 1, 11), "Version 1.0");
    EXPECT_EQ(AttrAt(1, 2), Attr(Black, Green));
    EXPECT_EQ(AttrAt(79, 2), Attr(Black, Green));
    EXPECT_EQ(AttrAt(80, 1), Attr(LightGrey, Black)) << "column 80 is never drawn";
    EXPECT_EQ(TextAt(1, 3, 21), "\xC9\xB5 Num  Game Name \xC6\xCD\xCD");
    EXPECT_EQ(AttrAt(1, 3), Attr(Yellow, Blue));
    EXPECT_EQ(TextAt(3, 4, 36), "   1 \x1AGame 1" + std::string(24, ' '));
    EXPECT_EQ(AttrAt(3, 4), Attr(White, Blue));
    EXPECT_EQ(TextAt(3, 5, 36), "   2  Game 2" + std::string(24, ' '));
    EXPECT_EQ(AttrAt(3, 5), Attr(LightGrey, Blue));

    struct Text {
        int x, y;
        const char* text;
        int colour;
    };
    const Text help[] = {
        {46, 3, "\xB5 Games Screen Help Window \xC6", LightGrey},
        {50, 5, "\x18\x19 PgUp PgDn HOME END", Cyan},
        {50, 6, "to move highlight bar.", LightGrey},
        {47, 8, "<ENTER>", Cyan},
        {54, 8, " on highlighted entry", LightGrey},
        {51, 9, "to edit that game.", LightGrey},
        {48, 11, "A", Cyan},
        {49, 11, ")dd a game to this list.", LightGrey},
        {50, 12, "M", Cyan},
        {51, 12, ")odify this entry.", LightGrey},
        {45, 13, "<DELETE>", Cyan},
        {53, 13, " an entry in this list.", LightGrey},
        {48, 15, "<CTRL-PgUp>", Cyan},
        {59, 15, " Move entry up", LightGrey},
        {50, 16, "one line in the list.", LightGrey},
        {47, 18, "<CTRL-PgDn>", Cyan},
        {58, 18, " Move entry down", LightGrey},
        {50, 19, "one line in the list.", LightGrey},
        {50, 17, "(or ", LightGrey},
        {54, 17, "<ALT-PgUp>", Cyan},
        {64, 17, ")", LightGrey},
        {50, 20, "(or ", LightGrey},
        {54, 20, "<ALT-PgDn>", Cyan},
        {64, 20, ")", LightGrey},
        {43, 21, "WARNING:  BACKUP YOUR SAVED GAME", White},
        {43, 22, "          FILES BEFORE EDITING.", White},
        {43, 24, "<ESC>", Cyan},
        {48, 24, " to exit Tessaly", LightGrey},
    };
    // Each text is checked in place, but its colour is checked only at its last character.
    for (const auto& t : help) {
        int n = static_cast<int>(std::string_view(t.text).size());
        EXPECT_EQ(TextAt(t.x, t.y, n), t.text) << t.x << "," << t.y;
        EXPECT_EQ(AttrAt(t.x + n - 1, t.y), Attr(t.colour, Black)) << t.text;
    }
    EXPECT_EQ(TextAt(41, 25, 39), "\xC8" + std::string(37, '\xCD') + "\xBC");
}

// The view shows 21 rows. With 30 games, the first PgDn only moves the bar to the bottom row. The
// second moves it 21 games, clamped at the last game, so top becomes 30 - 21 = 9. With 60 games,
// PgDn PgDn gives Sel 41 and top 21; a third PgDn clamps to Sel 59 and top 39.
TEST_F(GamesScreenTest, MovementKeys) {
    struct Case {
        int games;
        std::vector<Key> keys;
        int top, bar; // game index on the first row, bar row
    };
    const Case cases[] = {
        {5, {PgDn}, 0, 4},
        {5, {End, Down, PgDn}, 0, 4},
        {5, {Up, PgUp, Home}, 0, 0},
        {5, {End, PgUp}, 0, 0},
        {21, Times(25, Down), 0, 20},
        {21, {End}, 0, 20},
        {21, {PgDn, PgDn}, 0, 20},
        {22, Times(21, Down), 1, 20},
        {22, Times(30, Down), 1, 20},
        {22, {End}, 1, 20},
        {22, {End, Home}, 0, 0},
        {22, std::vector<Key>{End} + Times(20, Up), 1, 0},
        {22, std::vector<Key>{End} + Times(21, Up), 0, 0},
        {30, {PgDn}, 0, 20},
        {30, {PgDn, PgDn}, 9, 20},
        {30, {PgDn, PgDn, PgDn}, 9, 20},
        {30, {PgDn, PgDn, PgUp}, 9, 0},
        {30, {PgDn, PgDn, PgUp, PgUp}, 0, 0},
        {30, {End, Up, Up, PgDn}, 9, 20},
        {60, {End, PgUp, PgUp}, 18, 0},
        {60, {End, PgUp, PgUp, PgUp, PgUp}, 0, 0},
        {60, {PgDn, PgDn}, 21, 20},
        {60, {PgDn, PgDn, PgDn}, 39, 20},
    };
    for (const auto& c : cases) {
        SetUp();
        FillGameList(games, c.games);
        EXPECT_FALSE(Run(c.keys));
        std::string what =
            std::to_string(c.games) + " games, case starting at top " + std::to_string(c.top);
        EXPECT_EQ(games.Cursor.Top, c.top) << what;
        EXPECT_EQ(BarIndex(), c.bar) << what;
        EXPECT_EQ(NumberOnRow(4), std::to_string(c.top + 1)) << what;
        EXPECT_EQ(BarRow(), c.bar) << what;
        // The last filled row is screen row 3 + last, and it should show game number top + last.
        int last = std::min(c.games, 21);
        EXPECT_EQ(NumberOnRow(3 + last), std::to_string(c.top + last)) << what;
    }
}

// An empty list file gives an empty list. The movement, delete, move, Enter and m keys open
// nothing, so the final Esc reaches the screen and leaves it.
TEST_F(GamesScreenTest, EmptyListOnlyAddAndEscAct) {
    dir.MakeFile("GAMEDAT.TSL", "");
    EXPECT_TRUE(
        Run({Down, End, PgDn, PgUp, Up, Home, Del, CtrlPgUp, CtrlPgDn, Enter, {'m', 0}, Esc}));
    EXPECT_EQ(games.GameCount, 0);
    EXPECT_EQ(BarRow(), -1);
    EXPECT_EQ(TextAt(2, 4, 38), std::string(38, ' '));
    EXPECT_FALSE(HostPathExists("GAMEDAT.TSL")) << "leaving with an empty list erases the file";
}

// Without a list file or games, leaving writes nothing.
TEST_F(GamesScreenTest, LeavingWithoutGamesCreatesNoFile) {
    EXPECT_TRUE(Run({Esc}));
    EXPECT_FALSE(HostPathExists("GAMEDAT.TSL"));
}

TEST_F(GamesScreenTest, DeleteAsksFirst) {
    FillGameList(games, 3);
    // Down then Del puts the confirmation box in place of the help, while game 2 stays under the
    // bar.
    EXPECT_FALSE(Run({Down, Del}));
    EXPECT_EQ(TextAt(48, 3, 25), "\xB5 Delete Game From List \xC6");
    EXPECT_EQ(TextAt(49, 12, 21), "Do you wish to remove");
    EXPECT_EQ(TextAt(48, 13, 24), "this GAME from the list?");
    EXPECT_EQ(TextAt(54, 15, 11), "Y)es or N)o");
    EXPECT_EQ(AttrAt(54, 15), Attr(Cyan, Black));
    EXPECT_EQ(TextAt(3, 5, 12), "   2  Game 2");
    EXPECT_EQ(AttrAt(3, 5), Attr(White, Blue));
    EXPECT_EQ(AttrAt(9, 5), Attr(White + Blinking, Blue)) << "the name in question blinks";
    EXPECT_NE(RowText(10, 42, 78).find("Game 2"), std::string::npos) << "and is named in the box\n" << ScreenDump();
}

// Only y or Y removes the game, and n or Esc answers no. Keys such as x and Down leave the box
// open and do not move the bar.
TEST_F(GamesScreenTest, DeleteAnswers) {
    struct Case {
        std::vector<Key> keys;
        std::string names;
        int bar;
    };
    const Case cases[] = {
        {{Down, Del, {'x', 0}, Down, {'n', 0}}, "Game 1,Game 2,Game 3", 1},
        {{Down, Del, Esc}, "Game 1,Game 2,Game 3", 1}, // the Esc answers, it does not leave
        {{Down, Del, {'Y', 0}}, "Game 1,Game 3", 1},
        {{End, Del, {'y', 0}}, "Game 1,Game 2", 1}, // the bar goes to the new last game
    };
    for (const auto& c : cases) {
        SetUp();
        FillGameList(games, 3);
        EXPECT_FALSE(Run(c.keys)) << c.names;
        EXPECT_EQ(GameNames(games), c.names);
        EXPECT_EQ(BarRow(), c.bar) << c.names;
        EXPECT_EQ(TextAt(46, 3, 28), "\xB5 Games Screen Help Window \xC6") << "the help is back";
    }
    // The last case left two games, so row 6, where game 3 stood, is blank.
    EXPECT_EQ(TextAt(3, 6, 36), std::string(36, ' ')) << "the vacated row is wiped";
}

// End on 30 games gives top 9 with the bar on game 30. Deleting it leaves 29, and top clamps to 29
// - 21 = 8, so the view stays full and ends with game 29 under the bar.
TEST_F(GamesScreenTest, DeleteInAScrolledListKeepsTheViewFull) {
    FillGameList(games, 30);
    EXPECT_FALSE(Run({End, Del, {'y', 0}}));
    EXPECT_EQ(games.GameCount, 29);
    EXPECT_EQ(games.Cursor.Top, 8);
    EXPECT_EQ(BarRow(), 20);
    EXPECT_EQ(NumberOnRow(24), "29");
    SetUp();
    FillGameList(games, 30);
    // Game 11 moves into index 9, and top steps back to 8, so row 5 now numbers 10.
    EXPECT_FALSE(Run({PgDn, PgDn, PgUp, Del, {'y', 0}})); // game 10 on the first row
    EXPECT_EQ(games.GameList[9].GameName.Str(), "Game 11");
    EXPECT_EQ(games.Cursor.Top, 8);
    EXPECT_EQ(TextAt(3, 5, 13), "  10 \x1AGame 11") << "the bar is on the game that took its place";
}

TEST_F(GamesScreenTest, DeletingTheOnlyGameEmptiesTheListAndTheFile) {
    // The file is one record long (125 bytes).
    dir.MakeFile("GAMEDAT.TSL", std::string(125, '\0'));
    FillGameList(games, 1);
    EXPECT_FALSE(Run({Del, {'y', 0}}));
    EXPECT_EQ(games.GameCount, 0);
    EXPECT_EQ(TextAt(2, 4, 38), std::string(38, ' '));
    EXPECT_EQ(BarRow(), -1);
    EXPECT_TRUE(HostPathExists("GAMEDAT.TSL")) << "a delete changes only memory";
    EXPECT_TRUE(Run({Esc}));
    EXPECT_FALSE(HostPathExists("GAMEDAT.TSL"));
}

// CtrlPgUp on the first game and CtrlPgDn on the last change nothing. Otherwise the game under the
// bar swaps with its neighbour, and the bar moves with it.
TEST_F(GamesScreenTest, MovesStopAtTheEndsAndTheBarFollows) {
    struct Case {
        int games;
        std::vector<Key> keys;
        std::string names;
        int top, bar;
    };
    const Case cases[] = {
        {3, {CtrlPgUp}, "Game 1,Game 2,Game 3", 0, 0},
        {3, {End, CtrlPgDn}, "Game 1,Game 2,Game 3", 0, 2},
        {3, {CtrlPgDn}, "Game 2,Game 1,Game 3", 0, 1},
        {3, {CtrlPgDn, CtrlPgDn}, "Game 2,Game 3,Game 1", 0, 2},
        {3, {End, CtrlPgUp, CtrlPgUp}, "Game 3,Game 1,Game 2", 0, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        FillGameList(games, c.games);
        EXPECT_FALSE(Run(c.keys));
        EXPECT_EQ(GameNames(games), c.names);
        EXPECT_EQ(games.Cursor.Top, c.top) << c.names;
        EXPECT_EQ(BarRow(), c.bar) << c.names;
    }
}

TEST_F(GamesScreenTest, MovesScrollTheListAtItsEdges) {
    FillGameList(games, 22);
    // The bar is on the bottom row with Game 21. CtrlPgDn swaps it into index 21 and scrolls the
    // view by one, so it stays under the bar at row 24, numbered 22.
    EXPECT_FALSE(Run(Times(20, Down) + std::vector<Key>{CtrlPgDn}));
    EXPECT_EQ(games.GameList[21].GameName.Str(), "Game 21");
    EXPECT_EQ(games.Cursor.Top, 1);
    EXPECT_EQ(TextAt(3, 24, 13), "  22 \x1AGame 21");
    SetUp();
    FillGameList(games, 22);
    // End then 20 Ups puts top at 1 with the bar on Game 2. CtrlPgUp moves it to index 0,
    // scrolling the view back to top 0.
    EXPECT_FALSE(Run(std::vector<Key>{End} + Times(20, Up) + std::vector<Key>{CtrlPgUp}));
    EXPECT_EQ(games.GameList[0].GameName.Str(), "Game 2");
    EXPECT_EQ(games.Cursor.Top, 0);
    EXPECT_EQ(BarRow(), 0);
}

TEST_F(GamesScreenTest, DeleteAndReorderReachTheFileOnLeaving) {
    FillGameList(games, 4);
    // Deleting game 2 gives 1,3,4 with the bar on Game 3. CtrlPgUp gives 3,1,4, and End, CtrlPgUp
    // gives 3,4,1. Esc then writes the records in list order.
    EXPECT_TRUE(Run({Down, Del, {'y', 0}, CtrlPgUp, End, CtrlPgUp, Esc}));
    ASSERT_EQ(GameNames(games), "Game 3,Game 4,Game 1");
    std::string expected;
    for (int i = 0; i < 3; ++i)
        expected += RecordBytes(games.GameList[i]);
    EXPECT_EQ(ReadHostFile("GAMEDAT.TSL"), expected);
}

TEST_F(GamesScreenTest, MissingSavedGameFileShowsTheBox) {
    FillGameList(games, 1);
    // The games from FillGameList name a saved game file that is not in the scratch home, so Enter
    // shows the error box instead of opening the game.
    EXPECT_FALSE(Run({Enter}));
    EXPECT_EQ(TextAt(55, 3, 9), "\xB5 Error \xC6");
    EXPECT_EQ(AttrAt(60, 10), Attr(LightGrey, Red));
    EXPECT_EQ(TextAt(50, 6, 19), "The SAVED GAME FILE");
    EXPECT_EQ(TextAt(53, 7, 14), "was not found!");
    EXPECT_EQ(TextAt(50, 12, 20), "You must M)odify the");
    EXPECT_EQ(AttrAt(59, 12), Attr(Cyan, Red));
    EXPECT_EQ(TextAt(50, 13, 20), "information for this");
    EXPECT_EQ(TextAt(52, 14, 16), "game and specify");
    EXPECT_EQ(TextAt(54, 15, 11), "the correct");
    EXPECT_EQ(TextAt(52, 16, 16), "SAVED GAME FILE.");
    EXPECT_EQ(TextAt(48, 24, 24), "Hit any key to continue.");
    // Row 9 of the box names the path that was looked for.
    EXPECT_NE(RowText(9, 42, 78).find("C:\\SAVE.DAT"), std::string::npos) << "the path looked for\n" << ScreenDump();
    SetUp();
    FillGameList(games, 1);
    EXPECT_FALSE(Run({Enter, Esc})) << "the Esc closes only the box";
    EXPECT_EQ(TextAt(46, 3, 28), "\xB5 Games Screen Help Window \xC6");
}

// A saved game file that may not be written (also for root) opens for
// viewing: the module screen says so and shows its values, a new value is
// refused with a message, and the program goes on; the file is not touched.
TEST_F(GamesScreenTest, ReadOnlySavedGameFileOpensForViewing) {
    // The module has one variable, First, an UnsignedByte at offset 0. The first byte of "data" is
    // 'd', 100, which is shown as its value.
    WriteHostFile("SAVE.DAT", "data", 0444);
    WriteHostFile("GAME001.MDL", RecordBytes(std::vector<VariableRecord>{Var("First", 0, UnsignedByte)}));
    games.GameList[0] = MakeGame("Quest", HomeDirectory(), "SAVE.DAT", "GAME001.MDL");
    games.GameCount = 1;
    EXPECT_FALSE(Run({Enter}));
    EXPECT_EQ(TextAt(3, 2, 25), "First                 100");
    // Row 17 of the module screen tells that the file is read-only.
    EXPECT_NE(RowText(17, 48, 78).find("read-only"), std::string::npos) << ScreenDump();

    // The second Enter tries a new value and is refused with the read-only message.
    EXPECT_FALSE(Run({Enter, Enter}));
    EXPECT_EQ(TextAt(49, 12, 28), "read-only: its values can be") << ScreenDump();
    // The run ends by leaving the games screen, and the file still holds its bytes.
    EXPECT_TRUE(Run({Enter, Enter, {'x', 0}, Esc, Esc}));
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "data");
}

TEST_F(GamesScreenTest, StoredModuleNameMustBeABareModuleName) {
    dir.MakeFile("SAVE.DAT", "data");
    // A module name with a path, the list's own file name, or an empty name is each refused with
    // the MODULE FILE NAME error box.
    for (const char* module : {"..\\EVIL.MDL", "C:\\TMP\\X.MDL", "GAMEDAT.TSL", ""}) {
        SetUp();
        games.GameList[0] = MakeGame("Quest", HomeDirectory(), "SAVE.DAT", module);
        games.GameCount = 1;
        EXPECT_FALSE(Run({Enter})) << module;
        EXPECT_EQ(TextAt(55, 3, 9), "\xB5 Error \xC6") << module;
        EXPECT_EQ(RowText(6, 42, 78).find("The MODULE FILE NAME") != std::string::npos, true)
            << module;
        EXPECT_EQ(TextAt(50, 12, 20), "You must M)odify the");
    }
}

TEST_F(GamesScreenTest, EnterOpensTheGameWithFreshState) {
    dir.MakeFile("SAVE.DAT", "data");
    games.GameList[0] = MakeGame("Quest", HomeDirectory(), "SAVE.DAT", "QUEST.MDL");
    games.GameCount = 1;
    // A Find in the tools, then back to the games screen: the search is
    // forgotten with the game, so opening it again offers no R)epeat.
    EXPECT_FALSE(Run({Enter, {'t', 0}, {'f', 0}, {'t', 0}, {'a', 0}, Enter, {'x', 0}, Esc, Esc}))
        << "the Esc leaves only the module screen";
    EXPECT_EQ(TextAt(29, 1, 7), "Tessaly") << "the screen is drawn again";
    EXPECT_EQ(TextAt(46, 3, 28), "\xB5 Games Screen Help Window \xC6");
    // Opening the same game again starts with no remembered search, so row 20 must not offer
    // R)epeat.
    EXPECT_FALSE(Run({Enter, {'t', 0}, {'f', 0}}));
    EXPECT_EQ(RowText(20).find("R)epeat"), std::string::npos) << ScreenDump();
}

TEST_F(GamesScreenTest, AddIsRefusedWhenNothingIsFree) {
    // A full list refuses Add with a box, and Esc closes only that box, leaving MaxGames games.
    FillGameList(games, MaxGames);
    EXPECT_FALSE(Run({{'a', 0}}));
    EXPECT_NE(RowText(6, 42, 78).find("The list is full!"), std::string::npos);
    SetUp();
    FillGameList(games, MaxGames);
    EXPECT_FALSE(Run({{'a', 0}, Esc})) << "the Esc closes only the box";
    EXPECT_EQ(games.GameCount, MaxGames);
    EXPECT_EQ(TextAt(46, 3, 28), "\xB5 Games Screen Help Window \xC6");

    SetUp();
    // With module files for numbers 1 to 255 on disk, no module name is free. Add on an empty list
    // says so, x closes the box, and nothing is added or written.
    for (int n = 1; n <= 255; ++n)
        dir.MakeFile(ModuleName(n));
    EXPECT_FALSE(Run({{'A', 0}}));
    EXPECT_NE(RowText(6, 42, 78).find("No free MODULE FILE name!"), std::string::npos);
    SetUp();
    EXPECT_FALSE(Run({{'A', 0}, {'x', 0}}));
    EXPECT_EQ(games.GameCount, 0);
    EXPECT_FALSE(HostPathExists("GAMEDAT.TSL"));
}

TEST_F(GamesScreenTest, AddOffersTheFirstFreeModuleName) {
    // GAME001.MDL exists on disk and GAME002.MDL belongs to the listed game, so Add offers
    // GAME003.MDL.
    dir.MakeFile("GAME001.MDL");
    FillGameList(games, 1);
    games.GameList[0].ModuleFileName.Set("GAME002.MDL");
    // Keep the offered name, then Enter on " *NEW FILE* ": the name field opens.
    EXPECT_FALSE(Run({{'a', 0}, Enter, Enter}));
    EXPECT_EQ(TextAt(43, 4, 14), "GAME:Game name");
    EXPECT_EQ(TextAt(55, 12, 12), "GAME003.MDL ");
    EXPECT_EQ(AttrAt(55, 12), Attr(White, Red));
}

// A new game's picker starts in the start-up directory, then wherever the
// last saved game file of the run was chosen; a Modify starts at the game's
// own file.
TEST_F(GamesScreenTest, ThePickerStartsWhereTheSavesAreLikelyToBe) {
    dir.MakeFile("SAVES/SAVE1.DAT", "x");
    dir.MakeFile("OTHER/OLD.DAT", "x");
    dir.MakeFile("OTHER/ZZZ.DAT", "x");
    // header reads row 10 trimmed; selected returns the list row whose column 42 is White on
    // Brown.
    auto header = [] { return TrimRight(RowText(10, 42, 78)); };
    auto selected = [] {
        for (int y = 12; y <= 24; ++y)
            if (AttrAt(42, y) == Attr(White, Brown)) return TrimRight(TextAt(42, y, 12));
        return std::string();
    };
    // Up to the picker: the name, " *NEW FILE* ", the offered module name.
    const std::vector<Key> toThePicker = {Enter, Enter, Enter};
    const std::vector<Key> add = std::vector<Key>{{'a', 0}} + toThePicker;
    EXPECT_FALSE(Run(add));
    EXPECT_EQ(header(), HomeDirectory() + "\\");
    EXPECT_EQ(TextAt(43, 4, 14), "GAME:Game name");
    EXPECT_EQ(TextAt(43, 5, 29), "MODULE FILE NAME: GAME001.MDL");

    // .. OTHER SAVES: End enters SAVES, End chooses save1.dat.
    SetUp();
    // The picker lists .., OTHER and SAVES: End, Enter enters SAVES, and End, Enter chooses
    // save1.dat, which ends the first Add. The second Add in the same run starts there with ..
    // highlighted.
    EXPECT_FALSE(Run(add + std::vector<Key>{End, Enter, End, Enter} + add));
    EXPECT_EQ(games.GameCount, 1);
    EXPECT_EQ(header(), HomeDirectory() + "\\SAVES\\") << "the next Add starts where the last file was chosen";
    EXPECT_EQ(selected(), "..");

    SetUp();
    // The game's file is OTHER\OLD.DAT, so Modify opens the picker in OTHER with old.dat
    // highlighted.
    games.GameList[0] = MakeGame("Old", HomeDirectory() + "\\OTHER", "OLD.DAT", "GAME001.MDL");
    games.GameCount = 1;
    EXPECT_FALSE(Run(std::vector<Key>{{'m', 0}} + toThePicker));
    EXPECT_EQ(header(), HomeDirectory() + "\\OTHER\\");
    EXPECT_EQ(selected(), "old.dat") << "Modify starts at the file it replaces";

    SetUp();
    games.GameList[0] = MakeGame("Old", HomeDirectory() + "\\OTHER", "OLD.DAT", "GAME001.MDL");
    games.GameCount = 1;
    // End, Enter in the Modify picks ZZZ.DAT, the last file in OTHER, and the following Add starts
    // in OTHER.
    EXPECT_FALSE(Run(std::vector<Key>{{'m', 0}} + toThePicker + std::vector<Key>{End, Enter} + add));
    EXPECT_EQ(games.GameList[0].SaveFileName.Str(), "ZZZ.DAT");
    EXPECT_EQ(header(), HomeDirectory() + "\\OTHER\\") << "a file chosen in a Modify counts too";
}

TEST_F(GamesScreenTest, AddedGameGoesToTheEndOfTheList) {
    struct Case {
        int games, top; // before the Add
        int newTop, newBar;
    };
    const Case cases[] = {
        {0, 0, 0, 0}, {5, 0, 0, 5}, {20, 0, 0, 20}, {21, 0, 1, 20},
        {30, 0, 1, 20}, // the view moves one row; the new game is not in it
        {30, 9, 10, 20}, // the view was at the end: the new game is on the last row
    };
    for (const auto& c : cases) {
        SetUp();
        FillGameList(games, c.games);
        // The cursor is set by hand, with the view and the bar both at c.top.
        games.Cursor = ListCursor{c.top, c.top, std::min(c.games, 21), c.games};
        const GameRecord added = MakeGame("New", "C:", "NEW.DAT", "NEW.MDL");
        // AppendGame is called directly, without running the screen.
        AppendGame(games, added);
        EXPECT_EQ(games.GameCount, c.games + 1);
        EXPECT_EQ(games.Cursor.Shown, std::min(c.games + 1, 21));
        EXPECT_EQ(games.Cursor.Top, c.newTop) << c.games << " " << c.top;
        EXPECT_EQ(BarIndex(), c.newBar) << c.games << " " << c.top;
        std::string file = ReadHostFile("GAMEDAT.TSL");
        // Each append leaves the file holding exactly games + 1 records of 125 bytes, with the new
        // one last.
        ASSERT_EQ(file.size(), 125u * static_cast<size_t>(c.games + 1));
        EXPECT_EQ(file.substr(file.size() - 125), RecordBytes(added));
    }
}

TEST_F(GamesScreenTest, ModifyThroughTheDialogRewritesTheFile) {
    dir.MakeFile("OLD.DAT", "x");
    dir.MakeFile("SAVE1.DAT", "x");
    dir.MakeFile("QUEST.MDL");
    FillGameList(games, 2);
    games.GameList[1] = MakeGame("Old name", HomeDirectory(), "OLD.DAT", "QUEST.MDL");
    // Typing replaces "Old name" with "Quest". QUEST.MDL exists and is the game's own, so the
    // second Enter keeps it.
    std::vector<Key> keys = {Down, {'m', 0}};
    for (char c : std::string("Quest")) keys.push_back({static_cast<uint8_t>(c), 0});
    keys = keys + std::vector<Key>{Enter, Enter,  // the name; the game's own module
                                   End, Enter};   // save1.dat, the last entry
    EXPECT_FALSE(Run(keys));
    GameRecord expected = MakeGame("Quest", HomeDirectory(), "SAVE1.DAT", "QUEST.MDL");
    EXPECT_EQ(RecordBytes(games.GameList[1]), RecordBytes(expected));
    EXPECT_EQ(ReadHostFile("GAMEDAT.TSL"), RecordBytes(games.GameList[0]) + RecordBytes(expected));
    EXPECT_EQ(TextAt(3, 5, 12), "   2 \x1AQuest ");
    // After the picker, the current directory is back at the home directory.
    EXPECT_EQ(GetCurrentDir(), HomeDirectory());
}

TEST_F(GamesScreenTest, EscInThePickerAbandonsTheModify) {
    dir.MakeFile("OLD.DAT", "x");
    dir.MakeFile("SAVE1.DAT", "x");
    games.GameList[0] = MakeGame("Old name", HomeDirectory(), "OLD.DAT", "QUEST.MDL");
    games.GameCount = 1;
    GameRecord before = games.GameList[0];
    // QUEST.MDL is absent, so Enter on " *NEW FILE* " and Enter on the offered name reach the
    // picker. There, Esc drops the whole Modify: the record is unchanged and no file is written.
    EXPECT_FALSE(Run({{'M', 0}, {'X', 0}, Enter, Enter, Enter, End, Esc}));
    EXPECT_EQ(RecordBytes(games.GameList[0]), RecordBytes(before));
    EXPECT_FALSE(HostPathExists("GAMEDAT.TSL"));
    EXPECT_EQ(TextAt(46, 3, 28), "\xB5 Games Screen Help Window \xC6");
}

TEST_F(GamesScreenTest, AddOrModifyLeftWithEscChangesNothing) {
    FillGameList(games, 2);
    // Esc at several points of Add and Modify returns to the help window, with the list and the
    // disk unchanged.
    for (auto keys : {std::vector<Key>{{'a', 0}, Esc}, std::vector<Key>{{'a', 0}, Enter, Esc},
                      std::vector<Key>{{'m', 0}, {'X', 0}, Enter, Enter, {'z', 0}, Esc}}) {
        EXPECT_FALSE(Run(keys));
        EXPECT_EQ(GameNames(games), "Game 1,Game 2");
        EXPECT_FALSE(HostPathExists("GAMEDAT.TSL"));
        EXPECT_EQ(TextAt(46, 3, 28), "\xB5 Games Screen Help Window \xC6");
    }
}

TEST_F(GamesScreenTest, ExtraRecordsAreReportedOnce) {
    FillGameList(games, MaxGames);
    // Three more records than MaxGames were in the file; a box tells that only the first 256 are
    // shown.
    games.UnlistedRecords = 3;
    EXPECT_FALSE(Run({}));
    EXPECT_NE(RowText(9, 42, 78).find("Only the first 256 are shown."), std::string::npos);
    EXPECT_EQ(TextAt(3, 4, 12), "   1 \x1AGame 1");
    SetUp();
    FillGameList(games, MaxGames);
    games.UnlistedRecords = 3;
    EXPECT_TRUE(Run({Esc, Esc})) << "the first Esc closes the box";
    // After the box, leaving clears the count and writes exactly 256 records.
    EXPECT_EQ(games.UnlistedRecords, 0);
    EXPECT_EQ(ReadHostFile("GAMEDAT.TSL").size(), 256u * 125u);
}

TEST_F(GamesScreenTest, ControlBytesInADamagedNameCannotBreakTheList) {
    FillGameList(games, 2);
    // Each of \n, \r, \b and \x07 is drawn as a space, so "Bad\nname\r\b\x07!" keeps its width and
    // the frame on the next row stays whole.
    games.GameList[0].GameName.Set("Bad\nname\r\b\x07!");
    EXPECT_FALSE(Run({}));
    EXPECT_EQ(TextAt(9, 4, 13), "Bad name   ! ");
    EXPECT_EQ(TextAt(1, 5, 1), "\xBA") << "the frame below is intact";
    EXPECT_EQ(TextAt(3, 5, 4), "   2");
}

// A path stored with an alias of the old kind (a number that depended on the
// other names in the directory) is not guessed at: the user is asked to
// choose the file again.
TEST_F(GamesScreenTest, AStoredAliasThatNamesNoFileIsSaidSo) {
    dir.MakeFile("ultima5-b_skiff/SAVED.GAM", "data");
    // The file is in ultima5-b_skiff, but the stored directory is the alias ULTIMA~1, so Enter
    // shows the error box instead of opening the file.
    games.GameList[0] = MakeGame("Ultima V", HomeDirectory() + "\\ULTIMA~1", "SAVED.GAM", "GAME001.MDL");
    games.GameCount = 1;
    EXPECT_FALSE(Run({Enter}));
    EXPECT_EQ(TextAt(55, 3, 9), "\xB5 Error \xC6");
    EXPECT_NE(RowText(6, 42, 78).find("The path of the SAVED GAME FILE"), std::string::npos) << ScreenDump();
    EXPECT_NE(RowText(7, 42, 78).find("names no file, or more than one."), std::string::npos);
    EXPECT_EQ(TextAt(50, 12, 20), "You must M)odify the");
    EXPECT_NE(RowText(15, 42, 78).find("SAVED GAME FILE again."), std::string::npos);
}

// In a start-up directory that refuses new files a changed list cannot be
// saved: the user is told, the list stays in memory, and leaving tells again
// instead of stopping the program. The kernel refuses nothing to root, so the
// screen runs as an ordinary user in a child process.
TEST_F(GamesScreenTest, AListThatCannotBeSavedIsKeptAndTheUserIsTold) {
    dir.MakeFile("SAVE.DAT", "data");
    dir.MakeFile("GAME001.MDL");
    games.GameList[0] = MakeGame("Quest", HomeDirectory(), "SAVE.DAT", "GAME001.MDL");
    games.GameCount = 1;
    const std::string before = RecordBytes(games.GameList[0]);
    // The list file itself is writable, while the directory is made read-only.
    WriteHostFile("GAMEDAT.TSL", before, 0666); // the directory refuses, not the file
    ASSERT_EQ(chmod(".", 0555), 0);
    // Each failed check in the child returns its own number, so the status tells which one failed;
    // 3 means the directory accepted a new file. A status of -1 skips the test.
    const int status = RunAsOrdinaryUser([&] {
        if (open("PROBE", O_WRONLY | O_CREAT | O_EXCL, 0666) >= 0) return 3; // the directory does not refuse
        // Modify: a new name, the game's module, its saved game file.
        Push({{'m', 0}});
        for (char c : std::string("Renamed")) PushKey(static_cast<uint8_t>(c));
        Push({Enter, Enter, Enter});
        // With nothing left to read, the box stays up, telling that the list cannot be saved, why,
        // and that it is kept in memory.
        if (Run({})) return 4;
        if (RowText(6, 42, 78).find("The list of games cannot be") == std::string::npos) return 5;
        if (RowText(8, 42, 78).find("File access denied.") == std::string::npos) return 6;
        if (RowText(12, 42, 78).find("It is kept until you leave.") == std::string::npos) return 7;
        // x closes the box, and the renamed game is shown under the bar.
        if (Run({{'x', 0}})) return 8;
        if (TextAt(3, 4, 13) != "   1 \x1ARenamed") return 9;
        if (Run({Esc})) return 10; // the list cannot be saved on leaving either: told
        if (RowText(12, 42, 78).find("The changes made to it") == std::string::npos) return 11;
        if (!Run({Esc, {'x', 0}})) return 12; // the key closes the box and the screen ends
        return 0;
    });
    // The directory is made writable again before any check, so the scratch home is writable once
    // more even when the child failed.
    chmod(".", 0755);
    if (status == -1) GTEST_SKIP() << "cannot run as an ordinary user";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadHostFile("GAMEDAT.TSL"), before);
}

// The list took its name but the disk did not confirm the directory: it is
// saved, and the box says so, not that the changes are lost.
TEST_F(GamesScreenTest, AListSavedButNotConfirmedIsToldAsSaved) {
    dir.MakeFile("SAVE.DAT", "data");
    dir.MakeFile("GAME001.MDL");
    games.GameList[0] = MakeGame("Quest", HomeDirectory(), "SAVE.DAT", "GAME001.MDL");
    games.GameCount = 1;
    // The second Fsync fails with EIO. The save on leaving then shows a box, which waits for a
    // key, so Run returns false.
    InjectFault(HostCall::Fsync, 2, EIO); // the directory's, after the rename
    EXPECT_FALSE(Run({Esc})) << "the box waits for a key";
    // Faults are cleared before the file is read back.
    ResetFaults();
    EXPECT_NE(RowText(6, 42, 78).find("The list of games is saved,"), std::string::npos) << ScreenDump();
    EXPECT_NE(RowText(12, 42, 78).find("It may not survive"), std::string::npos);
    EXPECT_EQ(RowText(12, 42, 78).find("lost"), std::string::npos);
    EXPECT_EQ(ReadHostFile("GAMEDAT.TSL"), RecordBytes(games.GameList[0]));
}

// A GAMEDAT.TSL marked read-only is named as the cause of a refused save,
// not the directory.
TEST_F(GamesScreenTest, AReadOnlyListFileIsNamedAsTheCause) {
    FillGameList(games, 2);
    const std::string before = RecordBytes(games.GameList[0]) + RecordBytes(games.GameList[1]);
    WriteHostFile("GAMEDAT.TSL", before, 0444);
    // The list file is read-only in a writable directory. Deleting a game changes the list, so Esc
    // tries to save it and shows the box instead of leaving, and the file keeps its bytes.
    EXPECT_FALSE(Run({Del, {'y', 0}, Esc})); // a changed list is saved on leaving
    EXPECT_NE(RowText(7, 42, 78).find("saved: GAMEDAT.TSL is read-only."), std::string::npos) << ScreenDump();
    EXPECT_NE(RowText(9, 42, 78).find("Make the file writable to save it."), std::string::npos);
    EXPECT_EQ(RowText(7, 42, 78).find("this directory"), std::string::npos);
    EXPECT_EQ(ReadHostFile("GAMEDAT.TSL"), before);
}
