// The real program in a tmux session: files in, keys in, and the screen
// read back cell by cell with its colours.
#include "e2e/support/TmuxSession.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "text/Cp437.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* SessionName = "e2e";
constexpr int Columns = 80;

// The pane runs this script: it records the terminal settings, waits for the
// harness to say go (after it has attached the output log), leaves a line on
// the screen that the program must clear, runs the program under its own
// process id, and records the exit status and the settings afterwards. $1 is
// the control directory, the program and its arguments follow. The
// program's TERM and file size limit come in E2E_TERM and E2E_FILE_LIMIT, as
// tmux sets TERM itself.
constexpr const char* RunScript = R"(controls=$1
shift
stty -g > "$controls/settings.before"
read go
echo "Text on the screen before the program started"
ulimit -c 0
sh -c 'echo $$ > "$0/pid"
if [ -n "$E2E_TERM" ]; then TERM=$E2E_TERM; export TERM; fi
if [ -n "$E2E_FILE_LIMIT" ]; then ulimit -f "$E2E_FILE_LIMIT"; fi
unset E2E_TERM E2E_FILE_LIMIT
exec "$@"' "$controls" "$@"
echo $? > "$controls/status.part"
stty -g > "$controls/settings.after"
mv "$controls/status.part" "$controls/status"
read done
)";

// The pane of StartShell runs this script: it records the terminal settings,
// waits for the harness to say go, and becomes an interactive shell with job
// control, from which the tests start the program as a user would.
constexpr const char* ShellScript = R"(stty -g > "$1/settings.before"
read go
unset ENV
PS1='$ ' exec /bin/sh -i
)";

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs a command without a shell and returns what it wrote to stdout.
std::string Run(const std::vector<std::string>& arguments, int* exitStatus = nullptr) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        unsetenv("TMUX"); // the tests may themselves run inside tmux
        std::vector<char*> argv;
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (exitStatus) *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// A terminal type with a working description here: tmux's own when the
// machine has it.
std::string ChooseTerminalType() {
    for (const char* type : {"tmux-256color", "screen-256color"}) {
        int status = -1;
        Run({"infocmp", type}, &status);
        if (status == 0) return type;
    }
    return "screen";
}

// Applies one SGR code that takes no parameters of its own.
void ApplySgrCode(CellStyle& style, int n) {
    switch (n) {
    case 0: style = CellStyle{}; return;
    case 1: case 22: style.Bold = n == 1; return;
    case 4: case 24: style.Underline = n == 4; return;
    case 5: case 25: style.Blink = n == 5; return;
    case 7: case 27: style.Reverse = n == 7; return;
    case 39: style.Foreground = -1; return;
    case 49: style.Background = -1; return;
    default: break;
    }
    if (n >= 30 && n <= 37) style.Foreground = n - 30;
    if (n >= 90 && n <= 97) style.Foreground = n - 90 + 8;
    if (n >= 40 && n <= 47) style.Background = n - 40;
    if (n >= 100 && n <= 107) style.Background = n - 100 + 8;
}

// Applies the parameters of one SGR sequence ("1;31", "38;5;200") to a style.
void ApplySgr(CellStyle& style, const std::string& parameters) {
    std::vector<int> p;
    std::istringstream in(parameters);
    for (std::string item; std::getline(in, item, ';');)
        p.push_back(item.empty() ? 0 : std::stoi(item));
    if (p.empty()) p.push_back(0);
    for (size_t i = 0; i < p.size(); ++i) {
        int n = p[i];
        if (n != 38 && n != 48) {
            ApplySgrCode(style, n);
            continue;
        }
        // 38 and 48 take their colour from the parameters after them.
        int& colour = n == 38 ? style.Foreground : style.Background;
        if (i + 2 < p.size() && p[i + 1] == 5) {
            colour = p[i + 2];
            i += 2;
        } else if (i + 4 < p.size() && p[i + 1] == 2) {
            colour = -2; // a direct colour: not one of the numbered ones
            i += 4;
        }
    }
}

// The glyphs the VT100 line-drawing set shows for the letters ` to ~, and
// the arrows and block that curses adds to it.
char32_t AlternateGlyph(char32_t letter) {
    static constexpr std::u32string_view Lines = U"◆▒␉␌␍␊°±␤␋┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│≤≥π≠£·";
    if (letter >= U'`' && letter <= U'~') return Lines[letter - U'`'];
    switch (letter) {
    case U'+': return U'→';
    case U',': return U'←';
    case U'-': return U'↑';
    case U'.': return U'↓';
    case U'0': return U'█';
    default: return letter;
    }
}

