#pragma once
// Where the module screen's parts stand, shared by the screen and the
// dialogs and boxes it opens in its help area.
#include <string_view>

// The row the frames end on: 25, or 24 while a 24-row terminal shows the
// screen (it then leaves out row 25, and its dialogs and boxes end higher).
int ModuleBottomRow();
// The help area (47,9)-(79,ModuleBottomRow()) framed in light grey on the background, with
// its title on the top edge at column titleX; the dialogs and boxes of the
// module screen draw there.
void DrawHelpArea(int background, int titleX, std::string_view title);
