// The file picker on the headless console: its list, keys and sorting, and
// the path it returns.
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "fs/FileSystem.h"
#include "picker/Picker.h"
#include "support/ScratchHome.h"
#include "support/ScreenTest.h"
#include "backend/HeadlessConsole.h"
#include "ui/ScreenKit.h"

namespace {
constexpr int X = 42, Y = 12, Rows = 13;
constexpr HostNameRow NameRow{43, 6, 36};

std::string Row(int r) {
    return TextAt(X, Y + r, 37);
}
std::string NameOnRow(int r) {
    std::string s = TextAt(X, Y + r, 12);
    return s.substr(0, s.find_last_not_of(' ') + 1);
}
// The list row drawn in white: the selection; -1 when none is.
int SelectedRow() {
    for (int r = 0; r < Rows; ++r)
        if (AttrAt(X, Y + r) == Attr(White, Brown)) return r;
    return -1;
}
} // namespace

class PickFileTest : public ScreenTest {
  protected:
    ScratchHome dir;
    std::optional<std::string> result;

    bool Pick(std::string_view start) {
        return RunScreen([&] { result = PickFile(start, Rows, X, Y, NameRow); });
    }
    std::string Home(std::string_view rest = "") { return HomeDirectory() + std::string(rest); }
};

TEST_F(PickFileTest, ListsTheStartDirectoryWithItsFileSelected) {
    dir.MakeDir("SUB");
    dir.MakeFile("SAVE1.DAT", std::string(512, 'x'));
    dir.SetTime("SAVE1.DAT", 1993, 7, 3, 21, 5);
    dir.MakeFile("EMPTY.DAT");   // empty with only the archive bit: not listed
    dir.MakeFile("EMPTYRO.DAT"); // empty but read-only: listed
    chmod("EMPTYRO.DAT", 0444);
    EXPECT_FALSE(Pick(Home("\\SAVE1.DAT")));
    std::string header = Home("\\");
    EXPECT_EQ(TextAt(X, Y - 2, static_cast<int>(header.size())), header);
    EXPECT_EQ(AttrAt(X + 36, Y - 1), Attr(LightGrey, Magenta));
    EXPECT_EQ(Row(0), "..              <DIR>                ");
    EXPECT_EQ(Row(1), "SUB             <DIR>                ");
    EXPECT_EQ(NameOnRow(2), "emptyro.dat");
    EXPECT_EQ(Row(3), "save1.dat         512  7/03/93  9:05p");
    EXPECT_EQ(NameOnRow(4), "");
    EXPECT_EQ(SelectedRow(), 3);
    EXPECT_EQ(AttrAt(X, Y), Attr(Yellow, Brown));
    EXPECT_EQ(AttrAt(X + 36, Y + Rows - 1), Attr(LightGrey, Brown))
        << "the list box is cleared brown";
}

TEST_F(PickFileTest, PreselectionIsCentredAndADirectoryStartSelectsTheFirst) {
    for (int n = 10; n < 40; ++n)
        dir.MakeFile("F" + std::to_string(n) + ".DAT", "x");
    EXPECT_FALSE(Pick(Home("\\F25.DAT")));
    EXPECT_EQ(NameOnRow(6), "f25.dat");
    EXPECT_EQ(SelectedRow(), 6);
    EXPECT_EQ(NameOnRow(0), "f19.dat");

    SetUp();
    EXPECT_FALSE(Pick(Home("\\")));
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(NameOnRow(0), "..");
}

