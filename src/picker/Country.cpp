// The country's date order and separators, read from the locale once, and
// the dates and times of the file picker and the listing written in them.
#include "picker/Country.h"

#include <langinfo.h>
#include <locale.h>

#include "text/Text.h"

namespace {
// The run's settings: those of ResetCountrySettings until ReadCountryInfo
// (or a test) sets others.
CountrySettings Country;

constexpr const char* MonthNames[12] = {"January", "February", "March",     "April",
                                        "May",     "June",     "July",      "August",
                                        "September", "October", "November", "December"};

// A number right-aligned in two columns, blank-filled.
std::string TwoColumns(int n) {
    // Keeps only the last two digits, so 2024 gives "24" and 7 gives " 7".
    std::string s = std::to_string(n % 100);
    return s.size() < 2 ? " " + s : s;
}

// Only a leading blank is replaced, so 5 becomes "05" and 12 stays "12".
std::string ZeroFilled(int n) {
    std::string s = TwoColumns(n);
    if (s[0] == ' ') s[0] = '0';
    return s;
}

// Stands for a field not yet seen; being the largest size_t, it never compares as the earlier one.
constexpr size_t NotFound = std::string_view::npos;
} // namespace

const CountrySettings& CountryInUse() { return Country; }

void SetCountrySettings(const CountrySettings& settings) { Country = settings; }

void ResetCountrySettings() { Country = CountrySettings{false, 0, 0, '/', ':'}; }

// Records where the first day, month and year conversions start, and the earliest one decides the
// order: "%d.%m.%Y" has day 0 before month 3, giving 1.
int DateOrderOfFormat(std::string_view format) {
    size_t day = NotFound, month = NotFound, year = NotFound;
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%') continue;
        size_t at = i;
        char c = format[++i];
        // Modifiers such as %Ey or %-d stand before the conversion letter.
        while ((c == 'E' || c == 'O' || c == '-' || c == '_' || c == '0' || c == '^' || c == '#') &&
               i + 1 < format.size())
            c = format[++i];
        switch (c) {
        case 'd': case 'e': if (day == NotFound) day = at; break;
        case 'm': case 'b': case 'B': case 'h': if (month == NotFound) month = at; break;
        case 'y': case 'Y': case 'C': case 'G': if (year == NotFound) year = at; break;
        // %D stands for month/day/year, so it counts as month first unless a day conversion came
        // earlier.
        case 'D': return day == NotFound && month == NotFound ? 0 : (day < month ? 1 : 0);
        // %F stands for year-month-day, giving 2 when no year or day conversion came before it.
        case 'F': return year == NotFound && day == NotFound ? 2 : (day < month ? 1 : 0);
        default: break;
        }
    }
    // For "%Y-%m-%d" the year at 0 precedes month 3 and day 6, giving 2.
    if (year != NotFound && year < day && year < month) return 2;
    if (day != NotFound && day < month) return 1;
    return 0;
}

void ApplyDateOrder(int orderCode) {
    // Only day-month-year counts as European; a year-first country keeps
    // the initial settings.
    Country.EuropeanDates = (orderCode & 1) != 0;
    // Other countries keep the separators already set, '/' and ':' after a reset.
    if (Country.EuropeanDates) {
        Country.DateSeparator = '-';
        Country.TimeSeparator = '.';
    }
}

void ReadCountryInfo() {
    // Resetting first means a locale that cannot be opened leaves the initial settings.
    ResetCountrySettings();
    locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) return;
    if (const char* format = nl_langinfo_l(D_FMT, loc)) ApplyDateOrder(DateOrderOfFormat(format));
    freelocale(loc);
}

void SplitDateTime(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                   uint16_t second, DateRecord& date, TimeRecord& time) {
    date = {static_cast<uint8_t>(month), static_cast<uint8_t>(day), year};
    time = {static_cast<uint8_t>(hour), static_cast<uint8_t>(minute), static_cast<uint8_t>(second)};
}

std::string FormatDate(const DateRecord& date) {
    const std::string mm = TwoColumns(date.Month), dd = TwoColumns(date.Day);
    std::string year = std::to_string(date.Year);
    // For example 2024 gives "24".
    year = year.size() >= 2 ? year.substr(year.size() - 2) : " " + year; // of the year in 4 columns
    const char sep = Country.DateSeparator;
    std::string s;
    // Bits 0-1 choose the layout; with the country order, European dates put the day first.
    switch (Country.DateFormat & 3) {
    case 0: s = Country.EuropeanDates ? dd + sep + mm + sep + year : mm + sep + dd + sep + year; break;
    case 1:
        // Day 5 of month 3 in 2024 with '-' gives " 5-Mar-24", then " 5-MAR-24" unless bit 2 is
        // set.
        s = dd + sep + MonthName(date.Month).substr(0, 3) + sep + year;
        if (!(Country.DateFormat & 4)) s = UpperCaseText(s);
        break;
    case 2: s = mm + sep + dd + sep + year; break;
    case 3: s = dd + sep + mm + sep + year; break;
    }
    // In the numeric layouts position 3 holds the middle field's first digit, so "12/ 5/24"
    // becomes "12/05/24".
    if (s.size() > 3 && s[3] == ' ') s[3] = '0';
    if ((Country.DateFormat & 8) && !s.empty() && s[0] == ' ') s[0] = '0';
    // Nine characters are the most these layouts produce, as in " 5-MAR-24".
    return s.substr(0, 9);
}

std::string FormatTime(const TimeRecord& time) { return FormatTime(time, Country); }

// Codes 4 and above use a zero-filled 24-hour clock, lower codes a 12-hour one; odd codes add
// seconds, codes 0 and 1 add a.m. or p.m., and code 6 leaves out the separator between hours and
// minutes.
std::string FormatTime(const TimeRecord& time, const CountrySettings& country) {
    const int t = country.TimeFormat;
    const char sep = country.TimeSeparator;
    std::string hours;
    if (t >= 4) {
        hours = ZeroFilled(time.Hour);
    } else {
        // Hour 13 shows as 1 and hour 0 as 12.
        int h = time.Hour > 12 ? time.Hour - 12 : time.Hour;
        hours = TwoColumns(h == 0 ? 12 : h);
    }
    std::string s = hours;
    if (t != 6) s += sep;
    s += ZeroFilled(time.Minute);
    if (t % 2 == 1) s += sep + ZeroFilled(time.Second);
    if (t < 2) s += " " + AmPmText(time);
    // The longest form, code 1, is "12:05:09 p.m.", which is 13 characters.
    return s.substr(0, 13);
}

std::string AmPmText(const TimeRecord& time) { return time.Hour < 12 ? "a.m." : "p.m."; }

// A month outside 1..12 gives an empty name, which FormatDate then cuts to nothing.
std::string MonthName(int month) { return month >= 1 && month <= 12 ? MonthNames[month - 1] : ""; }