// Reads one UTF-8 character at text[i] and moves i past it.
char32_t NextCharacter(const std::string& text, size_t& i) {
    unsigned char lead = static_cast<unsigned char>(text[i++]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t ch = extra ? lead & (0x3F >> extra) : lead;
    for (; extra > 0 && i < text.size(); --extra)
        ch = (ch << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    return ch;
}

// Parses what capture-pane -e prints: the style and the character set carry
// on from one line to the next. Every character takes one column.
std::vector<std::vector<ShownCell>> ParseCapture(const std::string& capture) {
    std::vector<std::vector<ShownCell>> rows(1);
    CellStyle style;
    bool alternate = false;
    for (size_t i = 0; i < capture.size();) {
        char c = capture[i];
        if (c == '\n') {
            rows.emplace_back();
            ++i;
        } else if (c == '\x0E' || c == '\x0F') {
            alternate = c == '\x0E';
            ++i;
        } else if (c == '\x1B' && i + 2 < capture.size() && capture[i + 1] == '(') {
            alternate = capture[i + 2] == '0';
            i += 3;
        } else if (c == '\x1B' && i + 1 < capture.size() && capture[i + 1] == '[') {
            size_t end = i + 2;
            while (end < capture.size() && !std::isalpha(static_cast<unsigned char>(capture[end])))
                ++end;
            if (end < capture.size() && capture[end] == 'm')
                ApplySgr(style, capture.substr(i + 2, end - i - 2));
            i = end + 1;
        } else {
            char32_t ch = NextCharacter(capture, i);
            rows.back().push_back({alternate ? AlternateGlyph(ch) : ch, style});
        }
    }
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

std::string Utf8(char32_t ch) {
    std::string out;
    AppendUtf8(out, ch);
    return out;
}

std::string TrimmedText(const std::vector<ShownCell>& row) {
    std::string text;
    for (const ShownCell& cell : row)
        text += Utf8(cell.Glyph);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}
} // namespace

TmuxSession::TmuxSession(std::string program, int rows) : Program(std::move(program)), Rows(rows) {
    Socket = "tessaly-e2e-" + fs::path(Controls.Path()).filename().string();
    Controls.MakeFile("run.sh", RunScript);
    Controls.MakeFile("shell.sh", ShellScript);
    Controls.MakeFile("tmux.conf", "set -g default-terminal " + ChooseTerminalType() +
                                       "\nset -g escape-time 0\nset -g status off\n");
}

TmuxSession::~TmuxSession() {
    if (!Started) return;
    Tmux({"kill-server"});
    if (!SocketPath.empty()) unlink(SocketPath.c_str()); // tmux leaves it behind
}

std::string TmuxSession::Control(std::string_view name) const {
    return Controls / name;
}

std::string TmuxSession::Tmux(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"tmux", "-u", "-L", Socket, "-f", Control("tmux.conf")});
    return Run(arguments);
}

void TmuxSession::WriteFile(const std::string& name, std::string_view bytes) const {
    Work.MakeFile(name, bytes);
}

std::string TmuxSession::ReadFile(const std::string& name) const {
    return ReadWhole(Work / name);
}

bool TmuxSession::HasFile(const std::string& name) const {
    return fs::exists(Work / name);
}

std::vector<std::string> TmuxSession::Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Work.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void TmuxSession::Start(const std::vector<std::string>& environment,
                        const std::vector<std::string>& arguments) {
    StartScript("run.sh", environment, arguments);
}

void TmuxSession::StartShell() {
    StartScript("shell.sh", {}, {});
    if (!WaitFor([&] { return ("\n" + Screen()).find("\n$\n") != std::string::npos; }))
        throw std::runtime_error("the shell in tmux gave no prompt");
}

namespace {
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}
} // namespace

// The program is the shell's own job, as when a user starts it: a job of
// several processes would be reported stopped before the program is.
void TmuxSession::RunFromShell() const {
    Type(Quoted(Program));
    Press("Enter");
}

void TmuxSession::RecordExitStatusFromShell() const {
    Type("echo $? > " + Quoted(Control("status.part")) + " && mv " + Quoted(Control("status.part")) + " " +
         Quoted(Control("status")));
    Press("Enter");
}

void TmuxSession::RecordSettingsFromShell() const {
    fs::remove(Control("settings.after"));
    Type("stty -g > " + Quoted(Control("settings.part")) + " && mv " + Quoted(Control("settings.part")) + " " +
         Quoted(Control("settings.after")));
    Press("Enter");
    if (!WaitFor([&] { return fs::exists(Control("settings.after")); }))
        throw std::runtime_error("the shell did not record the terminal settings");
}

