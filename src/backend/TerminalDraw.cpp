// Drawing the console's cells on the terminal: the looks and glyphs a
// terminal can show for each cell, and the bytes that bring it up to date.
#include "backend/TerminalDraw.h"

#include <curses.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "text/Cp437.h"

namespace {
bool IsBlank(uint8_t code) { return code == ' ' || code == 0 || code == 255; }
int BackgroundOf(uint8_t attr) { return attr & 0x70; }
bool Blinks(uint8_t attr) { return (attr & 0x80) != 0; }

// Whether a blank of attribute blank may take attribute other and look the
// same: the background must match, and so must blinking where the terminal
// shows it by other means (underline, reverse).
bool MayTake(uint8_t blank, uint8_t other, bool realBlink) {
    return BackgroundOf(blank) == BackgroundOf(other) && (realBlink || Blinks(blank) == Blinks(other));
}

bool SameLook(const TerminalLook& a, const TerminalLook& b) {
    return a.Foreground == b.Foreground && a.Background == b.Background && a.Attributes == b.Attributes;
}

// Of a blank only its background shows: the background colour, or the
// text colour where it is reversed, and an underline. Bold and blinking
// change nothing a blank shows.
bool BlankLooksSame(const TerminalLook& a, const TerminalLook& b) {
    constexpr uint8_t Shown = PenReverse | PenUnderline;
    if ((a.Attributes & Shown) != (b.Attributes & Shown)) return false;
    if (a.Attributes & PenReverse) return a.Foreground == b.Foreground;
    return a.Background == b.Background;
}

// --- The terminal's words ---

// A string capability without its padding ($<...>): the terminals this runs
// on take their input as fast as it comes, and curses pads for none of them.
std::string Capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
    std::string text;
    for (const char* c = value; *c != 0; ++c) {
        if (c[0] == '$' && c[1] == '<') {
            const char* end = std::strchr(c, '>');
            if (end != nullptr) {
                c = end;
                continue;
            }
        }
        text += *c;
    }
    return text;
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

std::string Filled(const std::string& form, int a, int b = 0) {
    const char* text = tiparm(form.c_str(), a, b);
    return text ? text : "";
}

// setf and setb number the colours blue 1 ... yellow 6 as DOS does: red and
// blue change places, and cyan and yellow.
int OlderColourNumber(int ansi) { return (ansi & ~5) | (ansi & 1) << 2 | (ansi & 4) >> 2; }

// Fills the colours' strings for a palette; false when the terminal has no
// way to set them.
bool ReadColours(TerminalWords& w, TerminalPalette palette) {
    const std::string setaf = Capability("setaf"), setab = Capability("setab");
    const std::string setf = Capability("setf"), setb = Capability("setb");
    const bool ansi = !setaf.empty() && !setab.empty();
    if (!ansi && (setf.empty() || setb.empty())) return false;
    for (int colour = 0; colour < palette; ++colour) {
        w.Foreground[colour] = ansi ? Filled(setaf, colour) : Filled(setf, OlderColourNumber(colour));
        w.Background[colour] = ansi ? Filled(setab, colour) : Filled(setb, OlderColourNumber(colour));
    }
    return true;
}

// The attributes the terminal's ncv names, as pen attributes.
uint8_t NoColourAttributesOf(int ncv) {
    if (ncv <= 0) return 0;
    uint8_t attributes = 0;
    if (ncv & 2) attributes |= PenUnderline;
    if (ncv & 4) attributes |= PenReverse;
    if (ncv & 8) attributes |= PenBlink;
    if (ncv & 32) attributes |= PenBold;
    return attributes;
}

void ReadWords(TerminalWords& w) {
    w.CursorAddress = Capability("cup");
    w.ColumnAddress = Capability("hpa");
    w.RightCursor = Capability("cuf");
    w.RightOne = Capability("cuf1");
    w.LeftCursor = Capability("cub");
    w.LeftOne = Capability("cub1");
    w.Down = Capability("cud1");
    w.Return = Capability("cr");
    w.Normal = Capability("sgr0");
    w.Attribute[0] = Capability("bold");
    w.Attribute[1] = Capability("blink");
    w.Attribute[2] = Capability("smul");
    w.Attribute[3] = Capability("rev");
    w.AltCharsetOn = Capability("smacs");
    w.AltCharsetOff = Capability("rmacs");
    w.NoColourAttributes = NoColourAttributesOf(tigetnum("ncv"));
    w.MovesInAttributes = Flag("msgr");
    w.WrapsAtOnce = Flag("am") && !Flag("xenl");
}

// Blinking cells stay distinguishable on terminals that cannot blink.
uint8_t BlinkLookOf(const TerminalWords& w) {
    if (!w.Attribute[1].empty()) return PenBlink;
    if (!w.Attribute[2].empty()) return PenUnderline;
    return PenReverse;
}

TerminalLook LookOf(uint8_t attr, TerminalPalette palette, uint8_t blinkLook, uint8_t noColourAttributes) {
    const CellLook cell = LookOfAttribute(attr, palette);
    TerminalLook look{cell.Foreground, cell.Background, 0};
    if (cell.Bold) look.Attributes |= PenBold;
    if (cell.Blink) look.Attributes |= blinkLook;
    if (cell.Reverse) look.Attributes |= PenReverse;
    if (palette != NoColours) look.Attributes &= static_cast<uint8_t>(~noColourAttributes);
    return look;
}

TerminalGlyph Utf8Glyph(char32_t ch) {
    TerminalGlyph g{};
    if (ch < 0x80) {
        g.Bytes[0] = static_cast<char>(ch);
        g.Length = 1;
    } else if (ch < 0x800) {
        g.Bytes[0] = static_cast<char>(0xC0 | ch >> 6);
        g.Bytes[1] = static_cast<char>(0x80 | (ch & 0x3F));
        g.Length = 2;
    } else {
        g.Bytes[0] = static_cast<char>(0xE0 | ch >> 12);
        g.Bytes[1] = static_cast<char>(0x80 | (ch >> 6 & 0x3F));
        g.Bytes[2] = static_cast<char>(0x80 | (ch & 0x3F));
        g.Length = 3;
    }
    return g;
}

// What curses shows for a letter of the alternate character set that the
// terminal's description does not list.
char StandInForAcsLetter(char letter) {
    switch (letter) {
    case 'q': return '-';
    case 'x': return '|';
    case 'o': return '~';
    case 's': return '_';
    case 'a': return ':';
    case 'f': return '\'';
    case 'g': case 'h': case 'i': case '0': return '#';
    case '~': return 'o';
    case ',': case 'y': return '<';
    case '+': case 'z': return '>';
    case '.': return 'v';
    case '-': return '^';
    case 'p': case 'r': return '-';
    case '{': return '*';
    case '|': return '!';
    case '}': return 'f';
    default: return '+'; // corners, tees, the crossing, the diamond
    }
}

// Without Unicode: the line drawing of the terminal's alternate character
// set where its description lists the glyph (acsc: pairs of a letter and
// what the terminal takes for it), else what curses shows instead; for any
// other code an ASCII stand-in.
TerminalGlyph AsciiGlyph(uint8_t code, const std::string& acsc, bool pcCharset) {
    TerminalGlyph g{};
    g.Length = 1;
    g.Bytes[0] = Cp437ToAscii(code);
    const char letter = Cp437ToAcsLetter(code);
    if (letter == 0) return g;
    g.Bytes[0] = StandInForAcsLetter(letter);
    for (size_t i = 0; i + 1 < acsc.size(); i += 2)
        if (acsc[i] == letter) {
            g.Bytes[0] = acsc[i + 1];
            g.AltCharset = true;
            return g;
        }
    // Where the PC character set is the alternate one, curses sends the
    // letter itself.
    if (pcCharset) {
        g.Bytes[0] = letter;
        g.AltCharset = true;
    }
    return g;
}

// --- Composing ---

// Whether the terminal shows cell a as it would show cell b.
bool LooksTheSame(const TerminalPicture& p, ScreenCell a, ScreenCell b) {
    if (IsBlank(a.Char) && IsBlank(b.Char)) return BlankLooksSame(p.Looks[a.Attr], p.Looks[b.Attr]);
    return a.Char == b.Char && a.Attr == b.Attr;
}

// The length of a CSI ... m (select graphic rendition) at text[i], or 0.
size_t SgrLength(std::string_view text, size_t i) {
    if (i + 2 >= text.size() || text[i] != '\x1b' || text[i + 1] != '[') return 0;
    size_t end = i + 2;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == ';')) ++end;
    return end < text.size() && text[end] == 'm' ? end + 1 - i : 0;
}

