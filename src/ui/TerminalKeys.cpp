/*
 * Turns terminal input into the PC keys the console delivers. Plain characters go through
 * CharacterKey, and curses KEY_ codes go through FunctionKey's table and the F1..F10 range. The
 * xterm-style sequences that ModifiedKeySequences lists come back, once bound, through
 * ModifiedKey. ModifiedKey reads the key number, the modifier and the final byte, takes the
 * unmodified key from BaseOfSequence, then applies CtrlKey or AltKey. AltKey also serves an Esc
 * followed at once by a key, and both modifier mappings look the extended scan up in a table
 * through MapScan.
 */
#include "ui/TerminalKeys.h"

#include <curses.h>

#include "ui/Cp437.h"
#include "ui/Keys.h"

namespace {
// An extended key carries 0 as its character and its scan code beside it.
constexpr PcKey Extended(uint8_t scan) { return {0, scan}; }

struct CodeKey {
    int Code;
    PcKey Key;
};
// FunctionKey searches this table before it tries the F1..F10 arithmetic, so F11 and F12 must be
// listed here.
constexpr CodeKey FunctionKeys[] = {
    {KEY_UP, Extended(ScanUp)},         {KEY_DOWN, Extended(ScanDown)},
    {KEY_LEFT, Extended(ScanLeft)},     {KEY_RIGHT, Extended(ScanRight)},
    {KEY_HOME, Extended(ScanHome)},     {KEY_END, Extended(ScanEnd)},
    {KEY_PPAGE, Extended(ScanPgUp)},    {KEY_NPAGE, Extended(ScanPgDn)},
    {KEY_IC, Extended(ScanIns)},        {KEY_DC, Extended(ScanDel)},
    {KEY_BACKSPACE, {KeyBackspace, 0}}, {KEY_ENTER, {KeyEnter, 0}},
    // the keypad's corners, and what some terminals send for Home and End
    {KEY_A1, Extended(ScanHome)},       {KEY_A3, Extended(ScanPgUp)},
    {KEY_C1, Extended(ScanEnd)},        {KEY_C3, Extended(ScanPgDn)},
    {KEY_FIND, Extended(ScanHome)},     {KEY_SELECT, Extended(ScanEnd)},
    // Shift changes none of these keys on a PC
    {KEY_SR, Extended(ScanUp)},         {KEY_SF, Extended(ScanDown)},
    {KEY_SLEFT, Extended(ScanLeft)},    {KEY_SRIGHT, Extended(ScanRight)},
    {KEY_SHOME, Extended(ScanHome)},    {KEY_SEND, Extended(ScanEnd)},
    {KEY_SPREVIOUS, Extended(ScanPgUp)}, {KEY_SNEXT, Extended(ScanPgDn)},
    {KEY_SIC, Extended(ScanIns)},       {KEY_SDC, Extended(ScanDel)},
    {KEY_BTAB, Extended(0x0F)},
    {KEY_F(11), Extended(0x85)},        {KEY_F(12), Extended(0x86)},
};

struct ScanPair {
    uint8_t From;
    uint8_t To;
};
// A scan that is missing from this table makes Ctrl with that key NoKey.
constexpr ScanPair CtrlScans[] = {
    {ScanLeft, ScanCtrlLeft}, {ScanRight, ScanCtrlRight}, {ScanPgUp, ScanCtrlPgUp},
    {ScanPgDn, ScanCtrlPgDn}, {ScanHome, 0x77},           {ScanEnd, 0x75},
    {ScanUp, 0x8D},           {ScanDown, 0x91},           {ScanIns, 0x92},
    {ScanDel, 0x93},
};
// PgUp and PgDn map to the Ctrl-PgUp and Ctrl-PgDn scans, as the header explains.
constexpr ScanPair AltScans[] = {
    {ScanPgUp, ScanCtrlPgUp}, {ScanPgDn, ScanCtrlPgDn}, {ScanHome, 0x97}, {ScanUp, 0x98},
    {ScanLeft, 0x9B},         {ScanRight, 0x9D},        {ScanEnd, 0x9F},  {ScanDown, 0xA0},
    {ScanIns, 0xA2},          {ScanDel, 0xA3},
};

// Scan codes of Alt with the letters a..z, and with the digits 1..9 and 0.
constexpr uint8_t AltLetterScans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                        0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                        0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Only extended keys (Char 0) are mapped; a character key, or a scan missing from the table, gives
// NoKey.
PcKey MapScan(PcKey key, const ScanPair* begin, const ScanPair* end) {
    if (key.Char != 0) return NoKey;
    for (const ScanPair* p = begin; p != end; ++p)
        if (p->From == key.Scan) return Extended(p->To);
    return NoKey;
}

// The unmodified key of CSI 1;m<final> or CSI <number>;m~.
PcKey BaseOfSequence(int number, char final) {
    // Finals A..D, H and F require number 1, which ModifiedKey checks before calling; with '~' the
    // number indexes Numbered, so CSI 5;5~ gives the fifth entry, PgUp.
    switch (final) {
    case 'A': return Extended(ScanUp);
    case 'B': return Extended(ScanDown);
    case 'C': return Extended(ScanRight);
    case 'D': return Extended(ScanLeft);
    case 'H': return Extended(ScanHome);
    case 'F': return Extended(ScanEnd);
    case '~': break;
    default: return NoKey;
    }
    constexpr uint8_t Numbered[] = {ScanHome, ScanIns, ScanDel, ScanEnd, ScanPgUp, ScanPgDn};
    // A number of up to three digits such as 200 is read fine and refused here, before it can
    // index Numbered.
    if (number < 1 || number > 6) return NoKey;
    return Extended(Numbered[number - 1]);
}

// Reads a decimal number of at most three digits; -1 when there is none.
int ReadNumber(std::string_view& s) {
    // Advances the caller's view past the digits read, so parsing goes on right after them; at
    // most three digits keep n at 999 or below.
    int n = 0, digits = 0;
    while (!s.empty() && s.front() >= '0' && s.front() <= '9' && digits < 3) {
        n = n * 10 + (s.front() - '0');
        s.remove_prefix(1);
        ++digits;
    }
    return digits ? n : -1;
}
} // namespace

