// DOS paths over host paths: aliases both ways, relative paths and the root,
// special files, paths too long, and changing directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <map>

#include "fs/DosNames.h"
#include "fs/FileSystem.h"
#include "support/ScratchDir.h"

namespace {
// Each test gets a new scratch directory; SetUp finds its DOS path, and a failed ASSERT there
// stops the test before its body runs.
class DosPathsTest : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string dosDir; // the scratch directory as a DOS path

    void SetUp() override { ASSERT_EQ(HostToDosPath(dir.Path(), dosDir), DosOk); }

    // Checks the error of DosToHostPath against the expected one and returns the host path it
    // gave.
    std::string HostOf(const std::string& dosPath, int expectedError = DosOk) {
        std::string host;
        EXPECT_EQ(DosToHostPath(dosPath, host), expectedError) << dosPath;
        return host;
    }
    // The host's own current directory, to check what TryChangeDir did to it.
    std::string Cwd() { return std::filesystem::current_path().string(); }
};
} // namespace

TEST_F(DosPathsTest, AliasedPathsResolveCaseInsensitivelyBothWays) {
    std::string file = dir.MakeFile("My Saved Games/game one.sav");
    dir.MakeFile("My Saved Games/game two.sav");
    const std::string folder = AliasAtLevel("My Saved Games", 1);
    std::string dos;
    ASSERT_EQ(HostToDosPath(file, dos), DosOk);
    // Every component of the path is shown by its level 1 alias, since no sibling shares one.
    EXPECT_EQ(dos, dosDir + "\\" + folder + "\\" + AliasAtLevel("game one.sav", 1));
    EXPECT_EQ(HostOf(dos), file);
    std::string lower = dos;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(HostOf(lower), file);
    std::string two = AliasAtLevel("game two.sav", 1);
    EXPECT_EQ(HostOf(dosDir + "\\" + folder + "\\" + two), dir / "My Saved Games/game two.sav");
    // Forward slashes and doubled separators are taken as single separators.
    EXPECT_EQ(HostOf(dosDir + "/" + folder + "\\\\" + two), dir / "My Saved Games/game two.sav")
        << "slashes and doubled separators";
    // A missing last component is ErrFileNotFound; a missing directory before it is
    // ErrPathNotFound.
    EXPECT_EQ(HostToDosPath(dir / "My Saved Games/missing", dos), ErrFileNotFound);
    EXPECT_EQ(HostToDosPath(dir / "missing/game one.sav", dos), ErrPathNotFound);
}

// A game keeps its saved game file as a DOS path. A backup folder made beside
// the save's folder used to take the alias the stored path held, and the game
// then opened the backup.
TEST_F(DosPathsTest, AStoredAliasKeepsNamingItsFolderWhenSiblingsComeAndGo) {
    std::string save = dir.MakeFile("ultima5-b_skiff/SAVED.GAM", "skiff");
    std::string stored;
    // The DOS path is recorded before the sibling folder exists.
    ASSERT_EQ(HostToDosPath(save, stored), DosOk);
    // The backup folder's name sorts before the save's folder name.
    dir.MakeFile("ultima5-a_backup/SAVED.GAM", "backup");
    EXPECT_EQ(HostOf(stored), save);
    std::string now;
    ASSERT_EQ(HostToDosPath(save, now), DosOk);
    EXPECT_EQ(now, stored) << "and it is still shown by that name";
    // Removing the sibling again must also leave the stored path's meaning unchanged.
    std::filesystem::remove_all(dir / "ultima5-a_backup");
    EXPECT_EQ(HostOf(stored), save);
}

