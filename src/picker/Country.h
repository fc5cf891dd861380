#pragma once
// Dates and times in the order and with the separators of the user's
// country.
#include <cstdint>
#include <string>
#include <string_view>

struct DateRecord {
    uint8_t Month;
    uint8_t Day;
    uint16_t Year;
};

struct TimeRecord {
    uint8_t Hour; // 0..23
    uint8_t Minute;
    uint8_t Second;
};

// Settings for the whole run. DateFormat bits 0-1: 0 country order, 1 day
// and month name, 2 month first, 3 day first; bit 2 keeps the month name's
// case; bit 3 zero-fills a blank first digit.
struct CountrySettings {
    bool EuropeanDates;
    uint8_t DateFormat;
    uint8_t TimeFormat; // 0..7, see FormatTime
    char DateSeparator;
    char TimeSeparator;
};
// The settings of the run, read once at start-up (ReadCountryInfo).
const CountrySettings& CountryInUse();
// Tests set the settings a locale would have given.
void SetCountrySettings(const CountrySettings& settings);

void ResetCountrySettings();
// Date order code of a strftime date format: 0 month first, 1 day first,
// 2 year first.
int DateOrderOfFormat(std::string_view dateFormat);
// Takes the date order from the locale's date format (LC_TIME).
void ReadCountryInfo();
void ApplyDateOrder(int orderCode);

void SplitDateTime(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                   uint16_t second, DateRecord& date, TimeRecord& time);
std::string FormatDate(const DateRecord& date);
std::string FormatTime(const TimeRecord& time);
// With a clock of its own (a listing's 12-hour clock) and the country's separator.
std::string FormatTime(const TimeRecord& time, const CountrySettings& country);
std::string AmPmText(const TimeRecord& time);
std::string MonthName(int month);
