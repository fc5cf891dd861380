// Whole-file saves under failing and killed system calls: for every call a
// save makes, that call fails (or the program is killed as it is about to be
// made), and the file must then be byte for byte the old one or the new one,
// the failure reported, and no temporary file left behind by a failure.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fs/FileSystem.h"
#include "fs/HostIo.h"
#include "support/FileTest.h"

namespace {
class SaveFaultTest : public FileTest {
  protected:
    void TearDown() override {
        ResetFaults();
        FileTest::TearDown();
    }
};
using SaveFaultDeathTest = SaveFaultTest;

const char* const Target = "GAMEDAT.TSL";

// One road of a save: the file as it was (none when absent), the save, and
// the bytes it writes.
struct SaveRoad {
    const char* Name;
    std::optional<std::string> Old;
    std::function<int(const std::string&)> Save;
    bool NoReplaceMissing = false;
};

int SaveWhole(const std::string& bytes) { return TrySaveWholeFile(Target, bytes.data(), bytes.size()); }
int SaveNew(const std::string& bytes) { return TrySaveNewFile(Target, bytes.data(), bytes.size()); }

const std::string NewBytes = std::string(3000, 'n') + "end";

std::vector<SaveRoad> Roads() {
    return {
        {"replacing a file", std::string(700, 'o'), SaveWhole},
        {"a file that was not there", std::nullopt, SaveWhole},
        {"a new file", std::nullopt, SaveNew},
        {"a new file where renames always replace", std::nullopt, SaveNew, true},
    };
}

void Prepare(const SaveRoad& road) {
    ResetFaults();
    unlink(Target);
    if (road.Old) WriteHostFile(Target, *road.Old, 0640);
}

// What the directory holds after a save: the target's bytes, or nothing.
std::optional<std::string> Left() {
    if (!HostPathExists(Target)) return std::nullopt;
    return ReadHostFile(Target);
}

std::vector<std::string> NamesFor(const std::optional<std::string>& contents) {
    if (!contents) return {};
    return {Target};
}

const char* CallName(HostCall call) {
    switch (call) {
    case HostCall::Any: return "any";
    case HostCall::Open: return "open";
    case HostCall::Write: return "write";
    case HostCall::Fsync: return "fsync";
    case HostCall::Close: return "close";
    case HostCall::Rename: return "rename";
    case HostCall::Link: return "link";
    case HostCall::Unlink: return "unlink";
    case HostCall::Chown: return "chown";
    case HostCall::Chmod: return "chmod";
    case HostCall::Truncate: return "truncate";
    case HostCall::ReadDir: return "readdir";
    case HostCall::Read: return "read";
    case HostCall::Stat: return "stat";
    case HostCall::StatName: return "stat of a name";
    case HostCall::Watch: return "watch";
    }
    return "?";
}

// Runs the road once for each call its save makes, with that call failing
// with err; returns how many calls of each kind were made to fail.
std::map<std::string, int> FailEveryCall(const SaveRoad& road, int err) {
    std::map<std::string, int> failed;
    for (int n = 1;; ++n) {
        Prepare(road);
        InjectFault(HostCall::Any, n, err);
        Faults.NoReplaceMissing = road.NoReplaceMissing;
        int result = road.Save(NewBytes);
        FaultPlan plan = Faults;
        ResetFaults();
        std::optional<std::string> left = Left();
        if (!plan.Failed) {
            EXPECT_EQ(result, DosOk) << road.Name;
            EXPECT_EQ(left, NewBytes) << road.Name;
            EXPECT_EQ(HostDirNames(), std::vector<std::string>{Target});
            return failed;
        }
        SCOPED_TRACE(std::string(road.Name) + ": call " + std::to_string(n) + ", a " +
                     CallName(plan.FailedCall) + ", fails with " + std::to_string(err));
        ++failed[CallName(plan.FailedCall)];
        EXPECT_NE(result, DosOk) << "the failure is reported";
        EXPECT_TRUE(left == road.Old || left == NewBytes) << "neither old nor new";
        EXPECT_EQ(HostDirNames(), NamesFor(left)) << "no temporary file is left";
        if (n > 100) {
            ADD_FAILURE() << "the save never ends";
            return failed;
        }
    }
}

// Runs the road in a child process once for each call its save makes, the
// child killed as that call is about to be made. Returns the number of kills.
int KillAtEveryCall(const SaveRoad& road) {
    for (int n = 1;; ++n) {
        Prepare(road);
        std::fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            InjectSignal(HostCall::Any, n, SIGKILL);
            Faults.NoReplaceMissing = road.NoReplaceMissing;
            _exit(road.Save(NewBytes));
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        std::optional<std::string> left = Left();
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), DosOk) << road.Name;
            EXPECT_EQ(left, NewBytes) << road.Name;
            return n - 1;
        }
        SCOPED_TRACE(std::string(road.Name) + ": killed at call " + std::to_string(n));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_TRUE(left == road.Old || left == NewBytes) << "neither old nor new";
        // A killed save may leave its temporary file; the next start removes it.
        RemoveStaleTemporaryFiles();
        EXPECT_EQ(HostDirNames(), NamesFor(left));
        if (n > 100) {
            ADD_FAILURE() << "the save never ends";
            return n;
        }
    }
}
} // namespace

