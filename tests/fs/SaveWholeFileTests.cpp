// Whole-file saves: the old contents or the new, never a part, with the
// mode, owner and links of the file kept.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "fs/FileSystem.h"
#include "support/FileTest.h"

using ::testing::ExitedWithCode;

namespace {
// Adds nothing to FileTest; the DeathTest alias gives the death tests a suite name of their own,
// which gtest runs before the other suites.
class SaveWholeFileTest : public FileTest {};
using SaveWholeFileDeathTest = SaveWholeFileTest;

// Takes no error result, so in a death test a failed save shows as the program ending with a
// run-time error and that error's number as exit code.
void Save(const char* dosName, const std::string& bytes) {
    SaveWholeFile(dosName, bytes.data(), bytes.size());
}

// Uses stat, not lstat, so a link reports the file it leads to. A failed stat records a test
// failure and returns the zeroed struct.
struct stat StatOf(const char* path) {
    struct stat st {};
    EXPECT_EQ(stat(path, &st), 0) << path;
    return st;
}

// Every byte value, so that nothing is translated on the way.
std::string AllByteValues() {
    std::string s;
    for (int i = 0; i < 256; ++i)
        s.push_back(static_cast<char>(i));
    return s;
}
} // namespace

TEST_F(SaveWholeFileTest, ANewFileHoldsExactlyTheDataWithTheUsualMode) {
    // With umask 027 a file made with 0666 gets 0666 & ~027 = 0640. The mask is restored straight
    // after, so later tests keep the process's own.
    mode_t old = umask(027);
    Save("GAMEDAT.TSL", AllByteValues());
    umask(old);
    EXPECT_EQ(ReadHostFile("GAMEDAT.TSL"), AllByteValues());
    EXPECT_EQ(StatOf("GAMEDAT.TSL").st_mode & 07777, 0640u) << "0666 less the umask";
    EXPECT_EQ(HostDirNames(), std::vector<std::string>{"GAMEDAT.TSL"})
        << "no temporary file is left";
}

TEST_F(SaveWholeFileTest, ReplacingKeepsTheModeAndLeavesOnlyTheNewBytes) {
    struct Case {
        size_t oldSize, newSize;
        mode_t mode;
    };
    // Shrinking shows no old tail is left, growing shows the file is not cut at the old size, and
    // 26 to 0 empties it. Each case has its own mode, so a default mode cannot pass the check on
    // the mode.
    for (Case c : {Case{1000, 125, 0600}, Case{125, 1000, 0664}, Case{26, 0, 0640}}) {
        // The old size is different in each case, so it is enough to tell the cases apart.
        SCOPED_TRACE(c.oldSize);
        WriteHostFile("GAME.MDL", std::string(c.oldSize, 'o'), c.mode);
        const std::string bytes(c.newSize, 'n');
        Save("GAME.MDL", bytes);
        EXPECT_EQ(ReadHostFile("GAME.MDL"), bytes);
        EXPECT_EQ(StatOf("GAME.MDL").st_mode & 07777, c.mode);
        EXPECT_EQ(HostDirNames(), std::vector<std::string>{"GAME.MDL"});
    }
}