void TmuxSession::StartScript(const std::string& script, const std::vector<std::string>& environment,
                              const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"new-session", "-d",
                                        "-s",          SessionName,
                                        "-x",          std::to_string(Columns),
                                        "-y",          std::to_string(Rows),
                                        "-c",          Work.Path(),
                                        "-e",          "LC_ALL=C.UTF-8"};
    for (const std::string& variable : environment) {
        command.push_back("-e");
        command.push_back(variable.starts_with("TERM=") ? "E2E_" + variable : variable);
    }
    if (FileSizeLimit > 0) {
        command.push_back("-e");
        command.push_back("E2E_FILE_LIMIT=" + std::to_string(FileSizeLimit));
    }
    for (const std::string& word :
         {std::string("/bin/sh"), Control(script), Controls.Path(), Program})
        command.push_back(word);
    command.insert(command.end(), arguments.begin(), arguments.end());
    Tmux(command);
    Started = true;
    SocketPath = Query("#{socket_path}");
    Tmux({"pipe-pane", "-O", "-t", SessionName, "cat > '" + Control("output") + "'"});
    if (!WaitFor([&] { return fs::exists(Control("settings.before")); }))
        throw std::runtime_error("the terminal in tmux did not start");
    Tmux({"send-keys", "-t", SessionName, "Enter"});
}

void TmuxSession::Type(std::string_view text) const {
    Tmux({"send-keys", "-t", SessionName, "-l", "--", std::string(text)});
}

void TmuxSession::SendBytes(std::string_view bytes) const {
    std::vector<std::string> command = {"send-keys", "-t", SessionName, "-H"};
    char hex[3];
    for (char c : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
        command.push_back(hex);
    }
    Tmux(command);
}

void TmuxSession::Paste(std::string_view bytes) const {
    std::ofstream(Control("paste"), std::ios::binary) << bytes;
    Tmux({"load-buffer", "-b", "e2e", Control("paste")});
    Tmux({"paste-buffer", "-d", "-r", "-b", "e2e", "-t", SessionName});
}

void TmuxSession::Press(std::string_view key) const {
    Tmux({"send-keys", "-t", SessionName, "--", std::string(key)});
}

void TmuxSession::Resize(int columns, int rows) const {
    Tmux({"resize-window", "-t", SessionName, "-x", std::to_string(columns), "-y",
          std::to_string(rows)});
}

void TmuxSession::SendSignal(int signal) const {
    if (!WaitFor([&] { return !ReadWhole(Control("pid")).empty(); }))
        throw std::runtime_error("the program never started");
    kill(static_cast<pid_t>(std::stol(ReadWhole(Control("pid")))), signal);
}

std::vector<std::vector<ShownCell>> TmuxSession::Cells() const {
    return ParseCapture(Tmux({"capture-pane", "-p", "-e", "-N", "-t", SessionName}));
}

std::string TmuxSession::Screen() const {
    std::string text;
    for (const auto& row : Cells())
        text += TrimmedText(row) + "\n";
    return text;
}

std::string TmuxSession::Row(int y) const {
    auto rows = Cells();
    return y >= 1 && y <= static_cast<int>(rows.size())
               ? TrimmedText(rows[static_cast<size_t>(y - 1)])
               : "";
}

ShownCell TmuxSession::CellAt(int x, int y) const {
    auto rows = Cells();
    if (y < 1 || y > static_cast<int>(rows.size())) return {};
    const auto& row = rows[static_cast<size_t>(y - 1)];
    return x >= 1 && x <= static_cast<int>(row.size()) ? row[static_cast<size_t>(x - 1)]
                                                       : ShownCell{};
}

CursorState TmuxSession::Cursor() const {
    std::istringstream in(Query("#{cursor_x} #{cursor_y} #{cursor_flag}"));
    CursorState cursor{};
    int visible = 0;
    in >> cursor.Column >> cursor.Row >> visible;
    ++cursor.Column;
    ++cursor.Row;
    cursor.Visible = visible != 0;
    return cursor;
}

std::string TmuxSession::Query(std::string_view format) const {
    std::string value = Tmux({"display-message", "-p", "-t", SessionName, std::string(format)});
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

bool TmuxSession::WaitFor(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms); // between two polls
    }
}

bool TmuxSession::WaitForText(std::string_view text, std::chrono::milliseconds timeout) const {
    return WaitFor([&] { return Screen().find(text) != std::string::npos; }, timeout);
}

std::optional<int> TmuxSession::WaitForExit(std::chrono::milliseconds timeout) const {
    if (!WaitFor([&] { return fs::exists(Control("status")); }, timeout)) return std::nullopt;
    return std::stoi(ReadWhole(Control("status")));
}

std::string TmuxSession::Output() const {
    return ReadWhole(Control("output"));
}

bool TmuxSession::TerminalSettingsRestored() const {
    return fs::exists(Control("settings.after")) &&
           ReadWhole(Control("settings.before")) == ReadWhole(Control("settings.after"));
}
