// Packed DOS file times: the date in the high word (day bits 0-4, month 5-8,
// year - 1980 9-15), the time in the low word (seconds / 2 bits 0-4, minutes
// 5-10, hours 11-15).
#include <ctime>

#include "fs/FileSystem.h"

namespace {
constexpr int FirstDosYear = 1980;
constexpr int LastDosYear = 2107;
} // namespace

int32_t PackTime(const DosDateTime& t) {
    uint32_t date = (static_cast<uint32_t>(t.Year - FirstDosYear) & 0x7F) << 9 |
                    (t.Month & 0x0Fu) << 5 | (t.Day & 0x1Fu);
    uint32_t time = (t.Hour & 0x1Fu) << 11 | (t.Min & 0x3Fu) << 5 | ((t.Sec / 2u) & 0x1Fu);
    return static_cast<int32_t>(date << 16 | time);
}

DosDateTime UnpackTime(int32_t packed) {
    uint32_t p = static_cast<uint32_t>(packed);
    uint32_t date = p >> 16;
    uint32_t time = p & 0xFFFF;
    DosDateTime t;
    t.Year = static_cast<uint16_t>(FirstDosYear + (date >> 9));
    t.Month = static_cast<uint16_t>((date >> 5) & 0x0F);
    t.Day = static_cast<uint16_t>(date & 0x1F);
    t.Hour = static_cast<uint16_t>(time >> 11);
    t.Min = static_cast<uint16_t>((time >> 5) & 0x3F);
    t.Sec = static_cast<uint16_t>((time & 0x1F) * 2);
    return t;
}

int32_t PackHostTime(int64_t seconds) {
    std::time_t when = static_cast<std::time_t>(seconds);
    std::tm local{};
    int year = seconds < 0 ? FirstDosYear - 1 : LastDosYear + 1; // beyond what the host can convert
    if (localtime_r(&when, &local)) year = local.tm_year + 1900;
    if (year < FirstDosYear) return PackTime({FirstDosYear, 1, 1, 0, 0, 0});
    if (year > LastDosYear) return PackTime({LastDosYear, 12, 31, 23, 59, 58});
    // A leap second (60) would overflow the two-second field.
    int sec = local.tm_sec > 59 ? 59 : local.tm_sec;
    return PackTime({static_cast<uint16_t>(year), static_cast<uint16_t>(local.tm_mon + 1),
                     static_cast<uint16_t>(local.tm_mday), static_cast<uint16_t>(local.tm_hour),
                     static_cast<uint16_t>(local.tm_min), static_cast<uint16_t>(sec)});
}