TEST_F(SaveWholeFileTest, ALinkKeepsPointingAtTheReplacedFile) {
    ASSERT_EQ(mkdir("real", 0755), 0);
    WriteHostFile("real/games.bin", "old list", 0600);
    // The link's target is relative and resolves from the scratch directory, where the link lives.
    ASSERT_EQ(symlink("real/games.bin", "GAMEDAT.TSL"), 0);
    Save("GAMEDAT.TSL", "new list");
    struct stat link;
    ASSERT_EQ(lstat("GAMEDAT.TSL", &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(ReadHostFile("real/games.bin"), "new list");
    EXPECT_EQ(StatOf("real/games.bin").st_mode & 07777, 0600u);
    // A temporary file made beside the real file would show here; the scratch directory itself
    // must still hold the link.
    EXPECT_EQ(HostDirNames("real"), std::vector<std::string>{"games.bin"});
    EXPECT_EQ(HostDirNames(), (std::vector<std::string>{"GAMEDAT.TSL", "real"}));
}

TEST_F(SaveWholeFileTest, ReplacingKeepsTheOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another owner";
    WriteHostFile("GAMEDAT.TSL", "old", 0666);
    // As root, chown accepts any numeric ids, whether or not an account has them.
    ASSERT_EQ(chown("GAMEDAT.TSL", 12345, 23456), 0);
    Save("GAMEDAT.TSL", "new");
    struct stat st = StatOf("GAMEDAT.TSL");
    EXPECT_EQ(st.st_uid, 12345u);
    EXPECT_EQ(st.st_gid, 23456u);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(ReadHostFile("GAMEDAT.TSL"), "new");
}

TEST_F(SaveWholeFileDeathTest, AReadOnlyTargetIsRefusedAndUntouched) {
    WriteHostFile("GAMEDAT.TSL", "old list", 0444);
    // The ^ and $ anchors make the message the whole of what the child writes; exit code 5 matches
    // the "005" in it.
    EXPECT_EXIT(Save("GAMEDAT.TSL", "new list"), ExitedWithCode(5),
                "^Runtime error 005: File access denied \\(GAMEDAT\\.TSL\\)\n$");
    EXPECT_EQ(ReadHostFile("GAMEDAT.TSL"), "old list");
    EXPECT_EQ(HostDirNames(), std::vector<std::string>{"GAMEDAT.TSL"});
}

TEST_F(SaveWholeFileDeathTest, AMissingDirectoryIsPathNotFound) {
    // The DOS name separates with a backslash; in the pattern it is written \\\\, one literal
    // backslash once both C++ and the regex unescape it.
    EXPECT_EXIT(Save("NODIR\\GAME.MDL", "x"), ExitedWithCode(3),
                "^Runtime error 003: Path not found \\(NODIR\\\\GAME\\.MDL\\)\n$");
}

// The file size limit makes the kernel refuse the write part way, as a full
// disk would.
void SaveOverTheSizeLimit(const char* dosName, size_t size) {
    // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the
    // process. EXPECT_EXIT runs this in a child, so the limit never reaches the other tests.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    // 10000 bytes pass the 4096-byte soft limit, so the write is cut part way. The old 300 bytes
    // stay under the limit.
    Save(dosName, std::string(size, 'n'));
}

TEST_F(SaveWholeFileDeathTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const std::string old(300, 'o');
    WriteHostFile("GAMEDAT.TSL", old);
    EXPECT_EXIT(SaveOverTheSizeLimit("GAMEDAT.TSL", 10000), ExitedWithCode(101),
                "^Runtime error 101: Disk write error \\(GAMEDAT\\.TSL\\)\n$");
    EXPECT_EQ(ReadHostFile("GAMEDAT.TSL"), old);
    EXPECT_EQ(HostDirNames(), std::vector<std::string>{"GAMEDAT.TSL"});
}

// Writing into the old file where no new file can replace it could be cut off
// half way, leaving neither list: such a save is refused and changes nothing.
// The kernel refuses nothing to root, so the saving runs as an ordinary user
// in a child process.
TEST_F(SaveWholeFileTest, ADirectoryThatRefusesNewFilesRefusesTheSave) {
    ASSERT_EQ(mkdir("LOCKED", 0755), 0);
    const std::string old(500, 'o');
    WriteHostFile("LOCKED/GAMEDAT.TSL", old, 0644);
    ASSERT_EQ(chown("LOCKED/GAMEDAT.TSL", OrdinaryUid(), OrdinaryGid()), 0);
    // Mode 0555 stops an ordinary user from adding names to LOCKED, while the file itself is that
    // user's and writable.
    ASSERT_EQ(chmod("LOCKED", 0555), 0);
    int status = RunAsOrdinaryUser([] {
        int probe = open("LOCKED/PROBE", O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (probe >= 0) return 3; // the directory does not refuse: the test would prove nothing
        SetRunErrorCleanup(nullptr);
        Save("LOCKED\\GAMEDAT.TSL", "new list");
        return 0;
    });
    // A status of -1 means the switch to an ordinary user was not possible.
    if (status == -1) GTEST_SKIP() << "cannot run as an ordinary user";
    EXPECT_EQ(status, ErrAccessDenied);
    EXPECT_EQ(ReadHostFile("LOCKED/GAMEDAT.TSL"), old);
    EXPECT_EQ(HostDirNames("LOCKED"), std::vector<std::string>{"GAMEDAT.TSL"});
}

TEST_F(SaveWholeFileTest, AFileWhoseOwnerCannotBeKeptIsNotGivenAway) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another owner";
    // Lets the ordinary user make a temporary file in the scratch directory, so the one thing left
    // in the way is keeping root as the owner.
    ASSERT_EQ(chmod(".", 0777), 0);
    const std::string old(500, 'o');
    WriteHostFile("GAMEDAT.TSL", old, 0664);
    // A new file made by that user would be owned by that user, so the owner could not be kept and
    // the save must be refused.
    ASSERT_EQ(chown("GAMEDAT.TSL", 0, OrdinaryGid()), 0); // group-writable for the ordinary user
    int status = RunAsOrdinaryUser([] {
        // TrySaveWholeFile returns the error instead of ending the child, so the status is the DOS
        // error itself.
        return TrySaveWholeFile("GAMEDAT.TSL", "new list", 8);
    });
    if (status == -1) GTEST_SKIP() << "cannot run as an ordinary user";
    EXPECT_EQ(status, ErrAccessDenied);
    EXPECT_EQ(StatOf("GAMEDAT.TSL").st_uid, 0u);
    EXPECT_EQ(ReadHostFile("GAMEDAT.TSL"), old);
    EXPECT_EQ(HostDirNames(), std::vector<std::string>{"GAMEDAT.TSL"});
}
