// The type chooser: its groups of types, the keys that move through them,
// and the brown list it draws for the Edit Variable dialog and the Make
// commands.
#include "tools/ChooseType.h"

#include <algorithm>
#include <iterator>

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

namespace {
// The groups after the first. Keys (either case) that jump to a group put
// the bar on the entry beside them.
//
//   key    group                    jumps to
//   Home   the first 25 types       the first entry
//   L      little-endian numbers    the first entry
//   B      big-endian numbers       the first entry
//   F      decimal and float        the first float
//   D      decimal and float        the first BCD
//   N      bits and nibbles         the low nibble
//   S      texts padded with spaces the text of as many letters as the
//   Z      texts filled with zeros  highlighted text has, else 1 letter
//   P      texts after their length
//
// Digits type an entry's number in its group: in the first group the code
// (0 the signed byte, 1..20 the texts of so many letters), in the text
// groups the letters, in bits and nibbles the bit. Two digits in a row make
// one number when it names an entry.
constexpr int FirstGroup = 0, LittleEndianGroup = 1, BigEndianGroup = 2, DecimalGroup = 3, BitGroup = 4,
              SpaceGroup = 5, ZeroGroup = 6, CountedGroup = 7;

constexpr int LittleEndianCodes[] = {UnsignedLong, Signed24, Unsigned24, Signed64, Unsigned64};
constexpr int BigEndianCodes[] = {SignedWordBe, UnsignedWordBe, SignedLongBe, UnsignedLongBe};
constexpr int DecimalCodes[] = {Float32, Float32Be, Float64, PascalReal, Bcd8, Bcd16, Bcd32};
constexpr int FirstBcd = 4;
constexpr int BitCodes[] = {LowNibble, HighNibble, BitType(0), BitType(1), BitType(2),
                            BitType(3), BitType(4),  BitType(5), BitType(6), BitType(7)};
constexpr int FirstBit = 2;

int TextGroupCode(int group, int letters) {
    switch (group) {
    case SpaceGroup: return SpacePaddedText(letters);
    case ZeroGroup: return ZeroFilledText(letters);
    default: return CountedText(letters);
    }
}

bool IsTextGroup(int group) { return group >= SpaceGroup; }

ListCursor CursorOn(int group, int rows, int index) {
    const int count = TypeGroupSize(group);
    rows = std::clamp(rows, 1, count);
    ListCursor list{0, index, rows, count};
    // The first group's own centring: the last page starts one entry
    // earlier than the other lists' centring would put it.
    const int entry = index + 1, half = rows / 2;
    if (entry >= count - half)
        list.Top = count - rows;
    else if (entry <= half)
        list.Top = 0;
    else
        list.Top = entry - half - 1;
    return list;
}

void JumpTo(TypeChooser& c, int rows, int group, int index) {
    c.Group = group;
    c.List = CursorOn(group, rows, index);
}

// The number typed so far, continued by digit d when the two make an entry.
int TypedNumber(const TypeChooser& c, int d, int highest) {
    const int joined = c.Typed * 10 + d;
    return c.Typed > 0 && joined <= highest ? joined : d;
}

bool TypeDigit(TypeChooser& c, int rows, int d) {
    if (c.Group == BitGroup) {
        if (d > 7) return false;
        JumpTo(c, rows, BitGroup, FirstBit + d);
        return true;
    }
    const int number = TypedNumber(c, d, 20);
    if (IsTextGroup(c.Group)) {
        if (number == 0) return false;
        JumpTo(c, rows, c.Group, number - 1);
    } else {
        JumpTo(c, rows, FirstGroup, TypeEntryOf(number) - 1);
    }
    c.Typed = number;
    return true;
}

bool JumpByLetter(TypeChooser& c, int rows, uint8_t character) {
    const int letters = TextLetters(ChosenCode(c));
    switch (UpperCaseText(std::string(1, char(character)))[0]) {
    case 'L': JumpTo(c, rows, LittleEndianGroup, 0); return true;
    case 'B': JumpTo(c, rows, BigEndianGroup, 0); return true;
    case 'F': JumpTo(c, rows, DecimalGroup, 0); return true;
    case 'D': JumpTo(c, rows, DecimalGroup, FirstBcd); return true;
    case 'N': JumpTo(c, rows, BitGroup, 0); return true;
    case 'S': JumpTo(c, rows, SpaceGroup, std::max(letters, 1) - 1); return true;
    case 'Z': JumpTo(c, rows, ZeroGroup, std::max(letters, 1) - 1); return true;
    case 'P': JumpTo(c, rows, CountedGroup, std::max(letters, 1) - 1); return true;
    default: return false;
    }
}
} // namespace

