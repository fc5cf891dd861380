#pragma once
// A curses screen of a given terminal type whose output goes to a temporary
// file instead of a terminal: the file's size counts the bytes sent. The
// back-end's drawing writes to it as it writes to the terminal.
#include <curses.h>

#include <cstdint>
#include <cstdio>

#include "backend/TerminalDraw.h"

struct CountingTerminal {
    explicit CountingTerminal(const char* type);
    ~CountingTerminal();
    CountingTerminal(const CountingTerminal&) = delete;
    CountingTerminal& operator=(const CountingTerminal&) = delete;
    int64_t Written() const;

    FILE* Sink;
    FILE* Input;
    SCREEN* Screen;
};

// The back-end's drawing of the console on a counting terminal of 80 x 25,
// in a UTF-8 locale, the cursor hidden.
struct OwnDrawing {
    explicit OwnDrawing(CountingTerminal& terminal);
    void Draw();

    CountingTerminal& Terminal;
    TerminalPicture Picture{};
};
