#pragma once
// Definitions read into a module from the forms --export writes and from
// the plain tables modding wikis publish:
//   text   "OFFSET<tab>TYPE<tab>NAME" lines (blanks may stand for the tabs
//          when the type is one word);
//   csv    a header naming the columns name, offset and type (others, such
//          as value, are ignored), then one row a variable;
//   table  "TYPE NAME" lines, the type one word (u16, char[8], -3 ...),
//          whose offsets add up: a line "@ OFFSET" gives the offset of the
//          next row, and must come before the first; another "@" line
//          jumps (over a gap) to a new offset.
// Offsets are decimal, or hexadecimal after "$" or "0x". Lines that are
// empty or start with "#" are skipped in the text and table forms.
#include <cstdint>
#include <string>
#include <vector>

#include "game/VariableTable.h"

// Limits that keep a damaged file (a binary one, an endless one) from being
// taken for definitions.
constexpr int64_t MaxImportBytes = 1024 * 1024;
constexpr int MaxImportLines = 5000;
constexpr int MaxImportLineLength = 400;

// The import file read whole: Status 0, or 3 (not there) or 4 (not
// readable, too large) with one line saying why.
struct ImportFileRead {
    int Status = 0;
    std::string Why;
};
ImportFileRead ReadImportFile(const std::string& hostPath, std::string& text);

// What an import did. Damage: why the whole file was refused (nothing
// added). Otherwise Lines tells, one line a row, what was added and what
// skipped (already in the module: the same name at the same offset), and
// Refusals, one line each, which rows were refused and why, by line number.
struct ImportReport {
    std::string Damage;
    std::string Lines;
    std::vector<std::string> Refusals;
    int Added = 0;
    int Skipped = 0;
};
// Adds every accepted row to the table (sorted by offset afterwards; the
// values are left for the caller to read). Each row is checked as the
// Edit Variable dialog checks a definition: a known type, a name of at
// most 20 letters, lying wholly inside a saved game file of saveFileSize
// bytes; the table's room is the module's 1000 variables.
ImportReport ImportIntoTable(std::string_view text, VariableTable& table, int32_t saveFileSize);
