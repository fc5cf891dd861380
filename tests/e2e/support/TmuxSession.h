#pragma once
// End-to-end tests: a real program in a real terminal. A TmuxSession runs
// one program at 80 x 25 (or another number of rows) in a tmux server of its
// own (its own socket), in a fresh scratch directory that the session removes
// again. Tests send keys, read the screen back as text, and wait for what
// they expect by polling with a time-out.
//
//   TmuxSession s;                      // build/tessaly by default
//   s.WriteFile("GAMEDAT.TSL", bytes);  // prepare the directory
//   s.Start();
//   ASSERT_TRUE(s.WaitForText("Games"));
//   s.Press("Down");
//   s.Type("hello");
//   s.Press("Escape");
//   EXPECT_EQ(s.WaitForExit(), 0);
//   EXPECT_EQ(s.ReadFile("GAMEDAT.TSL"), expected);
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/ScratchDir.h"

using namespace std::chrono_literals;

// A cell's look as the terminal shows it. Colours are the terminal's
// numbers (0..7, bright 8..15, or 16..255); -1 is the terminal's default.
struct CellStyle {
    int Foreground = -1;
    int Background = -1;
    bool Bold = false;
    bool Blink = false;
    bool Underline = false;
    bool Reverse = false;
};

struct ShownCell {
    char32_t Glyph = U' ';
    CellStyle Style;
};

struct CursorState {
    int Column; // 1-based
    int Row;
    bool Visible;
};

class TmuxSession {
  public:
    explicit TmuxSession(std::string program = TESSALY_BINARY, int rows = 25);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // The scratch directory the program starts in, and its files. Names are
    // host paths relative to it; WriteFile makes the directories above.
    const std::string& Directory() const { return Work.Path(); }
    void WriteFile(const std::string& name, std::string_view bytes) const;
    std::string ReadFile(const std::string& name) const;
    bool HasFile(const std::string& name) const;
    std::vector<std::string> Files() const; // names, sorted

    // Starts the program with the arguments given. Its locale is C.UTF-8
    // unless the environment given here ("NAME=value" entries, TERM too)
    // says otherwise.
    void Start(const std::vector<std::string>& environment = {},
               const std::vector<std::string>& arguments = {});
    // Instead of Start: an interactive shell with job control in the pane,
    // in the scratch directory, showing its prompt "$ ". RunFromShell types
    // the program's name and Enter; once it has ended (and the shell shows
    // its prompt), RecordExitStatusFromShell has the shell record the last
    // exit status for WaitForExit; RecordSettingsFromShell has it record the
    // terminal settings for TerminalSettingsRestored, as when the program is
    // stopped.
    void StartShell();
    void RunFromShell() const;
    void RecordExitStatusFromShell() const;
    void RecordSettingsFromShell() const;
    // Before Start: the program may write files of at most this many
    // 512-byte blocks (ulimit -f).
    void LimitFileSize(int blocks) { FileSizeLimit = blocks; }

    void Type(std::string_view text) const; // literal characters (an Esc in it is sent as is)
    void SendBytes(std::string_view bytes) const; // any bytes, also those that are not UTF-8
    void Paste(std::string_view bytes) const;     // a large input at once, as a paste
    // One key by its tmux name: Up, Down, Left, Right, Home, End, PPage,
    // NPage, IC, DC, BSpace, Enter, Escape, Tab, F1; with C- or M- for Ctrl
    // and Alt (C-PPage, M-p); a plain character is itself ("a").
    void Press(std::string_view key) const;
    void Resize(int columns, int rows) const;
    void SendSignal(int signal) const; // to the program itself

    // What the terminal shows; lines drawn from the alternate character set
    // read as the Unicode lines they show. Coordinates are 1-based.
    std::string Screen() const;   // every row, trailing blanks removed, each ending in a newline
    std::string Row(int y) const; // trailing blanks removed
    ShownCell CellAt(int x, int y) const;
    // The whole screen at once, [row][column] from 0, for checks of many cells.
    std::vector<std::vector<ShownCell>> Cells() const;
    CursorState Cursor() const;
    // A tmux format of the pane, as "#{alternate_on}" or "#{pane_title}".
    std::string Query(std::string_view format) const;

    bool WaitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = 5s) const;
    bool WaitForText(std::string_view text, std::chrono::milliseconds timeout = 5s) const;
    // The program's exit status (128 + n when signal n ended it), or nothing
    // when it is still running after the time-out.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout = 5s) const;

    // Every byte the program has written to the terminal so far.
    std::string Output() const;
    // Whether the terminal's line settings (stty) after the program are the
    // ones it had before; only known once the program has ended (or the
    // shell has recorded them).
    bool TerminalSettingsRestored() const;

  private:
    void StartScript(const std::string& script, const std::vector<std::string>& environment,
                     const std::vector<std::string>& arguments);
    std::string Tmux(std::vector<std::string> arguments) const;
    std::string Control(std::string_view name) const;

    std::string Program;
    int Rows;
    ScratchDir Work;
    ScratchDir Controls; // the script the pane runs, its records, tmux's settings
    std::string Socket;
    std::string SocketPath;
    bool Started = false;
    int FileSizeLimit = 0;
};
