#pragma once
// Keys as the PC keyboard delivers them: a character, or an extended key
// (character 0) named by its scan code.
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