TEST_F(PickFileTest, EnterOnAFileReturnsItsPathAndGoesHome) {
    dir.MakeFile("GAMES/QUEST/SAVE1.DAT", "x");
    dir.MakeFile("GAMES/QUEST/SAVE2.DAT", "y");
    PushScan(ScanDown);
    PushScan(ScanDown);
    PushKey(KeyEnter); // GAMES
    PushScan(ScanDown);
    PushKey(KeyEnter); // QUEST
    PushScan(ScanEnd);
    PushKey(KeyEnter); // save2.dat
    ASSERT_TRUE(Pick(Home("\\")));
    EXPECT_EQ(result, Home("\\GAMES\\QUEST\\SAVE2.DAT"));
    EXPECT_EQ(GetCurrentDir(), HomeDirectory());
    EXPECT_EQ(GetTextAttr(), Attr(LightGrey, Black));
}

TEST_F(PickFileTest, ParentEntryLeadsUpAndIsAlwaysFirst) {
    dir.MakeFile("GAMES/ZZZ.DAT", "x");
    dir.MakeFile("AAA.DAT", "x");
    PushKey(KeyEnter); // ".." of GAMES
    EXPECT_FALSE(Pick(Home("\\GAMES\\")));
    std::string header = Home("\\");
    EXPECT_EQ(TextAt(X, Y - 2, static_cast<int>(header.size())), header);
    EXPECT_EQ(NameOnRow(0), "..");
    EXPECT_EQ(NameOnRow(1), "GAMES");
    EXPECT_EQ(SelectedRow(), 1) << "going up, the bar is on the directory just left";
}

// Up from a directory among many: the bar is on it; down into a directory,
// a listing starts on its first entry.
TEST_F(PickFileTest, GoingUpTheBarIsOnTheDirectoryLeft) {
    for (const char* name : {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "B1", "B2", "B3", "B4", "B5",
                             "B6", "B7", "B8", "B9", "C1"})
        dir.MakeFile(std::string(name) + "/X.DAT", "x");
    dir.MakeFile("B7/INNER/Y.DAT", "x");
    PushKey(KeyEnter); // ".." of INNER: the bar on INNER in B7
    PushScan(ScanHome);
    PushKey(KeyEnter); // ".." of B7
    EXPECT_FALSE(Pick(Home("\\B7\\INNER\\")));
    const std::string header = Home("\\");
    EXPECT_EQ(TextAt(X, Y - 2, static_cast<int>(header.size())), header);
    const int sel = SelectedRow();
    ASSERT_GE(sel, 0) << ScreenDump();
    EXPECT_EQ(NameOnRow(sel), "B7") << "out of sight of the first rows";

    HeadlessReset();
    PushScan(ScanDown); // INNER
    PushKey(KeyEnter);
    EXPECT_FALSE(Pick(Home("\\B7\\")));
    EXPECT_EQ(SelectedRow(), 0) << "down into a directory, the first entry";
    HeadlessReset();
    PushScan(ScanDown);
    PushKey(KeyEnter);
    PushKey(KeyEnter); // and up again
    EXPECT_FALSE(Pick(Home("\\B7\\")));
    EXPECT_EQ(NameOnRow(SelectedRow()), "INNER");
}

TEST_F(PickFileTest, EscReturnsNothingAndGoesHome) {
    dir.MakeFile("GAMES/SAVE1.DAT", "x");
    PushScan(ScanDown);
    PushKey(KeyEsc);
    std::string start = Home("\\GAMES\\SAVE1.DAT");
    ASSERT_TRUE(Pick(start));
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(GetCurrentDir(), HomeDirectory());
}

TEST_F(PickFileTest, SortKeysKeepTheSelectionCentred) {
    // Sizes and times run against the names, so each order reverses the list.
    for (int n = 10; n < 40; ++n) {
        std::string name = "F" + std::to_string(n) + ".DAT";
        dir.MakeFile(name, std::string(static_cast<size_t>(n), 'x'));
        dir.SetTime(name, 2000, 1, 1, 0, n);
    }
    struct Case {
        char key;
        const char* top;
    };
    const Case cases[] = {{'s', "f31.dat"}, {'T', "f31.dat"}, {'n', "f19.dat"}};
    for (const auto& c : cases) {
        SetUp();
        PushKey(static_cast<uint8_t>(c.key));
        EXPECT_FALSE(Pick(Home("\\F25.DAT")));
        EXPECT_EQ(NameOnRow(6), "f25.dat") << c.key;
        EXPECT_EQ(SelectedRow(), 6) << c.key;
        EXPECT_EQ(NameOnRow(0), c.top) << c.key;
    }
}

