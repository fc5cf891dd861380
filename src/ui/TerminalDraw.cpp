/*
 * Turns the console's cells into curses output on stdscr. PrepareColours runs once curses is up:
 * it picks how blinking looks, the palette and the pair numbering, and declares every colour pair.
 * DrawCells then reads each console row through CellAt and rewrites it with DrawnRow so that
 * blanks borrow a neighbour's attribute. It passes to PutCell only the cells that differ from
 * picture.Shown, and PutCell maps the attribute through LookOfAttribute and the character to
 * Unicode, to a line-drawing glyph or to ASCII. Nothing here refreshes the terminal; that is left
 * to the caller.
 */
#include "ui/TerminalDraw.h"

#include "ui/Cp437.h"

namespace {
bool IsBlank(uint8_t code) { return code == ' ' || code == 0 || code == 255; }
// Keeps bits 4..6 of the attribute and leaves the blink bit to Blinks: 0x9E gives 0x10.
int BackgroundOf(uint8_t attr) { return attr & 0x70; }
bool Blinks(uint8_t attr) { return (attr & 0x80) != 0; }

// Whether a blank of attribute blank may take attribute other and look the
// same: the background must match, and so must blinking where the terminal
// shows it by other means (underline, reverse).
bool MayTake(uint8_t blank, uint8_t other, bool realBlink) {
    // Example: a blank of 0x1F may take 0x1E, but never 0x2E, whose background differs; where
    // underline or reverse shows blinking, it may not take 0x9E either.
    return BackgroundOf(blank) == BackgroundOf(other) && (realBlink || Blinks(blank) == Blinks(other));
}

void PutCell(const TerminalPicture& picture, int row, int column, ScreenCell cell) {
    // The pair goes into each written cell together with bold, the blink look and reverse, so each
    // cell carries its whole look.
    CellLook look = LookOfAttribute(cell.Attr, picture.Palette, picture.Pairs);
    attr_t attrs = (look.Bold ? A_BOLD : 0) | (look.Blink ? picture.BlinkLook : 0) |
                   (look.Reverse ? A_REVERSE : 0);
    if (picture.Unicode) {
        // setcchar takes a null-terminated wide string, so one Unicode character is followed by a
        // 0.
        wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.Char)), 0};
        cchar_t wide;
        setcchar(&wide, text, attrs, look.Pair, nullptr);
        mvwadd_wch(stdscr, row, column, &wide);
        return;
    }
    // Characters with a curses line-drawing form are sent as that ACS glyph, and the others as
    // Cp437ToAscii's character; the cast through unsigned char keeps a byte above 127 from
    // sign-extending into the attribute bits of chtype.
    char letter = Cp437ToAcsLetter(cell.Char);
    chtype glyph = letter ? NCURSES_ACS(letter)
                          : static_cast<chtype>(static_cast<unsigned char>(Cp437ToAscii(cell.Char)));
    mvwaddch(stdscr, row, column, glyph | attrs | COLOR_PAIR(look.Pair));
}

// Char and Attr are all that decide what a cell looks like, so equal cells need no new output.
bool SameCell(ScreenCell a, ScreenCell b) { return a.Char == b.Char && a.Attr == b.Attr; }

// Blinking cells stay distinguishable on terminals that cannot blink.
attr_t ChooseBlinkLook() {
    // termattrs gives the attributes the terminal supports: real blinking comes first, then
    // underline, and reverse when it offers neither.
    attr_t supported = termattrs();
    if (supported & A_BLINK) return A_BLINK;
    if (supported & A_UNDERLINE) return A_UNDERLINE;
    return A_REVERSE;
}
} // namespace

// Integer division puts any odd surplus on the right or at the bottom; with a 100 x 30 terminal,
// Left is 10 and Top is 2. When the console does not fit, Top and Left stay 0.
ConsolePlacement PlaceConsole(int columns, int lines) {
    ConsolePlacement placement{};
    placement.Fits = columns >= ScreenColumns && lines >= ScreenRows;
    if (placement.Fits) {
        placement.Top = (lines - ScreenRows) / 2;
        placement.Left = (columns - ScreenColumns) / 2;
    }
    return placement;
}

