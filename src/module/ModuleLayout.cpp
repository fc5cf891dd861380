// The module screen's layout shared with its dialogs: the bottom row of its
// frames and the framed help area.
#include "module/ModuleLayout.h"

#include "ui/ScreenKit.h"

int ModuleBottomRow() { return SpareRow() == ScreenRows ? ScreenRows - 1 : ScreenRows; }

void DrawHelpArea(int background, int titleX, std::string_view title) {
    SetTextBackground(background);
    SetTextColor(LightGrey);
    DrawFrame(47, 9, 79, ModuleBottomRow());
    DrawTitle(titleX, 9, title);
}