TEST_F(DosPathsTest, AnAliasThatNamesNoEntryOrTwoIsRefused) {
    // Two folders whose level 1 aliases are the same, found by trying.
    std::map<std::string, std::string> byAlias;
    std::string first, second;
    // The comma operator sets both names at once; the loop ends as soon as second is set.
    for (int i = 0; second.empty(); ++i) {
        std::string name = "backup folder " + std::to_string(i);
        auto [it, fresh] = byAlias.emplace(AliasAtLevel(name, 1), name);
        if (!fresh) first = it->second, second = name;
    }
    std::string save = dir.MakeFile(first + "/SAVED.GAM");
    std::string stored;
    ASSERT_EQ(HostToDosPath(save, stored), DosOk);
    // While it has no rival, the folder is shown by its level 1 alias.
    ASSERT_EQ(stored, dosDir + "\\" + AliasAtLevel(first, 1) + "\\SAVED.GAM");
    dir.MakeFile(second + "/SAVED.GAM");
    // With the second folder present, the stored alias names two folders, so both opening and
    // changing directory refuse it.
    HostOf(stored, ErrAliasUnresolved);
    EXPECT_EQ(TryChangeDir(dosDir + "\\" + AliasAtLevel(first, 1)), ErrAliasUnresolved);
    std::string now;
    ASSERT_EQ(HostToDosPath(save, now), DosOk);
    // A fresh conversion gives the folder an alias that is its own alone.
    EXPECT_EQ(HostOf(now), save) << "shown now under an alias of its own";

    std::filesystem::remove_all(dir / first);
    std::filesystem::remove_all(dir / second);
    // With both folders gone, the stored alias names nothing, and it is still refused rather than
    // read as a new plain name.
    HostOf(stored, ErrAliasUnresolved);
    HostOf(dosDir + "\\NEWFIL~1.TXT", ErrAliasUnresolved);
    // A new file takes its DOS name in upper case on the host.
    EXPECT_EQ(HostOf(dosDir + "\\NEWFILE.TXT"), dir / "NEWFILE.TXT") << "a plain new name is fine";
}

TEST_F(DosPathsTest, RelativePathsDotsAndTheRoot) {
    std::string sub = dir.MakeDir("sub");
    // Changes the host's current directory directly; GetCurrentDir must follow it.
    ASSERT_EQ(chdir(sub.c_str()), 0);
    EXPECT_EQ(GetCurrentDir(), dosDir + "\\SUB");
    // A lower-case name of a new file maps to an upper-case host name.
    EXPECT_EQ(HostOf("file.txt"), sub + "/FILE.TXT");
    // A drive letter with no separator after it means the current directory, not the root.
    EXPECT_EQ(HostOf("c:file.txt"), sub + "/FILE.TXT") << "C: alone is the current directory";
    EXPECT_EQ(HostOf("C:"), sub);
    EXPECT_EQ(HostOf("."), sub);
    EXPECT_EQ(HostOf(".."), dir.Path());
    EXPECT_EQ(HostOf("..\\SUB\\.\\x.txt"), sub + "/X.TXT");
    EXPECT_EQ(HostOf("\\"), "/");
    // ".." at the root stays at the root, and TMP finds the host's lower-case /tmp.
    EXPECT_EQ(HostOf("C:\\..\\..\\TMP"), "/tmp") << ".. at the root stays at the root";
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(GetCurrentDir(), "C:\\");
}

TEST_F(DosPathsTest, SpecialFilesAreNeverResolvedForOpening) {
    // A FIFO and a dangling link, neither of which can be opened as a plain file.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/nonexistent/target", (dir / "dangling").c_str()), 0);
    HostOf(dosDir + "\\PIPE", ErrAccessDenied);
    HostOf(dosDir + "\\DANGLING", ErrAccessDenied);
}

