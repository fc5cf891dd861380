#pragma once
// The shapes the commands for scripts print and read: CSV fields (RFC 4180)
// and JSON strings, and the one words by which a type is written in the
// exported definitions and read back.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A CSV field: as it is, or in double quotes (with each quote doubled) when
// it holds a comma, a quote, a line break or a blank at either end.
std::string CsvField(std::string_view text);
// Fields joined by commas, ended by CR LF as RFC 4180 has it.
std::string CsvRow(const std::vector<std::string>& fields);
// The rows of a CSV text, each a list of fields; a quoted field may hold
// commas, doubled quotes and line breaks. Lines end in LF or CR LF. Nothing
// when a quote is left open or stray text follows a closing quote; Line is
// then the 1-based line where it went wrong.
struct CsvRecord {
    int Line = 0; // where the record begins
    std::vector<std::string> Fields;
};
struct CsvRead {
    bool Ok = true;
    int BadLine = 0;
    std::vector<CsvRecord> Records;
};
CsvRead ReadCsv(std::string_view text);

// A JSON string in quotes: quotes, backslashes and control characters
// escaped, the rest (UTF-8) as it is.
std::string JsonString(std::string_view utf8);

// How a type is written in the text and CSV forms: its label and its range
// text, trimmed, as "2 bytes (0 thru 65,535)"; two types never share one.
// An invalid code is written as its number.
std::string TypeWords(int code);
// The type a word or phrase names: TypeWords of any type, its code as a
// number ("-3"), or one of the short names of the plain tables that modding
// wikis publish (u8 s8 u16 s16 u24 s24 u32 s32 u64 s64, with "be" after for
// big-endian, f32 f64 float double, byte word dword, char[n] and
// text[n]); either case. Nothing for anything else.
std::optional<int> TypeFromWords(std::string_view words);
