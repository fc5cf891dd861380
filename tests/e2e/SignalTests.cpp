// Signals in every screen of the real program: ending signals leave the
// terminal as it was, Ctrl-Z hands it back to the shell until fg, and a file
// size limit is told as a failed write instead of killing the program.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <tuple>

#include "e2e/support/TerminalChecks.h"
#include "e2e/support/TmuxSession.h"
#include "support/GameFixtures.h"
#include "support/ModuleRecords.h"
#include "game/ValueCodec.h"

namespace {
enum class Screen { Games, Module, Tools };

constexpr int GoldOffset = 1000;

// Quest: one game, its saved game file and a module with one variable in the
// start-up directory.
void WriteQuest(const TmuxSession& s) {
    s.WriteFile("GAMEDAT.TSL", RecordBytes(MakeGame("Quest", ".", "SAVE.DAT", "GAME.MDL")));
    s.WriteFile("SAVE.DAT", std::string(2048, 'x'));
    s.WriteFile("GAME.MDL", RecordBytes({Var("Gold", GoldOffset, SignedWord)}));
}

::testing::AssertionResult Shown(const TmuxSession& s, std::string_view text) {
    if (s.WaitForText(text)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << text << "\" on the screen:\n" << s.Screen();
}

// From the games screen to the screen wanted, the way a user gets there.
::testing::AssertionResult WalkTo(const TmuxSession& s, Screen screen) {
    if (auto shown = Shown(s, "Games Screen Help Window"); !shown || screen == Screen::Games) return shown;
    s.Press("Enter");
    if (auto shown = Shown(s, "Module Screen Help Window"); !shown || screen == Screen::Module) return shown;
    s.Press("t");
    return Shown(s, "Tools Help Window");
}

const char* NameOf(Screen screen) {
    switch (screen) {
    case Screen::Games: return "Games";
    case Screen::Module: return "Module";
    case Screen::Tools: return "Tools";
    }
    return "";
}
} // namespace

class EndingSignal : public ::testing::TestWithParam<std::tuple<Screen, int>> {};

TEST_P(EndingSignal, RestoresTheTerminal) {
    const auto [screen, signal] = GetParam();
    TmuxSession s;
    WriteQuest(s);
    s.Start();
    ASSERT_TRUE(WalkTo(s, screen));
    s.SendSignal(signal);
    ASSERT_EQ(s.WaitForExit(), 128 + signal);
    ExpectTerminalRestored(s);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, EndingSignal,
                         ::testing::Combine(::testing::Values(Screen::Games, Screen::Module, Screen::Tools),
                                            ::testing::Values(SIGINT, SIGTERM, SIGHUP)),
                         [](const auto& param) {
                             return std::string(NameOf(std::get<0>(param.param))) + "_" +
                                    sigabbrev_np(std::get<1>(param.param));
                         });

// Ctrl-Z in a shell with job control: while stopped, the shell has a sane
// terminal (line settings, cursor, normal screen, keypad mode off); after fg
// the screen is drawn again and the very first cursor key moves the cursor
// rather than reading as a command letter (Down is not A for Alter).
TEST(Signals, CtrlZAndFgInTheToolsScreen) {
    TmuxSession s;
    WriteQuest(s);
    s.StartShell();
    s.RunFromShell();
    ASSERT_TRUE(WalkTo(s, Screen::Tools));
    ASSERT_TRUE(Shown(s, "OFFSET=1000"));

    s.Press("C-z");
    ASSERT_TRUE(s.WaitFor([&] { return !IsRunningFullScreen(s) && s.Screen().find("Stopped") != std::string::npos; }))
        << s.Screen();
    s.RecordSettingsFromShell();
    ExpectTerminalRestored(s);

    s.Type("fg");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor([&] { return IsRunningFullScreen(s) && s.Screen().find("Tools Help Window") != std::string::npos; }))
        << s.Screen();
    EXPECT_EQ(s.Query("#{keypad_cursor_flag}"), "1") << "keypad mode is back before the first key";
    s.Press("Down");
    EXPECT_TRUE(Shown(s, "OFFSET=1012"));
    EXPECT_EQ(s.Screen().find("Alter"), std::string::npos) << s.Screen();
    s.Press("Escape");
    ASSERT_TRUE(Shown(s, "Module Screen Help Window"));
    s.Press("Escape");
    ASSERT_TRUE(Shown(s, "Games Screen Help Window"));
    s.Press("Escape");
    ASSERT_TRUE(s.WaitFor([&] { return !IsRunningFullScreen(s); }));
    s.RecordExitStatusFromShell();
    EXPECT_EQ(s.WaitForExit(), 0) << "the status of fg is the program's";
}

// Stopped and continued by signals alone, with no shell to take the terminal
// over, the program goes on with its screen drawn again.
TEST(Signals, StopAndContinueWithoutAShell) {
    TmuxSession s;
    WriteQuest(s);
    s.Start();
    ASSERT_TRUE(WalkTo(s, Screen::Module));
    s.SendSignal(SIGTSTP);
    s.SendSignal(SIGCONT);
    ASSERT_TRUE(s.WaitFor([&] { return IsRunningFullScreen(s) && s.Screen().find("Module Screen Help Window") != std::string::npos; }))
        << s.Screen();
    s.Press("Escape");
    ASSERT_TRUE(Shown(s, "Games Screen Help Window"));
    s.Press("Escape");
    EXPECT_EQ(s.WaitForExit(), 0);
    ExpectTerminalRestored(s);
}

// Under ulimit -f, even a write inside the file fails beyond the limit: the
// program is not killed by SIGXFSZ but tells the failed write in its box,
// leaves the file as it was and goes on. (With backups on, the backup fails
// first and the change is not made.)
TEST(Signals, AFileSizeLimitIsToldAndTheProgramGoesOn) {
    TmuxSession s;
    WriteQuest(s);
    s.LimitFileSize(1); // 512 bytes, below the variable's offset
    s.Start({}, {"--no-backup"});
    ASSERT_TRUE(WalkTo(s, Screen::Module));
    s.Press("Enter");
    ASSERT_TRUE(Shown(s, "Change Value Help Window"));
    s.Type("7");
    s.Press("Enter");
    ASSERT_TRUE(Shown(s, "The SAVED GAME FILE cannot be"));
    EXPECT_TRUE(Shown(s, "Disk write error."));
    EXPECT_EQ(s.ReadFile("SAVE.DAT"), std::string(2048, 'x'));
    s.Press("x");
    ASSERT_TRUE(Shown(s, "Module Screen Help Window"));
    s.Press("Escape");
    ASSERT_TRUE(Shown(s, "Games Screen Help Window"));
    s.Press("Escape");
    EXPECT_EQ(s.WaitForExit(), 0) << s.Screen();
    ExpectTerminalRestored(s);
    EXPECT_EQ(s.ReadFile("SAVE.DAT"), std::string(2048, 'x'));
}