TEST_F(DosPathsTest, ADirectoryWhoseDosPathIsTooLongCannotBeEntered) {
    // Components of 8 characters until the DOS path passes 67 characters.
    std::string relative, dos = dosDir;
    // Each step adds nine characters ("\\DIRECTRY"). The loop stops when one more step would pass
    // MaxDosPath, so dos fits and dos plus "\\TOODEEP1" does not.
    while (dos.size() + 9 <= static_cast<size_t>(MaxDosPath)) {
        relative += "DIRECTRY/";
        dos += "\\DIRECTRY";
    }
    std::string deepest = dir.MakeDir(relative + "TOODEEP1");
    dir.MakeFile(relative + "file.txt");
    EXPECT_EQ(TryChangeDir(dos), DosOk);
    EXPECT_EQ(GetCurrentDir(), dos);
    // Names inside the deepest directory that fits still resolve.
    EXPECT_EQ(HostOf(dos + "\\FILE.TXT"), dir / (relative + "file.txt"));
    EXPECT_EQ(HostOf(dos + "\\TOODEEP1"), deepest) << "a name in a directory that fits";
    // Entering TOODEEP1, whether by a full path or a relative one, or making a file inside it,
    // would need a DOS path longer than MaxDosPath.
    EXPECT_EQ(TryChangeDir(dos + "\\TOODEEP1"), ErrPathNotFound);
    EXPECT_EQ(TryChangeDir("TOODEEP1"), ErrPathNotFound);
    HostOf(dos + "\\TOODEEP1\\NEW.DAT", ErrPathNotFound);
    // Each refusal leaves the current directory where it was.
    EXPECT_EQ(GetCurrentDir(), dos);
}

TEST_F(DosPathsTest, ChangingDirectory) {
    std::string games = dir.MakeDir("games");
    dir.MakeFile("games/save1.dat");
    EXPECT_EQ(TryChangeDir(dosDir + "\\GAMES"), DosOk);
    EXPECT_EQ(Cwd(), games);
    // "C:" alone is the current directory, so nothing changes.
    EXPECT_EQ(TryChangeDir("C:"), DosOk);
    EXPECT_EQ(Cwd(), games);
    // Any drive but C is refused, in either case.
    EXPECT_EQ(TryChangeDir("Q:\\"), ErrInvalidDrive);
    EXPECT_EQ(TryChangeDir("q:"), ErrInvalidDrive);
    EXPECT_EQ(TryChangeDir("MISSING"), ErrPathNotFound);
    EXPECT_EQ(TryChangeDir("SAVE1.DAT"), ErrPathNotFound) << "a file is not a directory";
    // An empty path is refused, not taken as the current directory.
    EXPECT_EQ(TryChangeDir(""), ErrPathNotFound);
    EXPECT_EQ(Cwd(), games) << "failures leave the current directory";
    EXPECT_EQ(TryChangeDir(".."), DosOk);
    EXPECT_EQ(Cwd(), dir.Path());
    EXPECT_EQ(TryChangeDir("c:\\"), DosOk);
    // The DOS root is the host's root.
    EXPECT_EQ(Cwd(), "/");
}

TEST(DosPaths, SplitPathTakesTheClassicParts) {
    struct Case {
        const char* Path;
        const char* Dir;
        const char* Name;
        const char* Ext;
    };
    // The directory keeps its trailing separator; the extension starts at the last dot of the last
    // component and keeps at most four characters with the dot ("EFGH" gives ".EFG"); the name
    // keeps at most eight.
    const Case cases[] = {
        {"C:\\GAMES\\SAVE1.DAT", "C:\\GAMES\\", "SAVE1", ".DAT"},
        {"C:\\GAMES\\", "C:\\GAMES\\", "", ""},
        {"C:SAVE1.DAT", "C:", "SAVE1", ".DAT"},
        {"SAVE1", "", "SAVE1", ""},
        {"C:\\A.B\\C.D.EFGH", "C:\\A.B\\", "C.D", ".EFG"},
        {"C:\\X\\LONGERTHAN8.TXT", "C:\\X\\", "LONGERTH", ".TXT"},
    };
    for (const auto& c : cases) {
        std::string dir, name, ext;
        SplitPath(c.Path, dir, name, ext);
        EXPECT_EQ(dir, c.Dir) << c.Path;
        EXPECT_EQ(name, c.Name) << c.Path;
        EXPECT_EQ(ext, c.Ext) << c.Path;
    }
    std::string longDir = "C:\\" + std::string(70, 'D') + "\\";
    std::string dir, name, ext;
    SplitPath(longDir + "F.X", dir, name, ext);
    // A directory part longer than MaxDosPath is cut to that many characters.
    EXPECT_EQ(dir, longDir.substr(0, MaxDosPath));
}