TEST_F(SaveFaultTest, EveryFailedCallLeavesTheOldOrTheNewFileAndIsReported) {
    for (const SaveRoad& road : Roads()) {
        std::map<std::string, int> failed;
        for (int err : {ENOSPC, EIO})
            for (const auto& [call, count] : FailEveryCall(road, err)) failed[call] += count;
        for (const char* call : {"open", "write", "fsync", "close"})
            EXPECT_GT(failed[call], 0) << road.Name << ": no " << call << " failed";
        EXPECT_GT(failed[road.NoReplaceMissing ? "link" : "rename"], 0) << road.Name;
        if (road.Old) {
            EXPECT_GT(failed["chmod"], 0) << road.Name;
        }
        std::string summary;
        int total = 0;
        for (const auto& [call, count] : failed) {
            summary += " " + call + " " + std::to_string(count);
            total += count;
        }
        std::printf("[ faults   ] %s: %d failed calls:%s\n", road.Name, total, summary.c_str());
    }
}

TEST_F(SaveFaultTest, AKillAtEveryCallLeavesTheOldOrTheNewFile) {
    for (const SaveRoad& road : Roads()) {
        int kills = KillAtEveryCall(road);
        EXPECT_GE(kills, 8) << road.Name;
        std::printf("[ faults   ] %s: %d kills\n", road.Name, kills);
    }
}

// The directory is opened before anything is written, so that the rename
// can be flushed: one that cannot be opened used to go unreported after the
// file had been replaced.
TEST_F(SaveFaultTest, ADirectoryThatCannotBeOpenedForFlushingRefusesTheSave) {
    WriteHostFile(Target, "old list");
    InjectFault(HostCall::Open, 1, EACCES);
    EXPECT_EQ(TrySaveWholeFile(Target, "new list", 8), ErrAccessDenied);
    EXPECT_EQ(Faults.FailedCall, HostCall::Open);
    EXPECT_EQ(ReadHostFile(Target), "old list");
    InjectFault(HostCall::Fsync, 2, EIO); // the directory's, after the rename
    EXPECT_EQ(TrySaveWholeFile(Target, "new list", 8), ErrNotFlushed);
    EXPECT_EQ(ReadHostFile(Target), "new list") << "renamed, but not known to last: reported as saved";
    InjectFault(HostCall::Close, 2, EIO); // the directory's
    EXPECT_EQ(TrySaveWholeFile(Target, "newer list", 10), ErrNotFlushed);
    EXPECT_EQ(ReadHostFile(Target), "newer list");
    ResetFaults();
}

TEST_F(SaveFaultTest, ANewFileIsNeverWrittenOverWhatStandsUnderItsName) {
    WriteHostFile("LIST.LST", "old listing");
    ASSERT_EQ(mkdir("DIR.LST", 0755), 0);
    ASSERT_EQ(symlink("/nonexistent/target", "LINK.LST"), 0);
    for (const char* name : {"LIST.LST", "list.lst", "DIR.LST"})
        EXPECT_EQ(TrySaveNewFile(name, "new", 3), ErrFileExists) << name;
    EXPECT_EQ(TrySaveNewFile("LINK.LST", "new", 3), ErrAccessDenied) << "a link leading nowhere";
    EXPECT_EQ(ReadHostFile("LIST.LST"), "old listing");
    EXPECT_EQ(TrySaveNewFile("NEW.LST", "new", 3), DosOk);
    EXPECT_EQ(ReadHostFile("NEW.LST"), "new");
    EXPECT_EQ(TrySaveNewFile("NEW.LST", "newer", 5), ErrFileExists);
    Faults.NoReplaceMissing = true;
    EXPECT_EQ(TrySaveNewFile("NEW.LST", "newer", 5), ErrFileExists);
    EXPECT_EQ(TrySaveNewFile("OTHER.LST", "other", 5), DosOk) << "through a second link";
    ResetFaults();
    EXPECT_EQ(ReadHostFile("NEW.LST"), "new");
    EXPECT_EQ(ReadHostFile("OTHER.LST"), "other");
    EXPECT_EQ(TrySaveNewFile("NODIR\\NEW.LST", "x", 1), ErrPathNotFound);
    EXPECT_EQ(HostDirNames(), (std::vector<std::string>{"DIR.LST", "LINK.LST", "LIST.LST", "NEW.LST",
                                                       "OTHER.LST"}));
}