bool SamePlacement(ConsolePlacement a, ConsolePlacement b) {
    return a.Fits == b.Fits && a.Top == b.Top && a.Left == b.Left;
}

// Console rows count from 1, so y = 1 lands on Top itself.
int TerminalRowOf(ConsolePlacement placement, int y) { return placement.Top + y - 1; }

// Filled left to right, so a blank may take what the blank before it already took, carrying one
// attribute through a whole run of blanks.
void DrawnRow(const ScreenCell (&row)[ScreenColumns], bool realBlink, ScreenCell (&drawn)[ScreenColumns]) {
    for (int x = 0; x < ScreenColumns; ++x) {
        drawn[x] = row[x];
        if (!IsBlank(row[x].Char)) continue;
        // Compares with the neighbour's drawn attribute, not its original one.
        if (x > 0 && MayTake(row[x].Attr, drawn[x - 1].Attr, realBlink)) {
            drawn[x].Attr = drawn[x - 1].Attr;
            continue;
        }
        // Looks ahead only while the background stays the same; the first non-blank decides, and
        // if MayTake refuses it, the blank keeps its own attribute.
        for (int next = x + 1; next < ScreenColumns && BackgroundOf(row[next].Attr) == BackgroundOf(row[x].Attr); ++next) {
            if (IsBlank(row[next].Char)) continue;
            if (MayTake(row[x].Attr, row[next].Attr, realBlink)) drawn[x].Attr = row[next].Attr;
            break;
        }
    }
}

// Starts from no colours and pairs from zero, so a terminal without colours, or one where
// start_color fails, still leaves a consistent picture.
void PrepareColours(TerminalPicture& picture) {
    picture.BlinkLook = ChooseBlinkLook();
    picture.Palette = NoColours;
    picture.Pairs = PairNumbering::FromZero;
    if (!has_colors() || start_color() == ERR) return;
    picture.Palette = PaletteFor(COLORS, COLOR_PAIRS);
    if (picture.Palette == NoColours) return;
    picture.Pairs = NumberingFor(picture.Palette, COLOR_PAIRS);
    // Pair 0 is light grey on black: what lies around the console, and with
    // pairs from zero its light grey on black cells, are drawn with explicit
    // colours, never the terminal's own default colours.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    // Backgrounds run over 8 colours, since the top bit of the attribute is blink; text colours
    // run over the palette's 8 or 16. Pair 0 is skipped because assume_default_colors has already
    // declared it.
    for (int background = 0; background < 8; ++background)
        for (int foreground = 0; foreground < picture.Palette; ++foreground) {
            short pair = ColourPairFor(foreground, background, picture.Palette, picture.Pairs);
            if (pair != 0) init_pair(pair, AnsiColour(foreground), AnsiColour(background));
        }
}

void DrawCells(TerminalPicture& picture, ConsolePlacement placement) {
    // A moved console makes Shown describe terminal places that no longer hold it, so everything
    // is redrawn and werase clears what was left around the old place.
    if (!SamePlacement(placement, picture.Placement)) picture.ShownValid = false;
    picture.Placement = placement;
    if (!picture.ShownValid) werase(stdscr);
    // Only true blinking lets DrawnRow ignore blink differences between a blank and its neighbour.
    const bool realBlink = picture.BlinkLook == A_BLINK;
    ScreenCell row[ScreenColumns];
    ScreenCell drawn[ScreenColumns];
    for (int y = 1; y <= ScreenRows; ++y) {
        for (int x = 1; x <= ScreenColumns; ++x) row[x - 1] = CellAt(x, y);
        DrawnRow(row, realBlink, drawn);
        const int terminalRow = TerminalRowOf(placement, y);
        ScreenCell* shown = picture.Shown[y - 1];
        for (int x = 0; x < ScreenColumns; ++x) {
            // While the picture is valid, only changed cells are written, which keeps curses'
            // output small.
            if (picture.ShownValid && SameCell(drawn[x], shown[x])) continue;
            PutCell(picture, terminalRow, placement.Left + x, drawn[x]);
            shown[x] = drawn[x];
        }
    }
    // Set only after every row, so an invalid picture gets every cell written once.
    picture.ShownValid = true;
}
