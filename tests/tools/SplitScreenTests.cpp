// The split screen: the second file proposed and picked, the smaller size
// reached, the saved game file refused, and no file left open.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fs/DosNames.h"
#include "fs/FileSystem.h"
#include "module/ModuleScreen.h"
#include "support/ToolsTest.h"

namespace {
// The picker of the split screen: 5 rows from column 43, row 21.
constexpr int ListX = 43, ListY = 21, ListRows = 5;

std::string NameOnListRow(int r) {
    std::string s = TextAt(ListX, ListY + r, 12);
    return s.substr(0, s.find_last_not_of(' ') + 1);
}
// The name on the list row drawn in white, the selection; "" when none is.
std::string SelectedName() {
    for (int r = 0; r < ListRows; ++r)
        if (AttrAt(ListX, ListY + r) == Attr(White, Brown)) return NameOnListRow(r);
    return "";
}

int OpenDescriptors() {
    int count = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++count;
        closedir(d);
    }
    return count;
}
} // namespace

// The saved game SAVE.DAT lives in GAMES below the start-up directory, so a
// search in the wrong directory shows.
class SplitScreenTest : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        RecordHomeDirectory();
        ASSERT_EQ(mkdir("GAMES", 0755), 0);
        game->Game.SaveDirectory.Set(GamesDir());
    }
    static std::string GamesDir() { return HomeDirectory() + "\\GAMES"; }
    static std::string InGames(std::string_view name) { return GamesDir() + "\\" + std::string(name); }

    // A host file changed on 1 June of the year.
    static void PutFile(const std::string& path, size_t size, int year, uint8_t fill = 0x11) {
        WriteHostFile(path, std::string(size, static_cast<char>(fill)));
        timespec times[2];
        times[0].tv_sec = times[1].tv_sec = LocalSeconds(year, 6, 1, 12, 0, 0);
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    // The saved game file, opened as the module screen does.
    void PutSave(size_t size, int year = 2024) {
        PutFile("GAMES/SAVE.DAT", size, year);
        OpenSaveFile();
    }
    // The split screen as a user reaches it: S, then Enter in the picker on
    // the file it offers.
    static void SplitOnOffer() { Push({{'s', 0}, {KeyEnter, 0}}); }
};

TEST_F(SplitScreenTest, TheProposalIsTheNewestOtherFileOfTheSavesSize) {
    const struct {
        const char* what;
        std::vector<std::tuple<const char*, size_t, int>> files; // in GAMES: name, size, year
        const char* proposed;                                    // "" for none
    } cases[] = {
        {"the later of two older copies", {{"OLD1.DAT", 100, 2020}, {"OLD2.DAT", 100, 2022}}, "OLD2.DAT"},
        {"the later one listed first", {{"OLD1.DAT", 100, 2022}, {"OLD2.DAT", 100, 2020}}, "OLD1.DAT"},
        {"another size is never proposed", {{"A.DAT", 100, 2001}, {"BIG.DAT", 101, 2030}, {"SMALL.DAT", 99, 2030}},
         "A.DAT"},
        {"the saved game itself, though newest, is not proposed", {}, ""},
        {"a file dated from 2044 on is the newer", {{"A.DAT", 100, 2043}, {"B.DAT", 100, 2050}}, "B.DAT"},
        {"lower-case names come back in upper case", {{"copy.dat", 100, 2020}}, "COPY.DAT"},
    };
    for (const auto& c : cases) {
        SetUpToolsAgain();
        PutSave(100, 2025);
        PutFile("SAME.DAT", 100, 2030); // beside the start-up directory, not the save's
        for (const auto& [name, size, year] : c.files) PutFile("GAMES/" + std::string(name), size, year);
        GuessSecondFile(*game);
        EXPECT_EQ(game->SecondFileName, *c.proposed ? InGames(c.proposed) : "") << c.what;
    }
}