TEST_F(PickFileTest, EnteringADirectorySortsByNameAgain) {
    dir.MakeFile("SUB/B.DAT", "xx");
    dir.MakeFile("SUB/A.DAT", "x");
    dir.MakeFile("BIG.DAT", std::string(100, 'x'));
    PushKey('s');
    PushScan(ScanDown);
    PushKey(KeyEnter); // SUB
    EXPECT_FALSE(Pick(Home("\\")));
    EXPECT_EQ(NameOnRow(1), "a.dat");
    EXPECT_EQ(NameOnRow(2), "b.dat");
}

TEST_F(PickFileTest, DriveChange) {
    PushKey('c');
    EXPECT_FALSE(Pick(Home("\\")));
    EXPECT_EQ(TextAt(X, Y - 2, 30), "C   Type the new DRIVE letter ");
    EXPECT_EQ(TextAt(X + 4, Y - 1, 25), "or any other key to abort");
    EXPECT_EQ(AttrAt(X, Y - 2), Attr(White, Magenta));
    EXPECT_EQ(AttrAt(X + 4, Y - 2), Attr(Red, LightGrey));
    EXPECT_TRUE(IsCursorVisible());
    EXPECT_EQ(CursorColumn(), X);
    EXPECT_EQ(CursorRow(), Y - 2);

    for (char letter : {'q', 'C'}) { // no drive Q: the root of the home drive
        SetUp();
        PushKey('c');
        PushKey(static_cast<uint8_t>(letter));
        EXPECT_FALSE(Pick(Home("\\")));
        EXPECT_EQ(TextAt(X, Y - 2, 4), "C:\\ ") << letter;
        EXPECT_FALSE(IsCursorVisible());
    }

    SetUp();
    PushKey('C');
    PushKey(KeyEsc); // any other key keeps the directory
    EXPECT_FALSE(Pick(Home("\\")));
    std::string header = Home("\\");
    EXPECT_EQ(TextAt(X, Y - 2, static_cast<int>(header.size())), header);
}

TEST_F(PickFileTest, FileAtTheRootAndAStartWithoutADirectory) {
    // "SAVE1.DAT" has no directory: its first letter names the drive, which
    // does not exist, so the root of the home drive is listed.
    EXPECT_FALSE(Pick("SAVE1.DAT"));
    EXPECT_EQ(TextAt(X, Y - 2, 4), "C:\\ ");
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_NE(NameOnRow(0), "..");
}

TEST_F(PickFileTest, EveryEntryIsListedAndTheLastCanBeReached) {
    for (int n = 1000; n < 1300; ++n) {
        const std::string name = "F" + std::to_string(n) + ".DAT";
        dir.MakeFile(name, "x");
        dir.SetTime(name, 2001, 1, 1, 0, 0);
    }
    dir.SetTime("F1150.DAT", 2020, 6, 1, 12, 0); // the user's own save, among 300 older ones
    PushScan(ScanEnd);
    EXPECT_FALSE(Pick(Home("\\")));
    EXPECT_EQ(NameOnRow(Rows - 1), "f1299.dat");
    EXPECT_EQ(SelectedRow(), Rows - 1);

    SetUp();
    PushKey('t');
    PushScan(ScanHome);
    PushScan(ScanDown);
    EXPECT_FALSE(Pick(Home("\\")));
    EXPECT_EQ(NameOnRow(0), "..");
    EXPECT_EQ(NameOnRow(1), "f1150.dat") << "the newest file heads the files";
    EXPECT_EQ(NameOnRow(2), "f1000.dat") << "files of equal times keep their order";
    EXPECT_EQ(SelectedRow(), 1);
}

