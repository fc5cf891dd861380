// The screen kit: frames and titles, coloured text and key help, message
// boxes, and yes/no questions.
#include "ui/ScreenKit.h"

// Corners first, then both horizontal edges, then the sides, then the inside blanked in the
// current colours; a frame two columns wide has no edge or inside cells.
void DrawFrame(int x1, int y1, int x2, int y2) {
    WriteAt(x1, y1, "\xC9");
    WriteAt(x2, y1, "\xBB");
    WriteAt(x1, y2, "\xC8");
    WriteAt(x2, y2, "\xBC");
    for (int y : {y1, y2}) {
        GotoXY(x1 + 1, y);
        for (int x = x1 + 1; x < x2; ++x) WriteChar(0xCD);
    }
    for (int y = y1 + 1; y < y2; ++y) {
        WriteAt(x1, y, "\xBA");
        WriteAt(x2, y, "\xBA");
    }
    for (int y = y1 + 1; y < y2; ++y) {
        GotoXY(x1 + 1, y);
        for (int x = x1 + 1; x < x2; ++x) WriteChar(' ');
    }
}

void ClearRect(int x1, int y1, int x2, int y2) {
    // A rectangle off the screen or with its corners swapped clears nothing; otherwise the window
    // goes back to the full screen so later coordinates stay screen-relative.
    bool onScreen = x1 >= 1 && y1 >= 1 && x2 <= ScreenColumns && y2 <= ScreenRows;
    if (!onScreen || x1 > x2 || y1 > y2) return;
    SetWindow(x1, y1, x2, y2);
    ClearWindow();
    SetWindow(1, 1, ScreenColumns, ScreenRows);
}

void WriteAt(int x, int y, std::string_view text) {
    GotoXY(x, y);
    WriteText(text);
}

void WriteAt(int x, int y, int colour, std::string_view text) {
    SetTextColor(colour);
    WriteAt(x, y, text);
}

void DrawTitle(int x, int y, std::string_view title) {
    GotoXY(x, y);
    WriteText(TitleOpen);
    WriteText(title);
    WriteText(TitleClose);
}

std::string DisplayForm(std::string_view text) {
    // Works on a copy, byte by byte, so the length never changes: a carriage return (13) in the
    // middle of a name becomes one space.
    std::string shown(text);
    for (auto& c : shown) {
        auto code = static_cast<uint8_t>(c);
        if (code == 7 || code == 8 || (code >= 10 && code <= 13) || code == 255) c = ' ';
    }
    return shown;
}

void WriteAcceptedValue(int x, int y, std::string_view label, std::string_view value) {
    SetTextBackground(Black);
    WriteAt(x, y, LightGrey, label);
    SetTextBackground(Blue);
    // The value is written where the label left the cursor, so it starts right after the label, in
    // light grey on blue.
    WriteText(value);
    SetTextBackground(Black);
}

void WriteColoured(int x, int y, std::initializer_list<ColouredText> pieces) {
    GotoXY(x, y);
    for (const auto& piece : pieces) {
        SetTextColor(piece.Colour);
        WriteText(piece.Text);
    }
}

void WriteKeyHelp(int x, int y, std::string_view key, std::string_view text) {
    WriteColoured(x, y, {{Cyan, key}, {LightGrey, text}});
}

void ShowMessageBox(const MessageBoxPlace& place, const std::vector<MessageLine>& lines) {
    SetTextBackground(Red);
    SetTextColor(LightGrey);
    DrawFrame(place.X1, place.Y1, place.X2, place.Y2);
    DrawTitle(place.TitleX, place.Y1, "Error");
    const int inside = place.X2 - place.X1 - 1;
    for (const auto& line : lines) {
        // X 0 centres the text inside the frame: with X1 10 and X2 50 the inside is 39 cells, so
        // 19 characters start at 11 + (39 - 19) / 2 = 21.
        const int x = line.X ? line.X : place.X1 + 1 + (inside - static_cast<int>(line.Text.size())) / 2;
        WriteAt(x, line.Y, line.Colour, line.Text);
    }
    WriteAt(place.HintX, place.HintY, LightGrey, "Hit any key to continue.");
    // The key read is thrown away.
    ReadKeyEvent();
}

void DrawYesNo(int x, int y) {
    WriteColoured(x, y, {{Cyan, "Y"}, {LightGrey, ")es or "}, {Cyan, "N"}, {LightGrey, ")o"}});
}

bool ReadYesNo() {
    for (;;) {
        // Any other key is ignored and the loop reads again.
        switch (FoldLetter(ReadKeyEvent().Char)) {
        case 'Y': return true;
        case 'N': case KeyEsc: return false;
        default: break;
        }
    }
}
