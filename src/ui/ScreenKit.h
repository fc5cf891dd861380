#pragma once
// The pieces every screen is built from: outcomes, double frames,
// rectangle clearing, titles, yes/no questions and boxes that wait for a key.
// All drawing uses the current colours; only the helpers that take a colour
// change it, and they leave it set.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Console.h"
#include "ui/Keys.h"

void DrawFrame(int x1, int y1, int x2, int y2); // double line, inside blanked
void ClearRect(int x1, int y1, int x2, int y2); // leaves the window full screen, cursor at (1, 1)

constexpr std::string_view TitleOpen = "\xB5 ";  // "╡ "
constexpr std::string_view TitleClose = " \xC6"; // " ╞"

void WriteAt(int x, int y, std::string_view text);
void WriteAt(int x, int y, int colour, std::string_view text); // sets the text colour first
void DrawTitle(int x, int y, std::string_view title);          // "╡ " title " ╞" at (x, y)

// The text as the screen shows a stored name or value: the codes the console
// would act on (7, 8, 10, 13), the form feeds and tabs 11 and 12, and the
// blank-looking 255 become spaces, so a damaged record cannot break a layout.
std::string DisplayForm(std::string_view text);

// An accepted entry echoed in a dialog: the label in light grey on black and
// the value right after it on blue. Leaves the background black.
void WriteAcceptedValue(int x, int y, std::string_view label, std::string_view value);

// Pieces of one line in their own text colours, written one after the other
// from (x, y); the last colour stays set.
struct ColouredText {
    int Colour;
    std::string_view Text;
};
void WriteColoured(int x, int y, std::initializer_list<ColouredText> pieces);
// A key name or command letter in cyan, then its text in light grey, as help
// windows show them.
void WriteKeyHelp(int x, int y, std::string_view key, std::string_view text);

// How a dialog or command ended: it did its work, the user left it with Esc,
// or a check refused what was typed (the user has been told why).
enum class Outcome { Done, Cancelled, Refused };

// A red error box that waits for one key: the frame with " Error " on its
// top edge, lines of text, and "Hit any key to continue." on the hint row.
struct MessageBoxPlace {
    int X1, Y1, X2, Y2; // the frame
    int TitleX;
    int HintX, HintY;
};
// One line of a message; X 0 centres it between the frame's sides.
struct MessageLine {
    int X;
    int Y;
    std::string Text;
    int Colour = LightGrey;
};
// Draws the box with its lines and waits for one key, which does nothing
// else. What the box covered is for the caller to draw again.
void ShowMessageBox(const MessageBoxPlace& place, const std::vector<MessageLine>& lines);

// "Y)es or N)o" with the letters in cyan and the rest in light grey.
void DrawYesNo(int x, int y);
// Reads keys until Y, y, N, n or Esc; true only for Y or y.
bool ReadYesNo();