// Typing a letter or digit moves the bar to the next name that begins with
// it, round from the end to the start; C, N, S and T keep their meanings.
TEST_F(PickFileTest, ALetterMovesTheBarToTheNextNameBeginningWithIt) {
    for (const char* name : {"2nd.sav", "alpha.sav", "beta.sav", "bravo.sav", "charlie.sav", "nova.sav",
                             "save.dat", "tango.sav"})
        dir.MakeFile(name, "x");
    dir.MakeDir("BACKUP");
    // .. BACKUP 2nd alpha beta bravo charlie nova save tango
    struct Case {
        const char* keys;
        const char* selected;
    };
    const Case cases[] = {
        {"b", "BACKUP"},     {"bb", "beta.sav"},   {"bbB", "bravo.sav"},
        {"bbbb", "BACKUP"},  {"2", "2nd.sav"},     {"x", ".."},
        {"bz", "BACKUP"},    {"n", ".."},          {"bS", "BACKUP"},
        {"bT", "BACKUP"},
    };
    for (const auto& c : cases) {
        SetUp();
        PushText(c.keys);
        EXPECT_FALSE(Pick(Home("\\")));
        const int row = SelectedRow();
        ASSERT_GE(row, 0) << c.keys;
        EXPECT_EQ(NameOnRow(row), c.selected) << c.keys;
    }
    SetUp();
    PushText("bc");
    EXPECT_FALSE(Pick(Home("\\")));
    EXPECT_EQ(TextAt(X + 4, Y - 2, 25), "Type the new DRIVE letter") << "C still changes the drive";
}

// The bar only moves while the entry is in sight; one out of sight is
// brought to the middle.
TEST_F(PickFileTest, AnEntryFoundOutOfSightIsCentred) {
    for (int n = 10; n < 40; ++n)
        dir.MakeFile("A" + std::to_string(n) + ".DAT", "x");
    dir.MakeFile("M.DAT", "x");
    for (int n = 10; n < 30; ++n)
        dir.MakeFile("P" + std::to_string(n) + ".DAT", "x");
    dir.MakeFile("ZULU.DAT", "x");
    struct Case {
        const char* keys;
        const char* top;
        int row;
    };
    const Case cases[] = {
        {"a", "..", 1},
        {"m", "a34.dat", 6},          // out of sight: centred
        {"z", "p18.dat", Rows - 1},    // the last entry stands on the last row
        {"za", "..", 1},               // round to the first a
        {"mza", "..", 1},
        {"aaaa", "..", 4},            // in sight: the list stays
    };
    for (const auto& c : cases) {
        SetUp();
        PushText(c.keys);
        EXPECT_FALSE(Pick(Home("\\")));
        EXPECT_EQ(NameOnRow(0), c.top) << c.keys;
        EXPECT_EQ(SelectedRow(), c.row) << c.keys;
    }
}

// Two long names that begin alike get 8.3 names that look alike; the name
// row tells the user which is which.
TEST_F(PickFileTest, TheHighlightedEntrysFullNameIsShown) {
    dir.MakeFile("ultima5-b_skiff/SAVED.GAM", "x");
    dir.MakeFile("ultima5-c_skiff/SAVED.GAM", "x");
    std::set<std::string> shown;
    for (int down = 1; down <= 2; ++down) {
        SetUp();
        for (int i = 0; i < down; ++i) PushScan(ScanDown);
        EXPECT_FALSE(Pick(Home("\\")));
        EXPECT_EQ(NameOnRow(down).substr(0, 2), "UL");
        shown.insert(TextAt(NameRow.X, NameRow.Y, NameRow.Width));
        EXPECT_EQ(AttrAt(NameRow.X, NameRow.Y), Attr(LightGrey, Black));
        EXPECT_EQ(AttrAt(NameRow.X + 11, NameRow.Y), Attr(White, Black));
        EXPECT_EQ(TextAt(NameRow.X + NameRow.Width, NameRow.Y, 1), " ") << "nothing beyond the row";
    }
    const std::string pad(10, ' ');
    EXPECT_EQ(shown, (std::set<std::string>{"Full name: ultima5-b_skiff" + pad, "Full name: ultima5-c_skiff" + pad}));
}