// Where an SGR that ends the text begins, or npos. Cells never hold an
// escape, so the last one in reach is the only candidate.
size_t TrailingSgr(const std::string& text) {
    constexpr size_t Reach = 32;
    const size_t from = text.size() > Reach ? text.size() - Reach : 0;
    for (size_t esc = text.size(); esc-- > from;)
        if (text[esc] == '\x1b') return SgrLength(text, esc) == text.size() - esc ? esc : std::string::npos;
    return std::string::npos;
}

// Appends a control string; an SGR in it that follows another SGR is
// merged into that one (ESC[91m ESC[45m becomes ESC[91;45m), as any
// terminal that takes SGRs takes several settings in one.
void AppendControl(std::string& out, std::string_view control) {
    for (size_t i = 0; i < control.size();) {
        const size_t length = SgrLength(control, i);
        if (length == 0) {
            out += control[i++];
            continue;
        }
        const std::string_view settings = control.substr(i + 2, length - 3);
        const size_t last = TrailingSgr(out);
        if (last == std::string::npos) {
            out.append(control.substr(i, length));
        } else {
            out.pop_back();
            if (out.size() == last + 2) out += '0';
            out += ';';
            if (settings.empty())
                out += '0';
            else
                out.append(settings);
            out += 'm';
        }
        i += length;
    }
}

