// The screens on a terminal of 24 rows: whenever the program waits for a
// key, the row it leaves out holds no text and not the cursor, and the lists
// and the byte view move by the rows they show.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "fs/FileSystem.h"
#include "support/GameFixtures.h"
#include "games/GamesScreen.h"
#include "support/ModuleRecords.h"
#include "module/ModuleScreen.h"
#include "game/ValueCodec.h"
#include "support/ScratchHome.h"
#include "support/ScreenTest.h"
#include "tools/ToolsState.h"
#include "backend/HeadlessConsole.h"

namespace {
using Key = std::pair<uint8_t, uint8_t>; // (char, scan)
const Key Up{0, ScanUp}, Down{0, ScanDown}, PgUp{0, ScanPgUp}, PgDn{0, ScanPgDn}, Home{0, ScanHome},
    End{0, ScanEnd}, Del{0, ScanDel}, AltP{0, ScanAltP}, Enter{13, 0}, Esc{27, 0};
Key Letter(char c) { return {static_cast<uint8_t>(c), 0}; }

void Push(const std::vector<Key>& keys) {
    for (auto [c, scan] : keys) c ? PushKey(c) : PushScan(scan);
}

// Sixty one-byte variables over the first sixty bytes, and one past the
// end of the 80-byte saved game file.
std::vector<VariableRecord> QuestModule() {
    std::vector<VariableRecord> records;
    for (int i = 0; i < 60; ++i) records.push_back(Var("Byte " + std::to_string(i + 1), i, UnsignedByte));
    records.push_back(Var("Past the end", 100, UnsignedByte));
    return records;
}
} // namespace

// The game Quest in the start-up directory: SAVE.DAT of 80 bytes, an older
// copy OLD.DAT of the same size for Split, and its module.
class ShortTerminalTest : public ScreenTest {
protected:
    ScratchHome dir;
    GameListState games;
    std::vector<std::string> faults;
    int waits = 0;

    void SetUp() override {
        ScreenTest::SetUp();
        games = GameListState{};
        WriteHostFile("OLD.DAT", std::string(80, '\x06'));
        WriteHostFile("SAVE.DAT", std::string(80, '\x05'));
        WriteHostFile("GAME001.MDL", RecordBytes(QuestModule()));
        games.GameList[0] = MakeGame("Quest", HomeDirectory(), "SAVE.DAT", "GAME001.MDL");
        games.GameCount = 1;
    }
    // Runs the games screen on a 24-row terminal, the spare row checked at
    // every wait for a key; true when it was left.
    bool Run(const std::vector<Key>& keys) {
        HeadlessReset();
        HeadlessSetRows(24);
        faults.clear();
        waits = 0;
        CheckAtEveryKeyWait([this] {
            ++waits;
            if (std::string fault = SpareRowFault(); !fault.empty())
                faults.push_back("wait " + std::to_string(waits) + ": " + fault +
                                 (faults.empty() ? "\n" + ShownDump() : ""));
        });
        Push(keys);
        return RunScreen([&] { GamesScreen(games); });
    }
    std::string Faults() const {
        std::string all;
        for (const std::string& f : faults) all += f + "\n";
        return all;
    }
};

// Every screen and every dialog or box drawn over it, reached as a user
// does, from the games screen to the split tools screen and back.
TEST_F(ShortTerminalTest, NoScreenOrDialogPutsAnythingOnTheSpareRow) {
    const std::vector<Key> walk = {
        // the games screen, the Add/Edit dialog with its choosers, a delete asked
        Down, Up, Letter('M'), Enter, Esc, Letter('A'), Enter, Enter, Esc, Del, Letter('N'),
        // the module screen: the list paged, a value typed, the Edit dialog to
        // the type chooser, a delete asked, a listing, an error box
        Enter, PgDn, PgDn, PgUp, Home, Enter, Letter('9'), Esc, Letter('M'), Enter, Enter, Esc, Del, Letter('N'),
        AltP, Down, End, Enter, Esc,
        // the tools: paged, a Find, the split screen's picker and the split view,
        // a Compare
        Home, Letter('T'), PgDn, PgDn, PgUp, Letter('F'), Esc, Letter('S'), Enter, PgDn, Letter('C'), Letter('U'),
        Esc, Esc, Esc};
    ASSERT_TRUE(Run(walk)) << ScreenDump();
    EXPECT_GT(waits, int(walk.size()) - 1);
    EXPECT_EQ(Faults(), "");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), std::string(80, '\x05'));
}

// The list shows 22 rows on 24: PgDn and PgUp move by them, the last
// variable is reached, and the bar is never on the row left out.
TEST_F(ShortTerminalTest, TheModuleListMovesByTheRowsShown) {
    EXPECT_FALSE(Run({Enter, PgDn}));
    EXPECT_EQ(SpareRow(), ScreenRows);
    EXPECT_EQ(TextAt(3, 23, 8), "Byte 22 ") << ShownDump();
    EXPECT_EQ(AttrAt(3, 23), Attr(White, Blue));
    EXPECT_EQ(TextAt(53, 24, 23), "\xB5 <ESC> when finished \xC6");
    EXPECT_EQ(TextAt(58, 23, 8), "GAME001.");

    EXPECT_FALSE(Run({Enter, PgDn, PgDn}));
    EXPECT_EQ(TextAt(3, 2, 8), "Byte 23 ") << ShownDump();
    EXPECT_EQ(TextAt(3, 23, 8), "Byte 44 ") << ShownDump();

    EXPECT_FALSE(Run({Enter, End}));
    EXPECT_EQ(TextAt(3, 23, 12), "Past the end") << "the last variable on the last row:\n" << ShownDump();
    EXPECT_FALSE(Run({Enter, End, PgUp, PgUp}));
    EXPECT_EQ(TextAt(3, 2, 8), "Byte 18 ") << "End shows 40 .. 61, two PgUp go up 22 rows:\n" << ShownDump();

    // The last variable inside the file, changed.
    EXPECT_TRUE(Run({Enter, End, Up, Enter, Letter('7'), Enter, Esc, Esc}));
    std::string save(80, '\x05');
    save[59] = 7;
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), save);
    EXPECT_EQ(Faults(), "");
}