TEST_F(PickFileTest, ALongFullNameIsShortenedAndControlBytesAreBlanks) {
    const struct {
        const char* host;
        std::string shown;
    } cases[] = {
        {"Ultima Underworld - The Stygian Abyss, save 1.sav", "Ultima Unde\xFA\xFA\xFA" " save 1.sav"},
        {"bell\a and\nnewline.sav", "bell  and newline.sav    "},
    };
    for (const auto& c : cases) {
        SetUp();
        const std::string file = dir.MakeFile(c.host, "x");
        PushScan(ScanDown);
        EXPECT_FALSE(Pick(Home("\\")));
        EXPECT_EQ(TextAt(NameRow.X, NameRow.Y, NameRow.Width), "Full name: " + c.shown) << c.host;
        unlink(file.c_str());
    }
}

namespace {
// The list and the full-name row as drawn: text and colours.
std::string ListAsDrawn() {
    std::string drawn = TextAt(NameRow.X, NameRow.Y, NameRow.Width);
    for (int r = 0; r < Rows; ++r)
        for (int x = X; x < X + 37; ++x) {
            drawn += TextAt(x, Y + r, 1);
            drawn += static_cast<char>(AttrAt(x, Y + r));
        }
    return drawn;
}
} // namespace

// The entries are looked at only as the keys reach them, and an empty file
// is then taken out: whatever the keys, the picker over a directory with
// empty files among the others shows what it shows over the others alone.
TEST_F(PickFileTest, EmptyFilesFoundLateAreLeftOutAsIfNeverListed) {
    dir.MakeDir("WITH");
    dir.MakeDir("WITHOUT");
    for (int n = 1000; n < 1200; ++n) {
        const std::string name = "F" + std::to_string(n) + ".DAT";
        const bool empty = n % 3 == 0 || (n > 1100 && n < 1140);
        dir.MakeFile("WITH/" + name, empty ? "" : std::string(size_t(n % 5 + 1), 'x'));
        if (!empty) dir.MakeFile("WITHOUT/" + name, std::string(size_t(n % 5 + 1), 'x'));
    }
    const struct {
        const char* What;
        const char* Start; // the file name in the start path
        std::vector<uint8_t> Scans;
        char Letter;
    } cases[] = {
        {"the first page", "", {}, 0},
        {"down page by page", "", {ScanPgDn, ScanPgDn, ScanPgDn, ScanDown}, 0},
        {"over the run of empty files", "", std::vector<uint8_t>(9, ScanPgDn), 0},
        {"to the end", "", {ScanEnd}, 0},
        {"to the end and back up", "", {ScanEnd, ScanPgUp, ScanUp, ScanPgUp}, 0},
        {"line by line", "", std::vector<uint8_t>(40, ScanDown), 0},
        {"a listed file far down preselected", "F1150.DAT", {ScanPgUp, ScanUp}, 0},
        {"an empty file named by the start path", "F1002.DAT", {}, 0},
        {"by size", "", {}, 's'},
        {"a jump to a name", "", {ScanPgDn}, '1'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::string shown[2];
        for (int without = 0; without < 2; ++without) {
            SetUp();
            for (uint8_t scan : c.Scans) PushScan(scan);
            if (c.Letter) PushKey(static_cast<uint8_t>(c.Letter));
            EXPECT_FALSE(Pick(Home(without ? "\\WITHOUT\\" : "\\WITH\\") + c.Start));
            shown[without] = ListAsDrawn();
        }
        EXPECT_EQ(shown[0], shown[1]);
    }
}
