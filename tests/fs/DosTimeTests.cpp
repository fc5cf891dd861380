// Packed DOS dates and times, and host times clamped to the DOS years.
#include <gtest/gtest.h>

#include <ctime>

#include "fs/FileSystem.h"
#include "support/FileTest.h"

namespace {
// Compares all six fields, so two times match only when every field does.
bool SameTime(const DosDateTime& a, const DosDateTime& b) {
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour &&
           a.Min == b.Min && a.Sec == b.Sec;
}

// Formats a time for failure messages, since DosDateTime cannot be streamed.
std::string Show(const DosDateTime& t) {
    char s[64];
    std::snprintf(s, sizeof s, "%04u-%02u-%02u %02u:%02u:%02u", t.Year, t.Month, t.Day, t.Hour, t.Min,
                  t.Sec);
    return s;
}

} // namespace

TEST(DosTime, PackingKeepsTheFieldsInTheirBits) {
    // 3 July 1993, 21:05:42: date (13 << 9 | 7 << 5 | 3), time (21 << 11 | 5 << 5 | 21).
    EXPECT_EQ(PackTime({1993, 7, 3, 21, 5, 42}), static_cast<int32_t>(0x1AE3A8B5));
    for (DosDateTime t : {DosDateTime{1980, 1, 1, 0, 0, 0}, DosDateTime{1993, 7, 3, 21, 5, 42},
                          DosDateTime{2107, 12, 31, 23, 59, 58}, DosDateTime{2044, 2, 29, 12, 30, 0}})
        EXPECT_TRUE(SameTime(UnpackTime(PackTime(t)), t)) << Show(t);
    // 2107 is year 127 from 1980; from 2044 on, the year reaches 64, and 64 << 9 sets bit 15 of
    // the date, which is bit 31 of the whole value.
    EXPECT_LT(PackTime({2107, 12, 31, 23, 59, 58}), 0) << "years after 2043 set the sign bit";
    // Five seconds are stored as 5 / 2 = 2 and read back as 4.
    EXPECT_EQ(UnpackTime(PackTime({1999, 1, 2, 3, 4, 5})).Sec, 4) << "two-second steps";
}

TEST(DosTime, HostTimesAreLocalAndClampedToTheDosYears) {
    // Host seconds are read as local time, so LocalSeconds must come back field for field.
    EXPECT_TRUE(SameTime(UnpackTime(PackHostTime(LocalSeconds(2001, 2, 3, 4, 5, 6))), {2001, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(SameTime(UnpackTime(PackHostTime(0)), {1980, 1, 1, 0, 0, 0}));
    // Any host time before 1980, as 0 and negative values are, becomes 1 January 1980 at midnight.
    EXPECT_TRUE(SameTime(UnpackTime(PackHostTime(-1000000000)), {1980, 1, 1, 0, 0, 0}));
    // Times after the last DOS year become the last time that can be stored, 23:59:58 on 31
    // December 2107.
    EXPECT_TRUE(SameTime(UnpackTime(PackHostTime(LocalSeconds(2200, 6, 1, 0, 0, 0))),
                         {2107, 12, 31, 23, 59, 58}));
}