// A file is stale when no process has its number, or when the process that
// has it runs another program (the number was given again): init's, say,
// where its program can be seen. One of a running process of this program
// is a save in progress.
TEST_F(SaveFaultTest, OnlyTheTemporaryFilesOfGoneProcessesAreRemoved) {
    std::fflush(nullptr);
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    int hold[2];
    ASSERT_EQ(pipe(hold), 0);
    const pid_t running = fork();
    if (running == 0) {
        char c;
        close(hold[1]);
        while (read(hold[0], &c, 1) < 0 && errno == EINTR) {}
        _exit(0);
    }
    close(hold[0]);
    char initProgram[16];
    const bool initSeen = readlink("/proc/1/exe", initProgram, sizeof initProgram) > 0;
    const std::string dead = std::to_string(gone);
    const std::string mine = std::to_string(getpid());
    WriteHostFile(".tessaly-1-0.tmp", "init's");
    const std::vector<std::string> kept = {
        ".tessaly-" + mine + "-0.tmp",       // a save of this process
        ".tessaly-" + std::to_string(running) + "-0.tmp", // a process of this program that is running
        ".tessaly-" + dead + "-0.tmp.bak",   // other names
        "tessaly-" + dead + "-0.tmp",
        ".tessaly-" + dead + "-x.tmp",
        ".tessaly-" + dead + ".tmp",
        ".tessaly--0.tmp",
        ".tessaly-0" + dead + "-0.tmp",
        "GAMEDAT.TSL",
    };
    for (const auto& name : kept) WriteHostFile(name, "keep");
    ASSERT_EQ(mkdir((".tessaly-" + dead + "-1.tmp").c_str(), 0755), 0); // not a file
    ASSERT_EQ(symlink("GAMEDAT.TSL", (".tessaly-" + dead + "-2.tmp").c_str()), 0);
    ASSERT_EQ(mkdir("SUB", 0755), 0);
    WriteHostFile("SUB/.tessaly-" + dead + "-0.tmp", "elsewhere");
    WriteHostFile(".tessaly-" + dead + "-0.tmp", "stale");
    WriteHostFile(".tessaly-" + dead + "-17.tmp", "stale");

    EXPECT_EQ(RemoveStaleTemporaryFiles(), initSeen ? 3 : 2);
    close(hold[1]);
    ASSERT_EQ(waitpid(running, nullptr, 0), running);
    EXPECT_FALSE(HostPathExists(".tessaly-" + dead + "-0.tmp"));
    EXPECT_FALSE(HostPathExists(".tessaly-" + dead + "-17.tmp"));
    EXPECT_EQ(HostPathExists(".tessaly-1-0.tmp"), !initSeen);
    for (const auto& name : kept) EXPECT_TRUE(HostPathExists(name)) << name;
    EXPECT_TRUE(HostPathExists(".tessaly-" + dead + "-1.tmp"));
    EXPECT_TRUE(HostPathExists(".tessaly-" + dead + "-2.tmp"));
    EXPECT_TRUE(HostPathExists("SUB/.tessaly-" + dead + "-0.tmp"));
    EXPECT_EQ(RemoveStaleTemporaryFiles(), 1) << "the running process's, now that it has ended";
}

// A value written into a saved game file changes its bytes and no others,
// also when the write fails.
TEST_F(SaveFaultDeathTest, AFailedInPlaceWriteLeavesTheRestOfTheFileUntouched) {
    std::string save(4096, '\0');
    for (size_t i = 0; i < save.size(); ++i) save[i] = static_cast<char>(i * 7);
    WriteHostFile("SAVE.DAT", save);
    for (int err : {ENOSPC, EIO}) {
        EXPECT_EXIT(
            {
                DosFile f;
                AssignFile(f, "SAVE.DAT");
                OpenFile(f, 1);
                InjectFault(HostCall::Write, 1, err);
                WriteBytesAt(f, 1000, "\xFF\xFF\xFF\xFF", 4);
            },
            ::testing::ExitedWithCode(101), "Runtime error 101: Disk write error \\(SAVE\\.DAT\\)");
        EXPECT_EQ(ReadHostFile("SAVE.DAT"), save);
    }
}