// A character of 128 or beyond keeps its PC code only when UnicodeToCp437 gives 128 or more; a
// smaller result would be an ASCII look-alike and becomes NoKey.
PcKey CharacterKey(char32_t ch) {
    if (ch == 127) return {KeyBackspace, 0};
    if (ch == 0) return NoKey; // Ctrl-Space: a character 0 would read as an extended key
    if (ch < 127) return {static_cast<uint8_t>(ch), 0};
    uint8_t code = UnicodeToCp437(ch);
    return code >= 128 ? PcKey{code, 0} : NoKey;
}

PcKey FunctionKey(int code) {
    for (CodeKey k : FunctionKeys)
        if (k.Code == code) return k.Key;
    // Curses numbers KEY_F(n) consecutively and the scans follow them from 0x3B: F3 gives 0x3B + 2
    // = 0x3D.
    if (code >= KEY_F(1) && code <= KEY_F(10))
        return Extended(static_cast<uint8_t>(0x3B + code - KEY_F(1)));
    return NoKey;
}

// Both cases of a letter index the same table entry. Digits 1..9 run from 0x78, so '3' gives 0x7A,
// and 0 comes after them. Anything else goes to the extended-key table, so Alt with punctuation
// gives NoKey.
PcKey AltKey(PcKey key) {
    uint8_t c = key.Char;
    if (c >= 'a' && c <= 'z') return Extended(AltLetterScans[c - 'a']);
    if (c >= 'A' && c <= 'Z') return Extended(AltLetterScans[c - 'A']);
    if (c >= '1' && c <= '9') return Extended(static_cast<uint8_t>(0x78 + c - '1'));
    if (c == '0') return Extended(0x81);
    return MapScan(key, std::begin(AltScans), std::end(AltScans));
}

PcKey CtrlKey(PcKey key) { return MapScan(key, std::begin(CtrlScans), std::end(CtrlScans)); }

// Example: ESC [1;5D reads number 1, modifier 5 and final D, which gives base Left and bits 4, so
// CtrlKey gives ScanCtrlLeft; ESC [6;3~ gives base PgDn and bits 2, so AltKey gives the Ctrl-PgDn
// scan.
PcKey ModifiedKey(std::string_view s) {
    if (s.substr(0, 2) != "\x1B[") return NoKey;
    s.remove_prefix(2);
    int number = ReadNumber(s);
    if (s.empty() || s.front() != ';') return NoKey;
    s.remove_prefix(1);
    int modifier = ReadNumber(s);
    // Exactly one byte must remain, the final one; trailing bytes, or a modifier outside 1..16,
    // refuse the sequence.
    if (s.size() != 1 || modifier < 1 || modifier > 16) return NoKey;
    char final = s.front();
    if (final != '~' && number != 1) return NoKey;
    PcKey base = BaseOfSequence(number, final);
    // Ctrl is tested before Alt, so Ctrl-Alt takes the Ctrl mapping; Meta counts as Alt, and Shift
    // alone leaves the base key.
    int bits = modifier - 1; // 1 Shift, 2 Alt, 4 Ctrl, 8 Meta
    if (!IsKey(base)) return NoKey;
    if (bits & 4) return CtrlKey(base);
    if (bits & (2 | 8)) return AltKey(base);
    return base;
}

// Modifiers 2..8 cover every mix of Shift, Alt and Ctrl without Meta; each gives six lettered and
// six numbered sequences, 84 in all.
std::vector<std::string> ModifiedKeySequences() {
    std::vector<std::string> sequences;
    for (int modifier = 2; modifier <= 8; ++modifier) {
        std::string m = std::to_string(modifier);
        for (char final : std::string_view("ABCDHF")) sequences.push_back("\x1B[1;" + m + final);
        for (char number = '1'; number <= '6'; ++number)
            sequences.push_back(std::string("\x1B[") + number + ';' + m + '~');
    }
    return sequences;
}