int TypeGroupSize(int group) {
    switch (group) {
    case FirstGroup: return TypeEntries;
    case LittleEndianGroup: return int(std::size(LittleEndianCodes));
    case BigEndianGroup: return int(std::size(BigEndianCodes));
    case DecimalGroup: return int(std::size(DecimalCodes));
    case BitGroup: return int(std::size(BitCodes));
    default: return 20;
    }
}

int TypeGroupCode(int group, int index) {
    switch (group) {
    case FirstGroup: return TypeCodeOf(index + 1);
    case LittleEndianGroup: return LittleEndianCodes[index];
    case BigEndianGroup: return BigEndianCodes[index];
    case DecimalGroup: return DecimalCodes[index];
    case BitGroup: return BitCodes[index];
    default: return TextGroupCode(group, index + 1);
    }
}

int TypeGroupOf(int code) {
    for (int group = 0; group < TypeGroupCount; ++group)
        for (int i = 0; i < TypeGroupSize(group); ++i)
            if (TypeGroupCode(group, i) == code) return group;
    return FirstGroup;
}

std::string TypeGroupEntryText(int group, int index) {
    return group == FirstGroup ? TypeEntryText(index + 1) : TypeChooserText(TypeGroupCode(group, index));
}

TypeChooser OpenTypeChooserAt(int rows, int initialCode) {
    const int group = TypeGroupOf(initialCode);
    int index = TypeEntryOf(SignedByte) - 1;
    for (int i = 0; i < TypeGroupSize(group); ++i)
        if (TypeGroupCode(group, i) == initialCode) index = i;
    return {group, CursorOn(group, rows, index), 0};
}

ListCursor OpenTypeChooser(int rows, int initialCode) { return OpenTypeChooserAt(rows, initialCode).List; }

int ChosenCode(const TypeChooser& chooser) { return TypeGroupCode(chooser.Group, chooser.List.Sel); }

// The design's (rows - 1) x 100 div (2500 div entry), for a group of any size.
int PositionMarkRow(const ListCursor& chooser) {
    return (chooser.Shown - 1) * 100 / (chooser.Count * 100 / (chooser.Sel + 1));
}

bool MoveTypeChooser(TypeChooser& chooser, int rows, uint8_t character, uint8_t scan) {
    const int typed = chooser.Typed;
    chooser.Typed = 0;
    if (character == 0) {
        switch (scan) {
        case ScanHome: JumpTo(chooser, rows, FirstGroup, 0); return true;
        case ScanRight: JumpTo(chooser, rows, (chooser.Group + 1) % TypeGroupCount, 0); return true;
        case ScanLeft: JumpTo(chooser, rows, (chooser.Group + TypeGroupCount - 1) % TypeGroupCount, 0); return true;
        default: return MoveListCursor(chooser.List, scan);
        }
    }
    if (character >= '0' && character <= '9') {
        chooser.Typed = typed;
        if (TypeDigit(chooser, rows, character - '0')) return true;
        chooser.Typed = 0;
        return false;
    }
    return JumpByLetter(chooser, rows, character);
}

namespace {
void DrawTypeChooser(const TypeChooser& c, int x, int y) {
    const ListCursor& l = c.List;
    SetTextBackground(Brown);
    SetTextColor(Yellow);
    for (int r = 0; r < l.Shown; ++r) WriteAt(x, y + r, TypeGroupEntryText(c.Group, l.Top + r));
    WriteAt(x, y + l.Sel - l.Top, White, TypeGroupEntryText(c.Group, l.Sel));
    SetTextColor(LightGrey);
    for (int r = 0; r < l.Shown; ++r) WriteAt(x + 28, y + r, "\xB1");
    WriteAt(x + 28, y + PositionMarkRow(l), "\x04");
}
} // namespace

std::optional<int> ChooseType(int x, int y, int rows, int initialCode) {
    // A smaller group leaves rows of the place unused: they go back to what
    // the caller had there.
    const uint8_t callerAttr = GetTextAttr();
    ClearRect(x, y, 78, y + rows - 1);
    TypeChooser chooser = OpenTypeChooserAt(rows, initialCode);
    for (;;) {
        DrawTypeChooser(chooser, x, y);
        const KeyEvent key = ReadKeyEvent();
        if (key.Char == KeyEnter) return ChosenCode(chooser);
        if (key.Char == KeyEsc) {
            SetTextBackground(Black);
            SetTextColor(LightGrey);
            return std::nullopt;
        }
        const int group = chooser.Group;
        MoveTypeChooser(chooser, rows, key.Char, key.Scan);
        if (chooser.Group != group) {
            SetTextAttr(callerAttr);
            ClearRect(x, y, 78, y + rows - 1);
        }
    }
}
