// A test program for the end-to-end tests of the terminal back-end. Through
// the real console it shows:
//   rows 1-16  every code 0..255 of the PC character set, "|" then sixteen
//              glyphs a column apart, then "|" in column 33;
//   row 18     "A".."P" in the text colours 0..15 on black;
//   row 19     "X" in light grey on the backgrounds 0..7;
//   row 20     "BLINK" in blinking white on red;
//   row 22     "Key <count>: <char> <scan>" in hex for the last key read;
//   row 23     after "s", a scan that only asks whether a key is waiting:
//              "Scanning <n>" while it runs, "Scan stopped" once a key
//              arrives; that key is then shown, and Esc there does not
//              end the program;
// with the cursor visible at column 5 of row 24. Esc ends it; "o" makes the
// stack overflow.
#include <cstdio>
#include <string>

#include "ui/Console.h"
#include "ui/ScreenKit.h"

namespace {
// Characters 7, 8, 10 and 13 act when written, so their glyphs are placed
// in the console's cells directly.
void PlaceGlyph(int x, int y, uint8_t code) {
    if (code == 7 || code == 8 || code == 10 || code == 13) {
        const_cast<ScreenCell&>(CellAt(x, y)) = {code, GetTextAttr()};
        return;
    }
    GotoXY(x, y);
    WriteChar(code);
}

void DrawGlyphs() {
    for (int row = 0; row < 16; ++row) {
        WriteAt(1, row + 1, "|");
        for (int column = 0; column < 16; ++column)
            PlaceGlyph(2 + 2 * column, row + 1, static_cast<uint8_t>(row * 16 + column));
        WriteAt(33, row + 1, "|");
    }
}

void DrawColours() {
    for (int colour = 0; colour < 16; ++colour) {
        SetTextColor(colour);
        WriteAt(1 + colour, 18, std::string(1, static_cast<char>('A' + colour)));
    }
    SetTextColor(LightGrey);
    for (int background = 0; background < 8; ++background) {
        SetTextBackground(background);
        WriteAt(1 + background, 19, "X");
    }
    SetTextBackground(Red);
    WriteAt(1, 20, White + Blinking, "BLINK");
    SetTextAttr(LightGrey);
}

void Scan() {
    char text[40];
    for (long n = 0; !KeyWaiting(); ++n) {
        std::snprintf(text, sizeof text, "Scanning %ld", n / 1000);
        WriteAt(1, 23, text);
    }
    WriteAt(1, 23, "Scan stopped          ");
}

// Deep enough for any stack: each call keeps a frame the compiler cannot
// fold away.
int Overflow(int depth) {
    volatile char frame[256];
    frame[depth % 256] = static_cast<char>(depth);
    return depth > 1'000'000'000 ? frame[0] : Overflow(depth + 1) + frame[depth % 256];
}

void ShowKey(int count, KeyEvent key) {
    char text[40];
    std::snprintf(text, sizeof text, "Key %d: %02X %02X   ", count, key.Char, key.Scan);
    WriteAt(1, 22, text);
    GotoXY(5, 24);
}
} // namespace

int main() {
    ConsoleOpen();
    DrawGlyphs();
    DrawColours();
    int count = 0;
    ShowKey(count, NoKey);
    for (;;) {
        KeyEvent key = ReadKeyEvent();
        if (key.Char == KeyEsc) break;
        ShowKey(++count, key);
        if (key.Char == 'o') ShowKey(Overflow(0), key);
        if (key.Char != 's') continue;
        Scan();
        key = ReadKeyEvent(); // the key that stopped the scan, whatever it is
        ShowKey(++count, key);
    }
    SetTextAttr(LightGrey);
    ClearWindow();
    ConsoleClose();
    return 0;
}