TEST_F(SplitScreenTest, SplitShowsItsHelpAndThePickerOnTheProposal) {
    PutSave(100);
    PutFile("GAMES/OLD.DAT", 100, 2020);
    PutFile("GAMES/OTHER.DAT", 50, 2023);
    PushKey('S');
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(1, 19, "\xC9\xCD\xCD\xCD\xCD\xCD\xB5 Split Screen Help Window \xC6"));
    EXPECT_TRUE(Shows(42, 19, "\xBB"));
    EXPECT_TRUE(Shows(6, 21, "Choose the file for the second"));
    EXPECT_TRUE(Shows(8, 22, "half of the SPLIT SCREEN."));
    EXPECT_TRUE(Shows(10, 23, "\x18\x19 PgUp PgDn HOME END"));
    EXPECT_EQ(AttrAt(10, 23), Attr(Cyan, Black));
    EXPECT_TRUE(Shows(4, 24, "<ENTER> to choose. <ESC> to abort."));
    EXPECT_EQ(AttrAt(10, 24), Attr(Cyan, Black));
    EXPECT_EQ(AttrAt(11, 24), Attr(LightGrey, Black));
    EXPECT_EQ(AttrAt(23, 24), Attr(Cyan, Black));
    EXPECT_EQ(AttrAt(28, 24), Attr(LightGrey, Black));
    EXPECT_TRUE(Shows(ListX, ListY - 2, GamesDir() + "\\"));
    EXPECT_EQ(SelectedName(), "old.dat");
    EXPECT_TRUE(Shows(3, 20, "Full name: OLD.DAT" + std::string(20, ' ')))
        << "the highlighted file's own name, on the free row under the title";
    EXPECT_EQ(AttrAt(14, 20), Attr(White, Black));

    SplitOnOffer();
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(game->SplitScreen);
    EXPECT_EQ(game->SecondFileName, InGames("OLD.DAT"));
    EXPECT_EQ(tools->View.RowsShown, SplitRowsShown);
    EXPECT_TRUE(Shows(1, 10, " " + InGames("OLD.DAT")));
    EXPECT_TRUE(Shows(1, 18, "      84\xCD\x10"));
    EXPECT_TRUE(Shows(3, 24, "U)nsplit screen."));
    EXPECT_TRUE(Shows(46, 24, "C)ompare files."));
    EXPECT_EQ(GetCurrentDir(), HomeDirectory()) << "the picker goes back to the start-up directory";
}

// A copy kept under a long name is offered under its alias; the name row
// says which file that is.
TEST_F(SplitScreenTest, AProposalUnderAnAliasShowsItsFullName) {
    PutSave(100);
    PutFile("GAMES/before the dragon.dat", 100, 2020);
    PushKey('S');
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_EQ(SelectedName().substr(0, 2), "be");
    EXPECT_TRUE(Shows(3, 20, "Full name: before the dragon.dat")) << ScreenDump();
    SplitOnOffer();
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(game->SplitScreen);
    EXPECT_EQ(game->SecondFileName, InGames(AliasAtLevel("before the dragon.dat", 1)));
}

// The smaller size holds while split: FILESIZE=, End and the rows shown;
// Unsplit brings the saved game's full size back.
TEST_F(SplitScreenTest, WhileSplitOnlyTheSmallerSizeCanBeReached) {
    const struct {
        const char* what;
        size_t secondSize;
    } cases[] = {{"a shorter second file", 60}, {"a longer second file", 150}};
    for (const auto& c : cases) {
        SetUpToolsAgain();
        PutSave(100);
        PutFile("GAMES/SECOND.DAT", c.secondSize, 2020, 0x22);
        game->SecondFileName = InGames("SECOND.DAT"); // the last choice is offered
        SplitOnOffer();
        PushScan(ScanEnd);
        ASSERT_TRUE(ToolsStillRunning()) << c.what;
        const int32_t smaller = static_cast<int32_t>(std::min<size_t>(100, c.secondSize));
        EXPECT_EQ(game->SaveFileSize, smaller) << c.what;
        EXPECT_TRUE(Shows(52, 1, "FILESIZE=" + std::to_string(smaller) + " ")) << c.what;
        EXPECT_EQ(tools->View.CursorOffset, smaller - 1) << c.what;
        const int lastRow = (tools->View.CursorOffset - tools->View.ViewTop) / 12;
        EXPECT_TRUE(Shows(13 + 4 * 11, SplitRowsShown + 3 + lastRow, " 34"))
            << c.what << ": the second file's last byte\n" << ScreenDump();

        Push({{'u', 0}, Scan(ScanEnd)});
        ASSERT_TRUE(ToolsStillRunning()) << c.what;
        EXPECT_FALSE(game->SplitScreen) << c.what;
        EXPECT_EQ(game->SecondFile.Handle, -1) << c.what;
        EXPECT_EQ(tools->View.RowsShown, MaxRowsShown) << c.what;
        EXPECT_EQ(game->SaveFileSize, 100) << c.what;
        EXPECT_EQ(tools->View.CursorOffset, 99) << c.what;
        EXPECT_TRUE(Shows(52, 1, "FILESIZE=100 ")) << c.what;
        EXPECT_TRUE(Shows(3, 24, "S)plit screen.  View 2 files.")) << c.what;
        EXPECT_TRUE(Shows(1, 10, "      96\xCD\x10")) << c.what << ": primary rows again";
    }
}

