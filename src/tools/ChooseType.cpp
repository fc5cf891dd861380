// The type chooser: its entries, where it opens and where its position mark
// stands, on the screen kit's modal list.
#include "tools/ChooseType.h"

#include <algorithm>
#include <vector>

#include "game/ValueCodec.h"
#include "text/Text.h"
#include "ui/ModalList.h"
#include "ui/ScreenKit.h"

int TypeEntryOf(int code) { return IsValidType(code) ? code - FirstType + 1 : 0; }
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
    return FitText(text, TypeEntryWidth);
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
std::vector<std::string> TypeEntryTexts() {
    std::vector<std::string> entries;
    for (int entry = 1; entry <= TypeEntries; ++entry) entries.push_back(TypeEntryText(entry));
    return entries;
}
} // namespace

std::optional<int> ChooseType(int x, int y, int rows, int initialCode) {
    ClearRect(x, y, 78, y + rows - 1);
    ModalList chooser{TypeEntryTexts(), {x, y, TypeEntryWidth}, OpenTypeChooser(rows, initialCode), PositionMarkRow};
    const std::optional<int> entry = RunModalList(chooser);
    if (!entry) return std::nullopt;
    return TypeCodeOf(*entry + 1);
}
