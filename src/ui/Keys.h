#pragma once
// Key codes as the PC keyboard delivers them: characters, and the scan codes
// of extended keys (character 0).
#include <cstdint>

enum KeyChar : uint8_t {
    KeyBackspace = 8,
    KeyEnter = 13,
    KeyEsc = 27,
};

enum ScanCode : uint8_t {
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
