// The watch for outside writes in the real program: under strace, which logs
// every wait (poll) and, for the clock's case, makes inotify_init1 fail as on
// a system with no inotify instance left. Either way a write by another
// program and a chmod show without a key; with the kernel's watch the idle
// module screen waits without a time-out, and only without it does the
// clock look.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "e2e/support/TmuxSession.h"
#include "support/GameFixtures.h"
#include "support/ModuleRecords.h"
#include "game/ValueCodec.h"

namespace {
const std::string QuestList = RecordBytes(MakeGame("Quest", ".", "SAVE.DAT", "GAME.MDL"));

std::string QuestSave(char hp) {
    std::string save(64, '\0');
    save[4] = hp;
    return save;
}

// Leak checking (in the sanitizer build) cannot work under a tracer.
constexpr const char* Wrapper = R"(#!/bin/sh
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
exec strace -f -qq -o "$WATCH_LOG" -e trace=poll,inotify_init1 $WATCH_INJECT "$WATCH_PROGRAM" "$@"
)";

// The time-outs (milliseconds) of the waits in the log that watch more than
// the terminal, and of all waits.
struct Waits {
    std::vector<int> Watching;
    std::vector<int> All;
};
Waits WaitsIn(const std::string& log) {
    Waits waits;
    std::ifstream in(log);
    const std::regex poll(R"(poll\(\[(.*)\], (\d+), (-?\d+)\))");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, poll)) continue;
        const int timeout = std::stoi(m[3]);
        waits.All.push_back(timeout);
        if (m[2] == "2") waits.Watching.push_back(timeout);
    }
    return waits;
}

bool RowShows(const TmuxSession& s, int y, const std::string& text) { return s.Row(y).find(text) != std::string::npos; }
} // namespace

TEST(Watch, AWriteAndAChmodShowWithoutAKeyByTheKernelsWatchOrByTheClock) {
    struct Case {
        const char* Name;
        const char* Inject;
        bool ByClock;
    };
    const Case cases[] = {
        {"the kernel watches", "", false},
        {"no inotify instance left", "-e inject=inotify_init1:error=EMFILE", true},
    };
    for (const Case& c : cases) {
        ScratchDir tracing;
        const std::string script = tracing.MakeFile("strace-tessaly", Wrapper);
        chmod(script.c_str(), 0755);
        const std::string log = tracing.Path() + "/log";
        TmuxSession traced(script);
        traced.WriteFile("GAMEDAT.TSL", QuestList);
        traced.WriteFile("SAVE.DAT", QuestSave(7));
        traced.WriteFile("GAME.MDL", RecordBytes({Var("Hp", 4, SignedWord)}));
        traced.Start({"WATCH_LOG=" + log, "WATCH_INJECT=" + std::string(c.Inject),
                      "WATCH_PROGRAM=" + std::string(TESSALY_BINARY)},
                     {"--no-backup"});
        ASSERT_TRUE(traced.WaitForText("Games Screen Help Window", 20s)) << c.Name << "\n" << traced.Screen();
        traced.Press("Enter");
        ASSERT_TRUE(traced.WaitFor([&] { return RowShows(traced, 2, "Hp                    7"); }, 20s))
            << c.Name << "\n" << traced.Screen();
        traced.WriteFile("SAVE.DAT", QuestSave(42));
        EXPECT_TRUE(traced.WaitFor([&] { return RowShows(traced, 2, "Hp                    42"); }, 20s))
            << c.Name << "\n" << traced.Screen();
        std::filesystem::permissions(std::filesystem::path(traced.Directory()) / "SAVE.DAT",
                                     std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
        EXPECT_TRUE(traced.WaitFor([&] { return RowShows(traced, 1, "READ-ONLY"); }, 20s))
            << c.Name << "\n" << traced.Screen();
        traced.Press("Escape");
        ASSERT_TRUE(traced.WaitForText("Games Screen Help Window", 20s)) << c.Name << "\n" << traced.Screen();
        traced.Press("Escape");
        ASSERT_TRUE(traced.WaitForExit(20s).has_value()) << c.Name;

        const Waits waits = WaitsIn(log);
        ASSERT_FALSE(waits.Watching.empty()) << c.Name << ": the module screen waited beside the terminal";
        bool clocked = false;
        for (int timeout : waits.All) clocked = clocked || (timeout > 25 && timeout <= 250);
        EXPECT_EQ(clocked, c.ByClock) << c.Name;
        if (!c.ByClock) {
            for (int timeout : waits.Watching) EXPECT_EQ(timeout, -1) << c.Name << ": an idle wait with no time-out";
        }
    }
}
