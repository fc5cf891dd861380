// The command line: what each one asks for, the backups switch, the help and
// version texts, and the terminals refused.
#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {
// Renders a parsed line as one string, so each case states its whole outcome in one comparison;
// the final return covers an Action outside the four cases.
std::string Show(const CommandLine& line) {
    switch (line.Action) {
    case StartAction::Edit: return "edit [" + line.Directory + "]";
    case StartAction::ShowHelp: return "help";
    case StartAction::ShowVersion: return "version";
    case StartAction::Refuse: return "refuse: " + line.Error;
    }
    return "?";
}

// getline drops each newline, so a text that ends in one gives no empty last line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A terminal that passes every check; each refusal case below changes one or two of its facts.
TerminalFacts AGoodTerminal() { return {true, true, true, "xterm", true, true}; }
} // namespace

TEST(CommandLine, WhatEachCommandLineAsksFor) {
    struct Case {
        std::vector<std::string_view> Arguments;
        std::string Expected;
    };
    // The arguments are read in order: a bad option that comes before --help is refused, while
    // --help before it wins. After "--" every argument is a name, and an escape byte inside an
    // option is shown as \x1B in the message.
    const Case cases[] = {
        {{}, "edit []"},
        {{"saves"}, "edit [saves]"},
        {{"/home/user/my saves"}, "edit [/home/user/my saves]"},
        {{"-"}, "edit [-]"}, // a lone dash is a name
        {{"--", "--help"}, "edit [--help]"},
        {{"--help"}, "help"},
        {{"-h"}, "help"},
        {{"--version"}, "version"},
        // the first of --help and --version ends the reading
        {{"--help", "--bogus"}, "help"},
        {{"saves", "--version"}, "version"},
        {{"--version", "--help"}, "version"},
        {{"--bogus"}, "refuse: tessaly: unknown option '--bogus' (see tessaly --help)"},
        {{"-x", "--help"}, "refuse: tessaly: unknown option '-x' (see tessaly --help)"},
        {{"--help=all"}, "refuse: tessaly: option --help takes no value (see tessaly --help)"},
        {{"one", "two"}, "refuse: tessaly: only one DIR may be given, not also 'two' (see tessaly --help)"},
        {{""}, "refuse: tessaly: DIR is empty (see tessaly --help)"},
        {{"--\x1B[31m"}, "refuse: tessaly: unknown option '--\\x1B[31m' (see tessaly --help)"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (std::string_view a : c.Arguments)
            shown += "'" + std::string(a) + "' ";
        // The quoted arguments are printed on failure, so a mismatch names its case.
        EXPECT_EQ(Show(ParseCommandLine(c.Arguments)), c.Expected) << shown;
    }
}

// Backups are made unless --no-backup stands anywhere among the options or
// TESSALY_NO_BACKUP is set to something.
TEST(CommandLine, BackupsUnlessTheOptionOrTheVariableTurnsThemOff) {
    struct Case {
        std::vector<std::string_view> Arguments;
        const char* Variable;
        bool Backups;
        std::string Action;
    };
    // Variable is the value of TESSALY_NO_BACKUP, with nullptr for unset. An empty value leaves
    // backups on while even "0" turns them off, and after "--" the word --no-backup is a
    // directory.
    const Case cases[] = {
        {{}, nullptr, true, "edit []"},
        {{"saves"}, "", true, "edit [saves]"},
        {{"--no-backup"}, nullptr, false, "edit []"},
        {{"saves", "--no-backup"}, nullptr, false, "edit [saves]"},
        {{"--no-backup", "--no-backup", "saves"}, nullptr, false, "edit [saves]"},
        {{"--", "--no-backup"}, nullptr, true, "edit [--no-backup]"},
        {{}, "1", false, "edit []"},
        {{}, "0", false, "edit []"}, // any value but none
        {{"--no-backup=yes"}, nullptr, true, "refuse: tessaly: option --no-backup takes no value (see tessaly --help)"},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.Arguments);
        EXPECT_EQ(Show(line), c.Action);
        // BackupsWanted is asked only for lines that edit; the refused case checks its message
        // alone.
        if (line.Action == StartAction::Edit) {
            EXPECT_EQ(BackupsWanted(line, c.Variable), c.Backups) << Show(line) << " " << (c.Variable ? c.Variable : "unset");
        }
    }
}

// argv[0] is the program's name and is skipped, so argc 1 leaves no arguments and gives an empty
// directory.
TEST(CommandLine, ArgvFromTheSecondEntryOn) {
    const char* argv[] = {"tessaly", "saves", nullptr};
    EXPECT_EQ(Show(ParseCommandLine(2, argv)), "edit [saves]");
    EXPECT_EQ(Show(ParseCommandLine(1, argv)), "edit []");
}