// A move of the cursor: a first piece, a second, and a third sent Times
// times; any of them may be missing. Not valid when it has none at all.
struct Way {
    const std::string* First;
    const std::string* Second;
    const std::string* Third;
    int Times;

    bool Valid() const { return First || Second || Third; }
    size_t Size() const {
        return (First ? First->size() : 0) + (Second ? Second->size() : 0) + (Third ? Third->size() * size_t(Times) : 0);
    }
    void AppendTo(std::string& out) const {
        if (First) out += *First;
        if (Second) out += *Second;
        for (int k = 0; Third && k < Times; ++k) out += *Third;
    }
};

const std::string& Kept(std::string& entry, const std::string& form, int a, int b = 0) {
    if (entry.empty()) entry = Filled(form, a, b);
    return entry;
}

// Writes cells at the terminal's cursor: the pen and the cursor as the
// bytes in Out leave them. A trial writes to a scratch text to count what
// a way of drawing would cost.
struct Composer {
    const TerminalPicture& P;
    TerminalMoves* Moves;
    TerminalPen Pen;
    int Row, Column;
    std::string* Out;

    void SetPen(const TerminalLook& want) {
        const TerminalWords& w = P.Words;
        if (Pen.Known && SameLook(Pen.Look, want)) return;
        // Only "every attribute off" turns one off.
        if (!Pen.Known || (Pen.Look.Attributes & ~want.Attributes) != 0) {
            AppendControl(*Out, w.Normal);
            Pen.Known = true;
            Pen.Look = {-1, -1, 0};
            if (!w.AltCharsetOff.empty() && w.Normal.find(w.AltCharsetOff) != std::string::npos) Pen.AltCharset = 0;
        }
        for (int k = 0; k < 4; ++k)
            if ((want.Attributes & ~Pen.Look.Attributes) & (1 << k)) AppendControl(*Out, w.Attribute[k]);
        if (want.Foreground >= 0 && want.Foreground != Pen.Look.Foreground)
            AppendControl(*Out, w.Foreground[want.Foreground]);
        if (want.Background >= 0 && want.Background != Pen.Look.Background)
            AppendControl(*Out, w.Background[want.Background]);
        Pen.Look = want;
    }