// After Esc the name offered stays, and the next Split offers it again even
// when a newer copy has appeared since.
TEST_F(SplitScreenTest, EscInThePickerLeavesTheScreenUnsplitAndTheOfferKept) {
    PutSave(100);
    PutFile("GAMES/OLD.DAT", 100, 2020);
    Push({{'S', 0}, {KeyEsc, 0}});
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_FALSE(game->SplitScreen);
    EXPECT_EQ(game->SecondFile.Handle, -1);
    EXPECT_EQ(game->SecondFileName, InGames("OLD.DAT"));
    EXPECT_TRUE(Shows(29, 19, "\xB5 Tools Help Window \xC6"));
    EXPECT_TRUE(Shows(3, 24, "S)plit screen.  View 2 files."));
    EXPECT_EQ(tools->View.RowsShown, MaxRowsShown);

    PutFile("GAMES/NEW.DAT", 100, 2021);
    PushKey('S');
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_EQ(SelectedName(), "old.dat");

    // With nothing to propose the picker lists the save's directory, and
    // that is what the next Split offers.
    SetUpToolsAgain();
    PutSave(100);
    Push({{'S', 0}, {KeyEsc, 0}});
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_EQ(game->SecondFileName, GamesDir() + "\\");
    EXPECT_FALSE(game->SplitScreen);
}

// The saved game file is refused by its path text, and also under another
// name that reaches the same file.
TEST_F(SplitScreenTest, TheSavedGameFileItselfIsRefused) {
    const struct {
        const char* what;
        std::string chosen;
    } cases[] = {
        {"the same path", "SAVE.DAT"},
        {"a hard link", "HARD.DAT"},
    };
    for (const auto& c : cases) {
        SetUpToolsAgain();
        PutSave(100);
        ASSERT_EQ(link("GAMES/SAVE.DAT", "GAMES/HARD.DAT"), 0);
        game->SecondFileName = InGames(c.chosen);
        SplitOnOffer();
        ASSERT_TRUE(ToolsStillRunning()) << c.what;
        EXPECT_TRUE(Shows(20, 21, "Second file may not be the same file as the")) << c.what;
        EXPECT_TRUE(Shows(23, 22, "primary file.  Operation aborted.")) << c.what;
        EXPECT_FALSE(game->SplitScreen) << c.what;
        EXPECT_EQ(game->SecondFile.Handle, -1) << c.what;

        SplitOnOffer();
        PushKey(KeyEsc); // closes the message, not the tools screen
        ASSERT_TRUE(ToolsStillRunning()) << c.what;
        EXPECT_TRUE(Shows(29, 19, "\xB5 Tools Help Window \xC6")) << c.what;
        EXPECT_FALSE(game->SplitScreen) << c.what;
        EXPECT_EQ(tools->View.RowsShown, MaxRowsShown) << c.what;
        EXPECT_EQ(game->SaveFileSize, 100) << c.what;
    }
}

// A backup kept read-only is only ever read, so it can be the second file.
TEST_F(SplitScreenTest, AReadOnlySecondFileSplits) {
    PutSave(100);
    PutFile("GAMES/BACKUP.DAT", 100, 2020);
    ASSERT_EQ(chmod("GAMES/BACKUP.DAT", 0444), 0);
    SplitOnOffer();
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(game->SplitScreen);
    EXPECT_TRUE(Shows(1, 10, " " + InGames("BACKUP.DAT")));
}

