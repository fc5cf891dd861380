// Interim, simple versions of the path-layer operations that the full path
// layer replaces; delete this file when it defines these functions.
#include "fs/FileSystem.h"

DosDateTime UnpackTime(int32_t packed) {
    auto p = static_cast<uint32_t>(packed);
    return {static_cast<uint16_t>((p >> 25) + 1980), static_cast<uint16_t>((p >> 21) & 15),
            static_cast<uint16_t>((p >> 16) & 31),   static_cast<uint16_t>((p >> 11) & 31),
            static_cast<uint16_t>((p >> 5) & 63),    static_cast<uint16_t>((p & 31) * 2)};
}

int32_t PackTime(const DosDateTime& t) {
    uint32_t date = uint32_t(t.Year - 1980) << 9 | uint32_t(t.Month) << 5 | t.Day;
    uint32_t tm = uint32_t(t.Hour) << 11 | uint32_t(t.Min) << 5 | uint32_t(t.Sec / 2);
    return static_cast<int32_t>(date << 16 | tm);
}