    void SetCharset(bool alt) {
        if (P.Unicode || Pen.AltCharset == int(alt)) return;
        AppendControl(*Out, alt ? P.Words.AltCharsetOn : P.Words.AltCharsetOff);
        Pen.AltCharset = alt;
    }

    // The move strings with their numbers filled in, kept for the next use.
    const std::string& Address(int row, int column) const {
        return Kept(Moves->Address[size_t(row) * size_t(P.TerminalColumns) + size_t(column)], P.Words.CursorAddress, row,
                    column);
    }
    const std::string& ToColumn(int column) const { return Kept(Moves->ToColumn[size_t(column)], P.Words.ColumnAddress, column); }
    const std::string& Right(int count) const { return Kept(Moves->Right[size_t(count)], P.Words.RightCursor, count); }
    const std::string& Left(int count) const { return Kept(Moves->Left[size_t(count)], P.Words.LeftCursor, count); }

    // The shortest way along the cursor's row to a column, from a column
    // (-1: not known), after a first piece (a move down, or nothing).
    Way Across(const std::string* first, int from, int column) const {
        const TerminalWords& w = P.Words;
        Way best{};
        auto consider = [&](Way way) {
            if (!best.Valid() || way.Size() < best.Size()) best = way;
        };
        if (from == column) consider({first, nullptr, nullptr, 0});
        if (!w.ColumnAddress.empty()) consider({first, &ToColumn(column), nullptr, 0});
        if (from >= 0 && column > from && !w.RightCursor.empty()) consider({first, &Right(column - from), nullptr, 0});
        if (from >= 0 && column == from + 1 && !w.RightOne.empty()) consider({first, &w.RightOne, nullptr, 0});
        if (from > column && !w.LeftCursor.empty()) consider({first, &Left(from - column), nullptr, 0});
        if (from > column && !w.LeftOne.empty()) consider({first, nullptr, &w.LeftOne, from - column});
        if (!w.Return.empty() && column == 0) consider({first, &w.Return, nullptr, 0});
        if (!w.Return.empty() && column > 0 && !w.RightCursor.empty())
            consider({first, &w.Return, &Right(column), 1});
        return best;
    }

    // The shortest of: the cursor's address; along the row; one row down
    // and then along it. A line feed keeps the column unless the terminal's
    // driver adds a carriage return to it; it never scrolls here, as it is
    // never sent from the last row.
    void MoveTo(int row, int column) {
        if (Row == row && Column == column) return;
        const TerminalWords& w = P.Words;
        // Where the cursor may not move with attributes on, they go first.
        if (!w.MovesInAttributes && (!Pen.Known || Pen.Look.Attributes != 0)) SetPen({-1, -1, 0});
        Way move{&Address(row, column), nullptr, nullptr, 0};
        auto consider = [&](Way way) {
            if (way.Valid() && way.Size() < move.Size()) move = way;
        };
        if (Row == row) consider(Across(nullptr, Column, column));
        if (Row >= 0 && Row + 1 == row && !w.Down.empty())
            consider(Across(&w.Down, w.Down == "\n" && !P.LineFeedKeepsColumn ? -1 : Column, column));
        move.AppendTo(*Out);
        Row = row;
        Column = column;
    }

