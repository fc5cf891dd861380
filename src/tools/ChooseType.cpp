#include "tools/ChooseType.h"

#include <algorithm>

#include "game/ValueCodec.h"
#include "text/Text.h"
#include "ui/ScreenKit.h"

int TypeEntryOf(int code) { return IsDesignedType(code) ? code - FirstType + 1 : 0; }
int TypeCodeOf(int entry) { return entry + FirstType - 1; }

std::string TypeEntryText(int entry) {
    static constexpr const char* Numeric[] = {
        " 4-byte  +/- 2,147,483,648 ", " 2-byte      0 thru 65,535 ", " 2-byte         +/- 32,767 ",
        " 1-byte         0 thru 255 ", " 1-byte            +/- 127 ",
    };
    if (entry >= 1 && entry <= 5) return Numeric[entry - 1];
    int letters = TypeCodeOf(entry);
    std::string text = letters < 10 ? "  " : " ";
    text += std::to_string(letters) + (letters == 1 ? " letter" : " letters");
    return FitText(text, 27);
}

// The chooser centres its opening entry by a rule of its own: the last page
// starts one entry earlier than the other lists' centring would put it.
ListCursor OpenTypeChooser(int rows, int initialCode) {
    rows = std::clamp(rows, 1, TypeEntries);
    ListCursor chooser{0, TypeEntryOf(SignedByte) - 1, rows, TypeEntries};
    const int entry = TypeEntryOf(initialCode);
    if (entry > 0) {
        chooser.Sel = entry - 1;
        const int half = rows / 2;
        if (entry >= TypeEntries - half)
            chooser.Top = TypeEntries - rows;
        else if (entry <= half)
            chooser.Top = 0;
        else
            chooser.Top = entry - half - 1;
    }
    return chooser;
}

int PositionMarkRow(const ListCursor& chooser) {
    return (chooser.Shown - 1) * 100 / (2500 / (chooser.Sel + 1));
}

namespace {
void DrawTypeChooser(const ListCursor& c, int x, int y) {
    SetTextBackground(Brown);
    SetTextColor(Yellow);
    for (int r = 0; r < c.Shown; ++r) WriteAt(x, y + r, TypeEntryText(c.Top + r + 1));
    WriteAt(x, y + c.Sel - c.Top, White, TypeEntryText(c.Sel + 1));
    SetTextColor(LightGrey);
    for (int r = 0; r < c.Shown; ++r) WriteAt(x + 28, y + r, "\xB1");
    WriteAt(x + 28, y + PositionMarkRow(c), "\x04");
}
} // namespace

std::optional<int> ChooseType(int x, int y, int rows, int initialCode) {
    ClearRect(x, y, 78, y + rows - 1);
    ListCursor chooser = OpenTypeChooser(rows, initialCode);
    for (;;) {
        DrawTypeChooser(chooser, x, y);
        const KeyEvent key = ReadKeyEvent();
        if (IsExtended(key)) {
            MoveListCursor(chooser, key.Scan);
        } else if (key.Char == KeyEnter) {
            return TypeCodeOf(chooser.Sel + 1);
        } else if (key.Char == KeyEsc) {
            SetTextBackground(Black);
            SetTextColor(LightGrey);
            return std::nullopt;
        }
    }
}