TEST_F(SplitScreenTest, SplittingAgainAndAgainKeepsNoFileOpen) {
    PutSave(100);
    PutFile("GAMES/OLD.DAT", 100, 2020);
    const int before = OpenDescriptors();
    for (int i = 0; i < 40; ++i) {
        SplitOnOffer();
        PushKey('U');
    }
    SplitOnOffer();
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(game->SplitScreen);
    const int watch = game->Watch.Fd >= 0 ? 1 : 0; // the kernel's watch of the files, one for the visit
    EXPECT_EQ(OpenDescriptors(), before + watch + 1) << "only the second file of the last split";
    PushKey('U');
    ASSERT_TRUE(RunTools());
    EXPECT_EQ(OpenDescriptors(), before + watch);
}

// The split stays on when the tools are left for the module screen and is
// shown again on the next visit; leaving the module screen ends it.
TEST_F(SplitScreenTest, TheSplitLastsUntilTheModuleScreenIsLeft) {
    PutFile("GAMES/SAVE.DAT", 100, 2024);
    PutFile("GAMES/OLD.DAT", 80, 2020);
    game->SecondFileName = InGames("OLD.DAT");
    Push({{'t', 0}, {'s', 0}, {KeyEnter, 0}, {KeyEsc, 0}, {'t', 0}});
    ASSERT_FALSE(RunScreen([&] { ModuleScreen(*game, cluster); }));
    EXPECT_TRUE(game->SplitScreen);
    EXPECT_TRUE(Shows(1, 10, " " + InGames("OLD.DAT")));
    EXPECT_TRUE(Shows(52, 1, "FILESIZE=80 "));
    EXPECT_GE(game->SecondFile.Handle, 0);

    SetUpToolsAgain();
    PutFile("GAMES/SAVE.DAT", 100, 2024);
    PutFile("GAMES/OLD.DAT", 80, 2020);
    game->SecondFileName = InGames("OLD.DAT");
    const int before = OpenDescriptors();
    Push({{'t', 0}, {'s', 0}, {KeyEnter, 0}, {KeyEsc, 0}, {'t', 0}, {KeyEsc, 0}, {KeyEsc, 0}});
    ASSERT_TRUE(RunScreen([&] { ModuleScreen(*game, cluster); }));
    EXPECT_FALSE(game->SplitScreen);
    EXPECT_EQ(game->SecondFile.Handle, -1);
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(game->SecondFileName, InGames("OLD.DAT")) << "offered again while the game stays chosen";
}

// Between two visits the second file may change or go: its new size is
// taken, and a file that cannot be opened any more unsplits the screen with
// a message instead of stopping the program.
TEST_F(SplitScreenTest, ASecondFileChangedBetweenVisits) {
    PutSave(100);
    PutFile("GAMES/OLD.DAT", 100, 2020);
    SplitOnOffer();
    ASSERT_TRUE(RunTools());
    EXPECT_TRUE(game->SplitScreen);

    PutFile("GAMES/OLD.DAT", 70, 2021);
    tools->View.CursorOffset = 90;
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(game->SaveFileSize, 70);
    EXPECT_TRUE(Shows(52, 1, "FILESIZE=70 "));
    EXPECT_EQ(tools->View.CursorOffset, 0) << "an offset past the new end is not kept";

    ASSERT_EQ(unlink("GAMES/OLD.DAT"), 0);
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(20, 21, "Second file cannot be opened for reading."));
    EXPECT_TRUE(Shows(28, 22, "The screen is not split."));
    EXPECT_FALSE(game->SplitScreen);
    EXPECT_EQ(game->SecondFile.Handle, -1);
    EXPECT_EQ(game->SaveFileSize, 100);
    EXPECT_TRUE(Shows(52, 1, "FILESIZE=100 ")) << "the single view stands behind the message";
    PushKey(KeyEnter);
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(3, 24, "S)plit screen.  View 2 files."));
    EXPECT_EQ(tools->View.RowsShown, MaxRowsShown);
}