    // The cell goes where the cursor is. After the last column the cursor
    // waits there to wrap, at a column not to count on, or, where the
    // terminal wraps at once, is at the start of the next row.
    void Put(ScreenCell cell) {
        const TerminalGlyph& glyph = P.Glyphs[cell.Char];
        // A blank is drawn with the pen as it is where that looks the same.
        if (!IsBlank(cell.Char) || !Pen.Known || !BlankLooksSame(Pen.Look, P.Looks[cell.Attr])) SetPen(P.Looks[cell.Attr]);
        SetCharset(glyph.AltCharset);
        Out->append(glyph.Bytes, glyph.Length);
        if (++Column < P.TerminalColumns) return;
        if (P.Words.WrapsAtOnce) {
            ++Row;
            Column = 0;
        } else {
            Column = -1;
        }
    }
};

// The move strings fit the terminal's size; they are filled in as used.
Composer ComposerOf(TerminalPicture& picture) {
    TerminalMoves& moves = picture.Moves;
    const int columns = picture.TerminalColumns, lines = picture.TerminalLines;
    if (moves.Columns != columns || moves.Lines != lines) {
        moves = TerminalMoves{};
        moves.Columns = columns;
        moves.Lines = lines;
        moves.Address.resize(size_t(columns) * size_t(lines));
        moves.ToColumn.resize(size_t(columns));
        moves.Right.resize(size_t(columns) + 1);
        moves.Left.resize(size_t(columns) + 1);
    }
    return {picture, &moves, picture.Pen, picture.CursorRow, picture.CursorColumn, &picture.Output};
}

void KeepState(TerminalPicture& picture, const Composer& c) {
    picture.Pen = c.Pen;
    picture.CursorRow = c.Row;
    picture.CursorColumn = c.Column;
}

// What a trial adds to the output: counted from the SGR that ends the
// output now, since the trial's first SGR may merge into it.
template <typename Draw>
size_t TrialCost(const Composer& c, std::string& scratch, Draw draw) {
    scratch.clear();
    const size_t last = TrailingSgr(*c.Out);
    if (last != std::string::npos) scratch.assign(*c.Out, last);
    const size_t before = scratch.size();
    Composer trial = c;
    trial.Out = &scratch;
    draw(trial);
    return scratch.size() - before;
}

// A gap of cells already right longer than this is always stepped over.
constexpr int MaxGapWritten = 8;

// The cells of the console to bring up to date: their drawn form, and which
// of them the terminal already shows so, and of each row the backdrops
// (BackdropOf) its cells still to write have, bit by bit. Invariant: a row
// without Pending backdrops is not looked at; its Drawn and Right are left
// unset.
struct ConsoleChanges {
    ScreenCell Drawn[ScreenRows][ScreenColumns];
    bool Right[ScreenRows][ScreenColumns];
    uint64_t Pending[ScreenRows];
};

// From the cursor to the cell at column x of a row: step over the cells
// before it, or, where they are all right already, write them again if
// that is shorter (a blank or two in the pen's colours, say).
void GoToCell(Composer& c, std::string& scratch, int row, int left, const ScreenCell (&drawn)[ScreenColumns],
              const bool (&right)[ScreenColumns], int x) {
    const int column = left + x;
    const int from = c.Column - left;
    if (c.Row == row && from >= 0 && from < x && x - from <= MaxGapWritten &&
        std::all_of(right + from, right + x, [](bool r) { return r; })) {
        const TerminalPicture& p = c.P;
        auto writeGap = [&](Composer& t) {
            for (int k = from; k < x; ++k) t.Put(drawn[k]);
            t.SetPen(t.P.Looks[drawn[x].Attr]);
        };
        auto stepOver = [&](Composer& t) {
            t.MoveTo(row, column);
            t.SetPen(t.P.Looks[drawn[x].Attr]);
        };
        // Writing the gap costs at least its glyphs: where they alone cost
        // as much as the step, there is nothing to try.
        const size_t step = TrialCost(c, scratch, stepOver);
        size_t glyphs = 0;
        for (int k = from; k < x; ++k) glyphs += p.Glyphs[drawn[k].Char].Length;
        if (glyphs < step && TrialCost(c, scratch, writeGap) < step) {
            for (int k = from; k < x; ++k) c.Put(drawn[k]);
            return;
        }
    }
    c.MoveTo(row, column);
}

