// The command line of the real program: what it prints and how it ends with
// options, a start-up directory, and without a terminal it can draw on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "e2e/support/RunProgram.h"
#include "e2e/support/TmuxSession.h"
#include "fs/FileSystem.h"
#include "support/GameFixtures.h"
#include "support/ScratchDir.h"

namespace {
int LineCount(const std::string& text) {
    std::istringstream in(text);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        ++count;
    return count;
}

ProgramRun RunTessaly(const std::vector<std::string>& arguments, const std::string& directory = "") {
    ProgramStart start;
    start.Arguments = {TESSALY_BINARY};
    start.Arguments.insert(start.Arguments.end(), arguments.begin(), arguments.end());
    start.Directory = directory;
    return RunProgram(start);
}

// The program in tmux, started through env so that TERM can be set or
// removed: "TERM=dumb", or "-u", "TERM".
void StartWithTerm(TmuxSession& s, const std::vector<std::string>& termArguments) {
    std::vector<std::string> arguments = termArguments;
    arguments.push_back(TESSALY_BINARY);
    s.Start({}, arguments);
}
} // namespace

TEST(CommandLine, HelpAndVersionPrintOnStandardOutputAndEndWithZero) {
    ProgramRun help = RunTessaly({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Err, "");
    EXPECT_EQ(help.Out.rfind("Usage: tessaly [--no-backup] [DIR]", 0), 0u) << help.Out;
    EXPECT_LE(LineCount(help.Out), 24) << help.Out;
    EXPECT_EQ(help.Out.find('\x1B'), std::string::npos);

    ProgramRun version = RunTessaly({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, "tessaly 1.0\n");
    EXPECT_EQ(version.Err, "");
}

TEST(CommandLine, AWrongCommandLineOrDirectoryEndsWithTwoAndOneLine) {
    ScratchDir scratch;
    scratch.MakeFile("SAVE.DAT", "x");
    struct Case {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    const Case cases[] = {
        {{"--bogus"}, "tessaly: unknown option '--bogus' (see tessaly --help)\n"},
        {{"-v"}, "tessaly: unknown option '-v' (see tessaly --help)\n"},
        {{"one", "two"}, "tessaly: only one DIR may be given, not also 'two' (see tessaly --help)\n"},
        {{"MISSING"}, "tessaly: MISSING: no such directory\n"},
        {{"SAVE.DAT"}, "tessaly: SAVE.DAT: not a directory\n"},
    };
    for (const Case& c : cases) {
        ProgramRun run = RunTessaly(c.Arguments, scratch.Path());
        EXPECT_EQ(run.Status, 2) << c.Arguments[0];
        EXPECT_EQ(run.Err, c.Message);
        EXPECT_EQ(run.Out, "");
    }
}

// Today's fault: with its input or output not a terminal the program waited
// for ever, or wrote escape sequences into a file.
TEST(CommandLine, WithoutATerminalItSaysSoAndEnds) {
    ProgramRun run = RunTessaly({});
    EXPECT_FALSE(run.TimedOut) << "it waits for a terminal that is not there";
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err,
              "tessaly: standard input is not a terminal; Tessaly needs a full-screen terminal\n");

    TmuxSession s("/bin/sh");
    s.Start({}, {"-c", "exec \"$0\" > OUT.TXT", TESSALY_BINARY});
    EXPECT_EQ(s.WaitForExit(), 1) << s.Screen();
    EXPECT_TRUE(s.WaitForText("standard output is not a terminal")) << s.Screen();
    EXPECT_EQ(s.ReadFile("OUT.TXT"), "");
}

TEST(CommandLine, ATerminalTypeThatCannotPlaceTheCursorIsRefused) {
    struct Case {
        std::vector<std::string> Term;
        std::string Message;
    };
    const Case cases[] = {
        {{"TERM=dumb"}, "the terminal type \"dumb\" cannot move the cursor"},
        {{"TERM="}, "TERM is not set"},
        {{"-u", "TERM"}, "TERM is not set"},
        {{"TERM=no-such-terminal"}, "the terminal type \"no-such-terminal\" is not known here"},
    };
    for (const Case& c : cases) {
        TmuxSession s("/usr/bin/env");
        StartWithTerm(s, c.Term);
        EXPECT_EQ(s.WaitForExit(), 1) << c.Term[0] << "\n" << s.Screen();
        EXPECT_TRUE(s.WaitForText(c.Message)) << s.Screen();
        EXPECT_EQ(s.Output().find('\x1B'), std::string::npos)
            << c.Term[0] << ": an escape sequence was written";
    }
}

// DIR, relative to the current directory, is where the list is read and
// written; the current directory stays untouched.
TEST(CommandLine, ItWorksInTheDirectoryGiven) {
    TmuxSession s;
    std::string dos;
    s.WriteFile("GAMES/SAVE.DAT", "0123456789");
    ASSERT_EQ(HostToDosPath(s.Directory() + "/GAMES", dos), DosOk);
    const std::string list = RecordBytes(MakeGame("Dragon Saga", dos, "SAVE.DAT", "DRAGON.MDL"));
    s.WriteFile("GAMES/GAMEDAT.TSL", list);
    s.Start({}, {"GAMES"});
    ASSERT_TRUE(s.WaitForText("Dragon Saga")) << s.Screen();
    EXPECT_NE(s.Row(1).find("Version " + std::string(TessalyVersion)), std::string::npos)
        << "the title and --version name different versions";
    s.Press("Escape");
    ASSERT_EQ(s.WaitForExit(), 0);
    EXPECT_EQ(s.ReadFile("GAMES/GAMEDAT.TSL"), list);
    EXPECT_EQ(s.Files(), std::vector<std::string>{"GAMES"});
}

// A start-up directory below a folder that may be entered but not listed
// (mode 711, as some shared machines set /home) has no DOS path, which names
// every folder above it from its listing: the program refuses it in one line
// on stderr with every byte of the path printable, and ends with 1, the
// editor before it draws and a script's command before it reads a file.
// Root lists any folder: there strace makes the opening of that folder for
// its listing fail as the mode would.
TEST(CommandLine, ADirectoryBelowAFolderThatCannotBeListedIsRefusedInOneLine) {
    ScratchDir work;
    const std::string parent = work / "UNLISTED\x1b[31m";
    const std::string child = parent + "/GAMES";
    ASSERT_EQ(mkdir(parent.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(child.c_str(), 0755), 0);
    std::vector<std::string> wrapper;
    if (geteuid() == 0)
        wrapper = {"strace", "-f", "-qq", "-o", "/dev/null", "-P", parent, "-e", "trace=openat",
                   "-e", "inject=openat:error=EACCES"};
    else
        ASSERT_EQ(chmod(parent.c_str(), 0711), 0);
    const std::string refusal = "tessaly: cannot start in " + PrintableText(child) +
                                ": a folder above it cannot be listed, so it has no DOS path\n";

    ProgramStart script;
    script.Arguments = wrapper;
    script.Arguments.insert(script.Arguments.end(), {TESSALY_BINARY, "--list"});
    script.Directory = child;
    // The leak checker of a sanitised build cannot work under strace.
    script.Environment = {"ASAN_OPTIONS=detect_leaks=0"};
    const ProgramRun listed = RunProgram(script);
    EXPECT_EQ(listed.Status, 4) << listed.Err;
    EXPECT_EQ(listed.Err, refusal);
    EXPECT_EQ(listed.Out, "");

    // The editor, in a terminal, given the directory.
    std::string line = "#!/bin/sh\nexport ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"\nexec";
    for (const std::string& word : wrapper) line += " '" + word + "'";
    const std::string run = work.MakeFile("run-in-child.sh", line + " '" + TESSALY_BINARY + "' \"$@\"\n");
    chmod(run.c_str(), 0755);
    TmuxSession s(run);
    s.Start({}, {child});
    ASSERT_TRUE(s.WaitForExit(20s).has_value()) << s.Screen();
    EXPECT_EQ(*s.WaitForExit(), 1);
    EXPECT_TRUE(s.WaitForText("tessaly: cannot start in")) << s.Screen();
    EXPECT_EQ(s.Output().find('\x1B'), std::string::npos) << "the folder's name reached the terminal raw";
    chmod(parent.c_str(), 0755);
}
