#pragma once
// Keys as the PC keyboard delivers them: a character, or an extended key
// (character 0) named by its scan code; and the key tables the screens
// dispatch their commands through.
#include <cstddef>
#include <cstdint>

// One key. The same record travels from the terminal to the screen that
// reads it. Invariant: Scan is 0 unless Char is 0; both 0 is no key.
struct KeyEvent {
    uint8_t Char; // character code, 0 for an extended key
    uint8_t Scan; // scan code of an extended key, else 0
};
constexpr KeyEvent NoKey{0, 0};
constexpr bool IsKey(KeyEvent key) { return key.Char != 0 || key.Scan != 0; }
constexpr bool IsExtended(KeyEvent key) { return key.Char == 0; }

enum KeyChar : uint8_t {
    KeyBackspace = 8,
    KeyTab = 9,
    KeyEnter = 13,
    KeyEsc = 27,
};

enum ScanCode : uint8_t {
    ScanAltBackspace = 0x0E, // undo
    ScanShiftTab = 0x0F,
    ScanAltP = 0x19,
    ScanHome = 0x47,
    ScanUp = 0x48,
    ScanPgUp = 0x49,
    ScanLeft = 0x4B,
    ScanRight = 0x4D,
    ScanEnd = 0x4F,
    ScanDown = 0x50,
    ScanPgDn = 0x51,
    ScanIns = 0x52,
    ScanDel = 0x53,
    ScanCtrlLeft = 0x73,
    ScanCtrlRight = 0x74,
    ScanCtrlPgDn = 0x76,
    ScanCtrlPgUp = 0x84,
};

// a..z as A..Z; every other byte as it is. Letter commands take either case
// through this alone, and a text search folds only these letters, whatever
// the locale says.
constexpr uint8_t FoldLetter(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }

// A key as a row of a screen's key table names it. Invariant: either Char
// is an upper-case letter (which stands for both cases) or another
// character, and Scan is 0; or Char is 0 and Scan is an extended key's.
struct KeyName {
    uint8_t Char;
    uint8_t Scan;
};
constexpr KeyName LetterKey(char letter) { return {FoldLetter(uint8_t(letter)), 0}; }
constexpr KeyName CharKey(uint8_t c) { return {c, 0}; }
constexpr KeyName ScanKey(uint8_t scan) { return {0, scan}; }

constexpr bool IsKeyNamed(KeyEvent key, KeyName name) {
    if (IsExtended(key)) return name.Char == 0 && name.Scan == key.Scan;
    return FoldLetter(key.Char) == name.Char;
}

// The first row of a key table (rows with a KeyName named Key) that names
// the key, or nullptr when none does.
template <typename Row, std::size_t N>
constexpr const Row* KeyTableRow(const Row (&table)[N], KeyEvent key) {
    for (const Row& row : table)
        if (IsKeyNamed(key, row.Key)) return &row;
    return nullptr;
}
