#pragma once
// A terminal for the tests of the drawing: it takes the bytes the drawing
// composes (cursor moves, SGR, the character sets, UTF-8) as the common
// terminals do, and keeps its cells. What it does not know fails the test.
#include <gtest/gtest.h>

#include <curses.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "backend/TerminalDraw.h"

// One cell of the terminal: the character (a byte of the alternate set
// where AltCharset) and how it was written.
struct TerminalCell {
    char32_t Ch = U' ';
    bool AltCharset = false;
    TerminalLook Look{-1, -1, 0};
    bool Written = false;
};

class TestTerminal {
  public:
    // lineFeedReturns: the terminal's driver adds a carriage return to a line
    // feed. wrapsAtOnce: writing the last column moves on to the next row
    // (and the bottom-right cell scrolls), else the cursor waits there.
    TestTerminal(int columns, int lines, bool lineFeedReturns, bool wrapsAtOnce)
        : Columns(columns), Lines(lines), LineFeedReturns(lineFeedReturns), WrapsAtOnce(wrapsAtOnce),
          Cells(size_t(lines), std::vector<TerminalCell>(size_t(columns))) {}

    void Take(std::string_view bytes) {
        for (size_t i = 0; i < bytes.size();) i = TakeAt(bytes, i);
    }
    const TerminalCell& At(int row, int column) const { return Cells.at(size_t(row)).at(size_t(column)); }
    // What the next character written gets.
    const TerminalLook& PenNow() const { return Pen; }
    bool AltCharsetNow() const { return Sets[Shifted] == '0'; }
    int Row = 0, Column = 0;
    bool Scrolled = false;

  private:
    int Columns, Lines;
    bool LineFeedReturns, WrapsAtOnce;
    std::vector<std::vector<TerminalCell>> Cells;
    TerminalLook Pen{-1, -1, 0};
    char Sets[2] = {'B', '0'}; // G0 and G1, as the terminal descriptions set them up
    int Shifted = 0;           // SO selects G1
    bool WrapPending = false;

    void Put(char32_t ch) {
        if (WrapPending) {
            WrapPending = false;
            Column = 0;
            LineFeed();
        }
        TerminalCell& cell = Cells[size_t(Row)][size_t(Column)];
        cell.Ch = ch;
        cell.AltCharset = Sets[Shifted] == '0';
        cell.Look = Pen;
        cell.Written = true;
        if (Column + 1 < Columns) {
            ++Column;
        } else if (WrapsAtOnce) {
            Column = 0;
            LineFeed();
        } else {
            WrapPending = true;
        }
    }
    void LineFeed() {
        if (Row + 1 < Lines) {
            ++Row;
            return;
        }
        Scrolled = true;
    }
    void Sgr(std::string_view params) {
        std::vector<int> p;
        int n = 0;
        bool any = false;
        for (char c : params) {
            if (c == ';') {
                p.push_back(any ? n : 0);
                n = 0;
                any = false;
            } else {
                n = n * 10 + (c - '0');
                any = true;
            }
        }
        p.push_back(any ? n : 0);
        for (size_t k = 0; k < p.size(); ++k) {
            const int v = p[k];
            if (v == 0) Pen = {-1, -1, 0};
            else if (v == 1) Pen.Attributes |= PenBold;
            else if (v == 4) Pen.Attributes |= PenUnderline;
            else if (v == 5) Pen.Attributes |= PenBlink;
            else if (v == 7) Pen.Attributes |= PenReverse;
            else if (v == 10) {} // the linux console's primary font
            else if (v >= 30 && v <= 37) Pen.Foreground = short(v - 30);
            else if (v == 39) Pen.Foreground = -1;
            else if (v >= 40 && v <= 47) Pen.Background = short(v - 40);
            else if (v == 49) Pen.Background = -1;
            else if (v >= 90 && v <= 97) Pen.Foreground = short(v - 90 + 8);
            else if (v >= 100 && v <= 107) Pen.Background = short(v - 100 + 8);
            else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
                (v == 38 ? Pen.Foreground : Pen.Background) = short(p[k + 2]);
                k += 2;
            } else ADD_FAILURE() << "SGR " << v;
        }
    }
    size_t Csi(std::string_view bytes, size_t i) {
        size_t end = i + 2;
        while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
        if (end >= bytes.size()) {
            ADD_FAILURE() << "a cut sequence";
            return bytes.size();
        }
        const std::string_view params = bytes.substr(i + 2, end - i - 2);
        const int first = params.empty() ? 0 : std::atoi(std::string(params).c_str());
        const int count = first == 0 ? 1 : first;
        const char final = bytes[end];
        if (final != 'm') WrapPending = false;
        switch (final) {
        case 'm': Sgr(params); break;
        case 'H': {
            const size_t semi = params.find(';');
            Row = std::max(1, first) - 1;
            Column = semi == std::string_view::npos ? 0 : std::atoi(std::string(params.substr(semi + 1)).c_str()) - 1;
            break;
        }
        case 'G': Column = count - 1; break;
        case 'C': Column = std::min(Columns - 1, Column + count); break;
        case 'D': Column = std::max(0, Column - count); break;
        default: ADD_FAILURE() << "CSI " << std::string(params) << final;
        }
        return end + 1;
    }
    size_t TakeAt(std::string_view bytes, size_t i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') return Csi(bytes, i);
        if (c == 0x1B && i + 2 < bytes.size() && (bytes[i + 1] == '(' || bytes[i + 1] == ')')) {
            Sets[bytes[i + 1] == '(' ? 0 : 1] = bytes[i + 2];
            return i + 3;
        }
        if (c == 0x1B) {
            ADD_FAILURE() << "ESC " << bytes.substr(i + 1, 3);
            return i + 1;
        }
        if (c == '\n' || c == '\r' || c == '\b') WrapPending = false;
        if (c == '\n') {
            LineFeed();
            if (LineFeedReturns) Column = 0;
            return i + 1;
        }
        if (c == '\r') {
            Column = 0;
            return i + 1;
        }
        if (c == '\b') {
            Column = std::max(0, Column - 1);
            return i + 1;
        }
        if (c == 0x0E || c == 0x0F) {
            Shifted = c == 0x0E;
            return i + 1;
        }
        if (c < 0x20 || c == 0x7F) {
            ADD_FAILURE() << "control byte " << int(c);
            return i + 1;
        }
        if (c < 0x80) {
            Put(c);
            return i + 1;
        }
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        char32_t ch = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) ch = ch << 6 | (static_cast<unsigned char>(bytes[i + size_t(k)]) & 0x3F);
        Put(ch);
        return i + size_t(extra) + 1;
    }
};

// A curses screen of a terminal type whose output goes nowhere: the
// terminal's description for the drawing to read.
class DescribedTerminal {
  public:
    explicit DescribedTerminal(const char* type)
        : Sink(std::tmpfile()), Input(std::fopen("/dev/null", "r")), Screen(newterm(type, Sink, Input)) {
        if (Screen) set_term(Screen);
    }
    ~DescribedTerminal() {
        if (Screen) {
            endwin();
            delscreen(Screen);
        }
        std::fclose(Sink);
        std::fclose(Input);
    }
    DescribedTerminal(const DescribedTerminal&) = delete;
    DescribedTerminal& operator=(const DescribedTerminal&) = delete;
    bool Ready() const { return Screen != nullptr; }

  private:
    FILE* Sink;
    FILE* Input;
    SCREEN* Screen;
};