// Cells are grouped by what their background looks like (a colour, or
// reverse video), since a change of background costs most: one pass over
// the screen for each such look that a changed cell has.
int BackdropOf(const TerminalLook& look) { return (look.Background + 1) * 2 + ((look.Attributes & PenReverse) ? 1 : 0); }
constexpr int Backdrops = 2 * 17;
static_assert(Backdrops <= 64, "a row keeps its backdrops in 64 bits");

void ComposePass(Composer& c, std::string& scratch, ConsoleChanges& changes, ConsolePlacement placement,
                 int backdrop) {
    const TerminalPicture& p = c.P;
    for (int y = 0; y < ScreenRows; ++y) {
        const int row = TerminalRowOf(placement, y + 1);
        if (row < 0 || (changes.Pending[y] >> backdrop & 1) == 0) continue;
        for (int x = 0; x < ScreenColumns; ++x) {
            const ScreenCell cell = changes.Drawn[y][x];
            if (changes.Right[y][x] || BackdropOf(p.Looks[cell.Attr]) != backdrop) continue;
            changes.Right[y][x] = true;
            // Never written there, as it could scroll the screen.
            if (p.Words.WrapsAtOnce && row == p.TerminalLines - 1 && placement.Left + x == p.TerminalColumns - 1)
                continue;
            GoToCell(c, scratch, row, placement.Left, changes.Drawn[y], changes.Right[y], x);
            c.Put(cell);
        }
    }
}
} // namespace

int ConsoleRowsShown(int columns, int lines) {
    return columns >= ScreenColumns && lines == ScreenRows - 1 ? ScreenRows - 1 : ScreenRows;
}

ConsolePlacement PlaceConsole(int columns, int lines, int spareRow) {
    ConsolePlacement placement{};
    if (ConsoleRowsShown(columns, lines) < ScreenRows && spareRow != 0) {
        placement.Fits = true;
        placement.Left = (columns - ScreenColumns) / 2;
        placement.SpareRow = spareRow;
        return placement;
    }
    placement.Fits = columns >= ScreenColumns && lines >= ScreenRows;
    if (placement.Fits) {
        placement.Top = (lines - ScreenRows) / 2;
        placement.Left = (columns - ScreenColumns) / 2;
    }
    return placement;
}

bool SamePlacement(ConsolePlacement a, ConsolePlacement b) {
    return a.Fits == b.Fits && a.Top == b.Top && a.Left == b.Left && a.SpareRow == b.SpareRow;
}

int TerminalRowOf(ConsolePlacement placement, int y) {
    const int shown = ShownRowOf(y, placement.SpareRow);
    return shown == 0 ? -1 : placement.Top + shown - 1;
}

void DrawnRow(const ScreenCell (&row)[ScreenColumns], bool realBlink, ScreenCell (&drawn)[ScreenColumns]) {
    for (int x = 0; x < ScreenColumns; ++x) {
        drawn[x] = row[x];
        if (!IsBlank(row[x].Char)) continue;
        if (x > 0 && MayTake(row[x].Attr, drawn[x - 1].Attr, realBlink)) {
            drawn[x].Attr = drawn[x - 1].Attr;
            continue;
        }
        for (int next = x + 1; next < ScreenColumns && BackgroundOf(row[next].Attr) == BackgroundOf(row[x].Attr); ++next) {
            if (IsBlank(row[next].Char)) continue;
            if (MayTake(row[x].Attr, row[next].Attr, realBlink)) drawn[x].Attr = row[next].Attr;
            break;
        }
    }
}

