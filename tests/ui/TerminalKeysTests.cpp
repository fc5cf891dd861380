/*
 * Checks how terminal input becomes a PC key, a pair of character byte and scan code, where NoKey
 * stands for input with no PC counterpart. Four sources are covered: typed Unicode characters,
 * curses key codes, Alt or Ctrl applied to a key already decoded, and escape sequences carrying a
 * modifier number. The last test ties the list from ModifiedKeySequences to ModifiedKey, so that
 * every sequence in it decodes to a key.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/Keys.h"
#include "ui/TerminalKeys.h"

#include <curses.h> // after the rest: its macros are for KEY_ codes only

namespace {
// Keys are compared as this text, so a failed check prints both the character byte and the scan
// code.
std::string Show(PcKey key) { return std::to_string(key.Char) + "/" + std::to_string(key.Scan); }

// A plain character has scan code 0, and an extended key built by Scan has character 0.
PcKey Char(uint8_t c) { return {c, 0}; }
PcKey Scan(uint8_t scan) { return {0, scan}; }
} // namespace

TEST(TerminalKeys, TypedCharacters) {
    struct Case {
        char32_t Typed;
        PcKey Key;
    };
    // Both 8 and 127 give backspace, and tab passes through as 9. Code 0, the C1 code 0x85, the
    // non-breaking space and characters outside the table give NoKey rather than some other byte.
    for (Case c : {Case{U'a', Char('a')}, {U' ', Char(' ')}, {U'~', Char('~')}, {13, Char(KeyEnter)},
                   {27, Char(KeyEsc)}, {8, Char(KeyBackspace)}, {127, Char(KeyBackspace)}, {9, Char(9)},
                   {U'é', Char(0x82)}, {U'ß', Char(0xE1)}, {U'£', Char(0x9C)}, {U'░', Char(0xB0)},
                   // never a printable character by accident, never an extended key
                   {0, NoKey}, {U'€', NoKey}, {U'☺', NoKey}, {0x85, NoKey}, {0x00A0, NoKey}, {U'中', NoKey}})
        EXPECT_EQ(Show(CharacterKey(c.Typed)), Show(c.Key)) << "U+" << std::hex << int(c.Typed);
}

TEST(TerminalKeys, CursesKeyCodes) {
    struct Case {
        int Code;
        PcKey Key;
    };
    // KEY_FIND and KEY_SELECT fall back to Home and End, and shifted Left gives plain Left. A code
    // with no PC key, such as KEY_MOUSE or F20, gives NoKey.
    for (Case c : {Case{KEY_UP, Scan(ScanUp)}, {KEY_DOWN, Scan(ScanDown)}, {KEY_LEFT, Scan(ScanLeft)},
                   {KEY_RIGHT, Scan(ScanRight)}, {KEY_HOME, Scan(ScanHome)}, {KEY_END, Scan(ScanEnd)},
                   {KEY_PPAGE, Scan(ScanPgUp)}, {KEY_NPAGE, Scan(ScanPgDn)}, {KEY_IC, Scan(ScanIns)},
                   {KEY_DC, Scan(ScanDel)}, {KEY_BACKSPACE, Char(KeyBackspace)}, {KEY_ENTER, Char(KeyEnter)},
                   {KEY_FIND, Scan(ScanHome)}, {KEY_SELECT, Scan(ScanEnd)}, {KEY_SLEFT, Scan(ScanLeft)},
                   {KEY_F(1), Scan(0x3B)}, {KEY_F(10), Scan(0x44)}, {KEY_F(12), Scan(0x86)},
                   {KEY_MOUSE, NoKey}, {KEY_F(20), NoKey}})
        EXPECT_EQ(Show(FunctionKey(c.Code)), Show(c.Key)) << "code " << c.Code;
}

TEST(TerminalKeys, AltAndCtrl) {
    EXPECT_EQ(Show(AltKey(Char('p'))), Show(Scan(ScanAltP)));
    EXPECT_EQ(Show(AltKey(Char('P'))), Show(Scan(ScanAltP)));
    EXPECT_EQ(Show(AltKey(Char('a'))), Show(Scan(0x1E)));
    EXPECT_EQ(Show(AltKey(Char('1'))), Show(Scan(0x78)));
    EXPECT_EQ(Show(AltKey(Char('0'))), Show(Scan(0x81)));
    EXPECT_EQ(Show(AltKey(Scan(ScanPgUp))), Show(Scan(ScanCtrlPgUp))) << "Alt-PgUp stands in for Ctrl-PgUp";
    EXPECT_EQ(Show(AltKey(Scan(ScanPgDn))), Show(Scan(ScanCtrlPgDn)));
    EXPECT_EQ(Show(AltKey(Char(KeyEsc))), Show(NoKey)) << "two Esc keys stay two Esc keys";
    EXPECT_EQ(Show(AltKey(Char(KeyEnter))), Show(NoKey));
    EXPECT_EQ(Show(CtrlKey(Scan(ScanLeft))), Show(Scan(ScanCtrlLeft)));
    EXPECT_EQ(Show(CtrlKey(Scan(ScanRight))), Show(Scan(ScanCtrlRight)));
    EXPECT_EQ(Show(CtrlKey(Scan(ScanPgUp))), Show(Scan(ScanCtrlPgUp)));
    EXPECT_EQ(Show(CtrlKey(Scan(ScanPgDn))), Show(Scan(ScanCtrlPgDn)));
    EXPECT_EQ(Show(CtrlKey(Char('a'))), Show(NoKey));
}

TEST(TerminalKeys, XtermModifiedSequences) {
    struct Case {
        const char* Sequence;
        PcKey Key;
    };
    // Modifier 5, 3 or 9 on PgUp or PgDn gives the Ctrl scan code, and modifier 2 on Up gives
    // plain Up. A sequence with no modifier, no final byte, an unknown number or final, or the ESC
    // O form gives NoKey.
    for (Case c : {Case{"\x1B[5;5~", Scan(ScanCtrlPgUp)}, {"\x1B[6;5~", Scan(ScanCtrlPgDn)},
                   {"\x1B[1;5D", Scan(ScanCtrlLeft)}, {"\x1B[1;5C", Scan(ScanCtrlRight)},
                   {"\x1B[5;3~", Scan(ScanCtrlPgUp)}, {"\x1B[6;3~", Scan(ScanCtrlPgDn)},
                   {"\x1B[1;2A", Scan(ScanUp)}, {"\x1B[1;6D", Scan(ScanCtrlLeft)}, {"\x1B[1;5H", Scan(0x77)},
                   {"\x1B[3;5~", Scan(0x93)}, {"\x1B[1;3B", Scan(0xA0)}, {"\x1B[5;9~", Scan(ScanCtrlPgUp)},
                   // not keys the PC knows, or not well formed
                   {"\x1B[5~", NoKey}, {"\x1B[5;5", NoKey}, {"\x1B[9;5~", NoKey}, {"\x1B[2;5D", NoKey},
                   {"\x1B[1;5Z", NoKey}, {"\x1B[1;99D", NoKey}, {"\x1BO5D", NoKey}, {"", NoKey}})
        EXPECT_EQ(Show(ModifiedKey(c.Sequence)), Show(c.Key)) << c.Sequence + 1;
}

// Binding a sequence is only worth it when it decodes to a key.
TEST(TerminalKeys, EveryBoundSequenceIsAKey) {
    auto sequences = ModifiedKeySequences();
    EXPECT_FALSE(sequences.empty());
    // substr(1) drops the escape byte, so the failure message shows the rest of the sequence.
    for (const std::string& sequence : sequences) EXPECT_TRUE(IsKey(ModifiedKey(sequence))) << sequence.substr(1);
    for (const char* wanted : {"\x1B[5;5~", "\x1B[6;5~", "\x1B[1;5D", "\x1B[1;5C", "\x1B[5;3~", "\x1B[6;3~"})
        EXPECT_NE(std::find(sequences.begin(), sequences.end(), wanted), sequences.end()) << wanted + 1;
}
