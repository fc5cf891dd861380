// The entry point: reads the command line, enters the directory it names,
// refuses a terminal the program cannot use, and runs the editor.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "app/Program.h"

namespace {
// Asks the terminal description, without writing to the terminal, whether
// TERM names a terminal whose cursor can be placed anywhere.
TerminalFacts ReadTerminalFacts() {
    TerminalFacts facts{};
    facts.InputIsTerminal = isatty(STDIN_FILENO) == 1;
    facts.OutputIsTerminal = isatty(STDOUT_FILENO) == 1;
    const char* type = std::getenv("TERM");
    facts.TermSet = type != nullptr && *type != '\0';
    if (!facts.TermSet || !facts.OutputIsTerminal) return facts;
    facts.TermName = type;
    int error = 0;
    if (setupterm(type, STDOUT_FILENO, &error) != OK) return facts;
    facts.TermKnown = true;
    char cup[] = "cup";
    const char* move = tigetstr(cup);
    facts.CanMoveCursor = move != nullptr && move != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    return facts;
}

int PrintAndEnd(const std::string& text, int status) {
    std::fputs(text.c_str(), status == 0 ? stdout : stderr);
    return status;
}
} // namespace

int main(int argc, char** argv) {
    CommandLine line = ParseCommandLine(argc, argv);
    switch (line.Action) {
    case StartAction::ShowHelp: return PrintAndEnd(HelpText(), 0);
    case StartAction::ShowVersion: return PrintAndEnd(VersionText(), 0);
    case StartAction::Refuse: return PrintAndEnd(line.Error + "\n", ExitUsage);
    case StartAction::Edit: break;
    }
    if (!line.Directory.empty() && chdir(line.Directory.c_str()) != 0)
        return PrintAndEnd(DirectoryRefusal(line.Directory, errno) + "\n", ExitUsage);
    // Refused here, before any escape sequence is written: without a
    // terminal the screens would wait for ever or fill a file with them.
    std::string refusal = TerminalRefusal(ReadTerminalFacts());
    if (!refusal.empty()) return PrintAndEnd(refusal + "\n", ExitNoTerminal);
    return RunTessaly(BackupsWanted(line, std::getenv(NoBackupVariable.data())));
}
