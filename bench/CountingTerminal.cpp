// The counting terminal of the drawing benchmarks: a curses screen writing to
// a temporary file, and the back-end's drawing run against it.
#include "CountingTerminal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>

CountingTerminal::CountingTerminal(const char* type) {
    std::setlocale(LC_ALL, "C.UTF-8");
    Sink = std::tmpfile();
    Input = std::fopen("/dev/null", "r");
    Screen = newterm(type, Sink, Input);
    set_term(Screen);
    leaveok(stdscr, TRUE);
    curs_set(0);
}

CountingTerminal::~CountingTerminal() {
    set_term(Screen);
    endwin();
    delscreen(Screen);
    std::fclose(Sink);
    std::fclose(Input);
}

int64_t CountingTerminal::Written() const {
    std::fflush(Sink);
    struct stat st {};
    fstat(fileno(Sink), &st);
    return st.st_size;
}

OwnDrawing::OwnDrawing(CountingTerminal& terminal) : Terminal(terminal) {
    Picture.Unicode = true;
    Picture.LineFeedKeepsColumn = true; // as curses leaves a real terminal's driver
    PrepareDrawing(Picture);
}

void OwnDrawing::Draw() {
    ComposeCells(Picture, PlaceConsole(ScreenColumns, ScreenRows), ScreenColumns, ScreenRows);
    const std::string& output = Picture.Output;
    if (!output.empty() && write(fileno(Terminal.Sink), output.data(), output.size()) < 0) return;
    Picture.Output.clear();
}