void PrepareDrawing(TerminalPicture& picture) {
    TerminalWords& w = picture.Words;
    ReadWords(w);
    picture.Palette = NoColours;
    // Curses clears the screen and draws the notice in its pair 0, light
    // grey on black: what lies around the console is black, never the
    // terminal's own default colours.
    if (has_colors() && start_color() != ERR) {
        picture.Palette = PaletteFor(COLORS, COLOR_PAIRS);
        if (picture.Palette != NoColours) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        if (picture.Palette != NoColours && !ReadColours(w, picture.Palette)) picture.Palette = NoColours;
    }
    const uint8_t blinkLook = BlinkLookOf(w);
    picture.RealBlink = blinkLook == PenBlink;
    for (int attr = 0; attr < 256; ++attr)
        picture.Looks[attr] = LookOf(static_cast<uint8_t>(attr), picture.Palette, blinkLook, w.NoColourAttributes);
    const std::string acsc = Capability("acsc");
    const bool pcCharset = !w.AltCharsetOn.empty() && Capability("smpch") == w.AltCharsetOn &&
                           Capability("rmpch") == w.AltCharsetOff;
    for (int code = 0; code < 256; ++code)
        picture.Glyphs[code] = picture.Unicode ? Utf8Glyph(Cp437ToUnicode(static_cast<uint8_t>(code)))
                                               : AsciiGlyph(static_cast<uint8_t>(code), acsc, pcCharset);
    picture.ShownValid = false;
    ForgetTerminalState(picture);
}

// The pass in the pen's background first, then the others as they come.
// Rows not written since the last picture are as the terminal shows them.
void ComposeCells(TerminalPicture& picture, ConsolePlacement placement, int columns, int lines) {
    const uint32_t written = TakeRowsWritten();
    if (!SamePlacement(placement, picture.Placement)) picture.ShownValid = false;
    picture.Placement = placement;
    picture.TerminalColumns = columns;
    picture.TerminalLines = lines;
    ConsoleChanges changes;
    bool present[Backdrops] = {};
    int order[Backdrops], count = 0;
    if (picture.Pen.Known) order[count++] = BackdropOf(picture.Pen.Look);
    ScreenCell row[ScreenColumns];
    for (int y = 0; y < ScreenRows; ++y) {
        changes.Pending[y] = 0;
        if (picture.ShownValid && (written >> y & 1) == 0) continue;
        for (int x = 0; x < ScreenColumns; ++x) row[x] = CellAt(x + 1, y + 1);
        DrawnRow(row, picture.RealBlink, changes.Drawn[y]);
        for (int x = 0; x < ScreenColumns; ++x) {
            const ScreenCell cell = changes.Drawn[y][x];
            changes.Right[y][x] = picture.ShownValid && LooksTheSame(picture, cell, picture.Shown[y][x]);
            if (changes.Right[y][x]) continue;
            picture.Shown[y][x] = cell;
            const int backdrop = BackdropOf(picture.Looks[cell.Attr]);
            changes.Pending[y] |= uint64_t(1) << backdrop;
            if (!present[backdrop]) order[count++] = backdrop;
            present[backdrop] = true;
        }
    }
    Composer c = ComposerOf(picture);
    std::string scratch;
    for (int k = 0; k < count; ++k)
        if (present[order[k]] && (k == 0 || order[k] != order[0])) ComposePass(c, scratch, changes, placement, order[k]);
    KeepState(picture, c);
    picture.ShownValid = true;
}

void ComposeCursorAt(TerminalPicture& picture, int row, int column) {
    Composer c = ComposerOf(picture);
    c.MoveTo(row, column);
    KeepState(picture, c);
}

// Composed from nothing known: curses may have written meanwhile without
// the drawing knowing (it repaints on its own after a resize), and the few
// bytes more go out only at a clear, the notice and the end.
void ComposeTerminalForCurses(TerminalPicture& picture) {
    if (picture.TerminalColumns <= 0 || picture.TerminalLines <= 0) return; // only curses has written
    ForgetTerminalState(picture);
    Composer c = ComposerOf(picture);
    c.SetPen(picture.Looks[LightGrey]);
    c.SetCharset(false);
    c.MoveTo(0, 0);
    KeepState(picture, c);
}

void ForgetTerminalState(TerminalPicture& picture) {
    picture.Pen = {false, {-1, -1, 0}, -1};
    picture.CursorRow = picture.CursorColumn = -1;
}