TEST(CommandLine, HelpFitsOneScreenAndNamesEveryScreensKeys) {
    std::string help = HelpText();
    std::vector<std::string> lines = Lines(help);
    // At most 24 lines of at most 80 columns; tabs are refused because their width depends on the
    // terminal, and so are trailing spaces.
    EXPECT_LE(lines.size(), 24u) << help;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 80u) << line;
        EXPECT_EQ(line.find('\t'), std::string::npos) << line;
        if (!line.empty()) {
            EXPECT_NE(line.back(), ' ') << line;
        }
    }
    // Each phrase only has to appear somewhere in the text, not on a line of its own.
    for (const char* wanted : {"Usage: tessaly [--no-backup] [DIR]", "--help", "--version", "Games", "Module",
                               "Tools", "Picker", "Fields", "Alt-P", "Ctrl-PgUp", "GAMEDAT.TSL",
                               ".MDL", ".LST", "BACKUPS", "Alt-Backspace or Z undo", "Y redo", "V while split", "TERM",
                               "LANG", "LC_ALL", "TESSALY_NO_BACKUP", "tessaly(1)"})
        EXPECT_NE(help.find(wanted), std::string::npos) << wanted;
}

TEST(CommandLine, VersionNamesTheOneVersion) {
    // Pins both the printed text and the constant itself.
    EXPECT_EQ(VersionText(), "tessaly " + std::string(TessalyVersion) + "\n");
    EXPECT_EQ(TessalyVersion, "1.0");
}

TEST(CommandLine, TerminalsThatCannotShowTheScreens) {
    struct Case {
        void (*Change)(TerminalFacts&);
        std::string Expected;
    };
    // Each case starts from the good terminal; an empty expected text means no refusal. When both
    // streams are not terminals, standard input is named, and a TERM value with control bytes is
    // shown with them escaped.
    const Case cases[] = {
        {[](TerminalFacts&) {}, ""},
        {[](TerminalFacts& f) { f.InputIsTerminal = false; },
         "tessaly: standard input is not a terminal; Tessaly needs a full-screen terminal"},
        {[](TerminalFacts& f) { f.OutputIsTerminal = false; },
         "tessaly: standard output is not a terminal; Tessaly needs a full-screen terminal"},
        {[](TerminalFacts& f) {
             f.InputIsTerminal = false;
             f.OutputIsTerminal = false;
         },
         "tessaly: standard input is not a terminal; Tessaly needs a full-screen terminal"},
        {[](TerminalFacts& f) { f.TermSet = false; },
         "tessaly: TERM is not set; set it to the terminal's type, such as xterm-256color"},
        {[](TerminalFacts& f) {
             f.TermName = "vt52x\x1B]0;title\x07";
             f.TermKnown = false;
         },
         "tessaly: the terminal type \"vt52x\\x1B]0;title\\x07\" is not known here (no terminfo "
         "entry)"},
        {[](TerminalFacts& f) {
             f.TermName = "dumb";
             f.CanMoveCursor = false;
         },
         "tessaly: the terminal type \"dumb\" cannot move the cursor; Tessaly needs a full-screen "
         "terminal"},
    };
    for (const Case& c : cases) {
        TerminalFacts facts = AGoodTerminal();
        c.Change(facts);
        EXPECT_EQ(TerminalRefusal(facts), c.Expected);
    }
}

TEST(CommandLine, PrintableTextEscapesControlAndHighBytes) {
    EXPECT_EQ(PrintableText("plain name-1.0/x y"), "plain name-1.0/x y");
    // The length 10 keeps the trailing NUL, which a C string would lose. Every control byte, 0x7F
    // and each byte from 0x80 up, 0xC3 and 0xA9 alike, becomes \x followed by two upper-case hex
    // digits.
    EXPECT_EQ(PrintableText(std::string("\x1B[2J\x9B\x07\x7F\xC3\xA9\0", 10)),
              "\\x1B[2J\\x9B\\x07\\x7F\\xC3\\xA9\\x00");
}

TEST(CommandLine, WhyADirectoryCannotBeEntered) {
    // ENOENT and ENOTDIR get wording of their own; EACCES gets the system's message after "cannot
    // start in". The name is escaped in every form.
    EXPECT_EQ(DirectoryRefusal("saves", ENOENT), "tessaly: saves: no such directory");
    EXPECT_EQ(DirectoryRefusal("SAVE.DAT", ENOTDIR), "tessaly: SAVE.DAT: not a directory");
    EXPECT_EQ(DirectoryRefusal("locked", EACCES),
              "tessaly: cannot start in locked: Permission denied");
    EXPECT_EQ(DirectoryRefusal("\x1B[31m", ENOENT), "tessaly: \\x1B[31m: no such directory");
}
