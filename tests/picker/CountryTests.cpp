// The country's date order and separators, and dates and times in them.
#include <gtest/gtest.h>

#include "picker/Country.h"

// SetUp restores the default country before each test, so the ApplyDateOrder and format changes
// below do not carry over.
class CountryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetCountrySettings(); }
    // Copies the settings in use, changes one field and sets them back, leaving the other fields
    // as they were.
    static void UseDateFormat(int form) {
        CountrySettings country = CountryInUse();
        country.DateFormat = static_cast<uint8_t>(form);
        SetCountrySettings(country);
    }
    static void UseTimeFormat(int form) {
        CountrySettings country = CountryInUse();
        country.TimeFormat = static_cast<uint8_t>(form);
        SetCountrySettings(country);
    }
    static TimeRecord At(int h, int m, int s) {
        return {static_cast<uint8_t>(h), static_cast<uint8_t>(m), static_cast<uint8_t>(s)};
    }
};

TEST_F(CountryTest, DateOrderComesFromTheLocaleDateFormat) {
    struct Case { const char* format; int order; };
    // The cases show order 0 for month first, 1 for day first and 2 for year first; an empty
    // format, or one with no numeric day or month, gives 0.
    for (auto c : {Case{"%m/%d/%y", 0}, {"%d/%m/%y", 1}, {"%d.%m.%Y", 1}, {"%Y-%m-%d", 2},
                   {"%D", 0}, {"%F", 2}, {"%e %B %Y", 1}, {"%-d.%-m.%Y", 1}, {"%Ey/%m/%d", 2},
                   {"", 0}, {"%a %b %e", 0}}) {
        EXPECT_EQ(DateOrderOfFormat(c.format), c.order) << c.format;
    }
}

TEST_F(CountryTest, OnlyDayFirstCountriesChangeTheSeparators) {
    // Year first keeps '/' and ':'; only day first switches to European dates with '-' and '.'.
    ApplyDateOrder(2);
    EXPECT_FALSE(CountryInUse().EuropeanDates);
    EXPECT_EQ(CountryInUse().DateSeparator, '/');
    EXPECT_EQ(CountryInUse().TimeSeparator, ':');
    ApplyDateOrder(1);
    EXPECT_TRUE(CountryInUse().EuropeanDates);
    EXPECT_EQ(CountryInUse().DateSeparator, '-');
    EXPECT_EQ(CountryInUse().TimeSeparator, '.');
}

TEST_F(CountryTest, DatesInTheCountrysOrder) {
    DateRecord july3{7, 3, 1993};
    // By default the month is space-padded, the day is two digits and the year is its last two
    // digits.
    EXPECT_EQ(FormatDate(july3), " 7/03/93");
    EXPECT_EQ(FormatDate({12, 25, 1980}), "12/25/80");
    EXPECT_EQ(FormatDate({1, 1, 2000}), " 1/01/00");
    ApplyDateOrder(1);
    EXPECT_EQ(FormatDate(july3), " 3-07-93");
    // Form 1 spells the month in capitals; bit 4 gives mixed case, and bit 8 zero-pads the day.
    UseDateFormat(1);
    EXPECT_EQ(FormatDate(july3), " 3-JUL-93");
    UseDateFormat(1 | 4);
    EXPECT_EQ(FormatDate(july3), " 3-Jul-93");
    UseDateFormat(1 | 8);
    EXPECT_EQ(FormatDate(july3), "03-JUL-93");
    UseDateFormat(1);
    EXPECT_EQ(FormatDate({13, 3, 1993}), " 3--93") << "no month name for 13";
    // The numeric forms follow their own order: 2 puts the month first and 3 the day first.
    UseDateFormat(2);
    EXPECT_EQ(FormatDate(july3), " 7-03-93");
    UseDateFormat(3);
    EXPECT_EQ(FormatDate(july3), " 3-07-93");
}

TEST_F(CountryTest, TimesInAllEightForms) {
    struct Case { int form; const char* late; const char* early; };
    // Forms 0 to 3 use a twelve-hour clock with a space-padded hour, and 4 and 5 a zero-padded
    // 24-hour clock; 6 drops the separator, and 7 and 9 print like 5.
    for (auto c : {Case{0, "11:45 p.m.", " 9:05 a.m."}, {1, "11:45:09 p.m.", " 9:05:00 a.m."},
                   {2, "11:45", " 9:05"}, {3, "11:45:09", " 9:05:00"}, {4, "23:45", "09:05"},
                   {5, "23:45:09", "09:05:00"}, {6, "2345", "0905"}, {7, "23:45:09", "09:05:00"},
                   {9, "23:45:09", "09:05:00"}}) {
        UseTimeFormat(c.form);
        EXPECT_EQ(FormatTime(At(23, 45, 9)), c.late) << c.form;
        EXPECT_EQ(FormatTime(At(9, 5, 0)), c.early) << c.form;
    }
}

TEST_F(CountryTest, TwelveHourClockAroundNoonAndMidnight) {
    // Noon is 12 p.m. and midnight 12 a.m., never hour 0.
    EXPECT_EQ(FormatTime(At(12, 0, 0)), "12:00 p.m.");
    EXPECT_EQ(FormatTime(At(0, 0, 0)), "12:00 a.m.");
    EXPECT_EQ(FormatTime(At(12, 30, 0)), "12:30 p.m.");
    ApplyDateOrder(1);
    UseTimeFormat(2);
    // The European time separator also applies to the twelve-hour form, giving " 9.05".
    EXPECT_EQ(FormatTime(At(21, 5, 0)), " 9.05");
}

TEST_F(CountryTest, MonthNames) {
    // Months are counted from 1; 0 has no name.
    EXPECT_EQ(MonthName(0), "");
    EXPECT_EQ(MonthName(9), "September");
}
