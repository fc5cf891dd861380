// The entry point: reads the command line, enters the directory it names,
// refuses a terminal the program cannot use, and runs the editor.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "cli/ScriptCommandLine.h"
#include "cli/ScriptCommands.h"
#include "fs/FileSystem.h"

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

// The commands for scripts draw nothing: they run before anything asks
// about the terminal, and stdout may be a pipe.
int RunScript(int argc, char** argv) {
    RemoveTemporaryFileOnSignals();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const ScriptOutcome outcome = RunScriptCommand(arguments, std::getenv(NoBackupVariable.data()));
    std::fwrite(outcome.Out.data(), 1, outcome.Out.size(), stdout);
    std::fflush(stdout);
    std::fputs(outcome.Err.c_str(), stderr);
    return outcome.Status;
}
} // namespace

int main(int argc, char** argv) {
    if (IsScriptCommandLine(std::vector<std::string_view>(argv + 1, argv + argc))) return RunScript(argc, argv);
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
