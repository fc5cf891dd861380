// Writing a module's definitions as text, CSV, JSON, a hexpat pattern and a
// Kaitai Struct file.
#include "cli/ExportModule.h"

#include <cstdio>
#include <vector>

#include "cli/ScriptFormats.h"
#include "game/ValueCodec.h"
#include "text/Cp437.h"
#include "text/Text.h"

namespace {
struct Variable {
    std::string Name; // UTF-8
    int64_t Offset;
    int Type;
};

std::vector<Variable> VariablesOf(const VariableTable& table) {
    std::vector<Variable> variables;
    for (int i = 0; i < table.VariableCount; ++i) {
        const VariableRecord& r = table.Records[i];
        variables.push_back({Cp437ToUtf8(r.Name.Str()), int32_t(r.Offset), r.Type});
    }
    return variables;
}

// Prints the offset in upper-case hexadecimal with a 0x prefix, so 4096 becomes "0x1000"; the
// hexpat writer uses it both after @ and in comment-only lines.
std::string Hex(int64_t offset) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<long long>(offset));
    return text;
}

// Writes one tab-separated line per variable in table order: decimal offset, the type's words,
// then the UTF-8 name, e.g. "16", a tab, the words, a tab, "Score".
std::string ExportText(const std::vector<Variable>& variables) {
    std::string out;
    for (const Variable& v : variables) out += std::to_string(v.Offset) + "\t" + TypeWords(v.Type) + "\t" + v.Name + "\n";
    return out;
}

// The header row's column order (name, offset, type) matches each data row, with the offset in
// decimal.
std::string ExportCsv(const std::vector<Variable>& variables) {
    std::string out = CsvRow({"name", "offset", "type"});
    for (const Variable& v : variables) out += CsvRow({v.Name, std::to_string(v.Offset), TypeWords(v.Type)});
    return out;
}

// Each object carries the numeric type code, its label with trailing blanks trimmed, and TypeSize;
// a comma precedes every object but the first, and an empty table yields "[]" on one line.
std::string ExportJson(const std::vector<Variable>& variables) {
    std::string out = "[";
    for (size_t i = 0; i < variables.size(); ++i) {
        const Variable& v = variables[i];
        out += std::string(i ? "," : "") + "\n  {\"name\": " + JsonString(v.Name) + ", \"offset\": " +
               std::to_string(v.Offset) + ", \"type\": " + std::to_string(v.Type) + ", \"label\": " +
               JsonString(std::string(TrimRight(TypeLabel(v.Type)))) + ", \"size\": " + std::to_string(TypeSize(v.Type)) +
               "}";
    }
    return out + (variables.empty() ? "]\n" : "\n]\n");
}

// ---- identifiers -------------------------------------------------------------

// Words of the pattern language a variable may not be called.
constexpr std::string_view HexpatReserved[] = {
    "u8",  "u16", "u24",   "u32",    "u48",   "u64",  "u96",    "u128",   "s8",     "s16",   "s24",
    "s32", "s48", "s64",   "s96",    "s128",  "float", "double", "char",  "char16", "bool",  "str",
    "be",  "le",  "if",    "else",   "while", "for",  "match",  "struct", "union",  "enum",  "bitfield",
    "fn",  "return", "break", "continue", "using", "namespace", "import", "auto", "this", "parent",
    "true", "false", "padding", "in", "out", "const", "try", "catch", "null"};

// Taken is a newline-separated list that starts and ends with a newline once anything is in it, so
// the search matches whole names only; a second "score" becomes "score_2", a third "score_3", and
// the chosen name is appended.
std::string MakeUnique(std::string id, std::string& taken) {
    std::string unique = id;
    for (int n = 2; taken.find("\n" + unique + "\n") != std::string::npos; ++n) unique = id + "_" + std::to_string(n);
    if (taken.empty()) taken = "\n";
    taken += unique + "\n";
    return unique;
}

// Keeps ASCII letters and digits (lowered when asked), turns each run of other bytes, UTF-8 ones
// included, into one underscore and drops trailing underscores; "2nd Place!" gives "_2nd_Place",
// or "v_2nd_place" in lower case, and a name with nothing usable gives "var".
std::string Identifier(std::string_view name, bool lower) {
    std::string id;
    for (char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (letter || digit) id += lower ? LowerCaseText(std::string(1, c)) : std::string(1, c);
        else if (id.empty() || id.back() != '_') id += '_';
    }
    while (!id.empty() && id.back() == '_' && id.size() > 1) id.pop_back();
    if (id.empty() || id == "_") id = "var";
    if (id.front() >= '0' && id.front() <= '9') id = (lower ? "v_" : "_") + id;
    if (lower && id.front() == '_') id = "v" + id;
    return id;
}
} // namespace

// The reserved-word test ignores case, so "If" becomes "If_" before uniqueness is applied against
// the names already in taken.
std::string HexpatIdentifier(std::string_view utf8Name, std::string& taken) {
    std::string id = Identifier(utf8Name, false);
    for (std::string_view word : HexpatReserved)
        if (LowerCaseText(id) == word) id += "_";
    return MakeUnique(id, taken);
}

// Kaitai ids are lower case with a letter first and get no reserved-word check, only the shared
// uniqueness list.
std::string KsyIdentifier(std::string_view utf8Name, std::string& taken) {
    return MakeUnique(Identifier(utf8Name, true), taken);
}

namespace {
// ---- the two formats' types ----------------------------------------------------

struct FormatType {
    int Code;
    std::string_view Hexpat; // "" when it has none
    std::string_view Ksy;    // "" when it has none
};
// Each code appears once; the 24-bit types have a pattern type but no Kaitai one, so in the Kaitai
// file they fall through to the later cases.
constexpr FormatType FormatTypes[] = {
    {UnsignedByte, "u8", "u1"},          {SignedByte, "s8", "s1"},           {UnsignedWord, "u16", "u2"},
    {SignedWord, "s16", "s2"},           {SignedLong, "s32", "s4"},          {UnsignedLong, "u32", "u4"},
    {Signed24, "s24", ""},               {Unsigned24, "u24", ""},            {Signed64, "s64", "s8"},
    {Unsigned64, "u64", "u8"},           {SignedWordBe, "be s16", "s2be"},   {UnsignedWordBe, "be u16", "u2be"},
    {SignedLongBe, "be s32", "s4be"},    {UnsignedLongBe, "be u32", "u4be"}, {Float32, "float", "f4"},
    {Float32Be, "be float", "f4be"},     {Float64, "double", "f8"},
};

// A linear search returning null for any code not in the table, which sends the caller on to its
// text and raw-byte cases.
const FormatType* FormatTypeOf(int code) {
    for (const FormatType& t : FormatTypes)
        if (t.Code == code) return &t;
    return nullptr;
}

// What raw bytes hold, for the comment beside them.
std::string RawMeaning(int code) {
    // A code IsValidType rejects is reported by number, since nothing of it, not even its size, is
    // known.
    if (!IsValidType(code)) return "type code " + std::to_string(code) + ", unknown to this build: its size is not known";
    return TypeWords(code) + ", no counterpart in this format: raw bytes";
}

// Texts of the first 25 and the zero-filled ones end at the first 0; the
// space-padded ones are padded with blanks; the counted ones have no
// counterpart.
bool IsEndedText(int code) { return (code >= 1 && code <= 20) || (code <= ZeroFilledText(1) && code >= ZeroFilledText(20)); }
// As with the zero-filled range, SpacePaddedText(1) is taken as the upper bound and
// SpacePaddedText(20) as the lower.
bool IsSpacePadded(int code) { return code <= SpacePaddedText(1) && code >= SpacePaddedText(20); }

// Places every variable at its offset with @, choosing in order: a table type, a char array for
// text, a u8 array of TypeSize bytes, or for size 0 only a comment, since nothing can be placed.
std::string ExportHexpat(const std::vector<Variable>& variables, std::string_view title) {
    std::string out = "// " + std::string(title) + ": " + std::to_string(variables.size()) +
                      " variables, written by tessaly --export\n#pragma endian little\n\n";
    // One list for the whole pattern, so no two placed variables share an identifier.
    std::string taken;
    for (const Variable& v : variables) {
        const std::string id = HexpatIdentifier(v.Name, taken), at = " @ " + Hex(v.Offset) + ";";
        const std::string about = " // " + v.Name + ": ";
        const int size = TypeSize(v.Type);
        if (const FormatType* t = FormatTypeOf(v.Type)) {
            out += std::string(t->Hexpat) + " " + id + at + about + TypeWords(v.Type) + "\n";
        } else if (IsEndedText(v.Type) || IsSpacePadded(v.Type)) {
            out += "char " + id + "[" + std::to_string(size) + "]" + at + about + TypeWords(v.Type) + "\n";
        } else if (size > 0) {
            out += "u8 " + id + "[" + std::to_string(size) + "]" + at + about + RawMeaning(v.Type) + "\n";
        } else {
            out += "// " + id + " at " + Hex(v.Offset) + ": " + v.Name + ": " + RawMeaning(v.Type) + "\n";
        }
    }
    return out;
}

// The title's id goes into the same list as the instances, so no instance can take the meta id;
// variables become instances at absolute positions.
std::string ExportKsy(const std::vector<Variable>& variables, std::string_view title) {
    std::string taken;
    std::string out = "# Written by tessaly --export\nmeta:\n  id: " + KsyIdentifier(title, taken) +
                      "\n  title: " + JsonString(title) + "\n  endian: le\n  encoding: IBM437\ninstances:\n";
    // With no variables the instances key gets an empty map rather than nothing.
    if (variables.empty()) out += "  {}\n";
    for (const Variable& v : variables) {
        const int size = TypeSize(v.Type);
        const std::string id = KsyIdentifier(v.Name, taken);
        // A size of 0 cannot be read, so the variable appears only as a comment and gets no
        // instance.
        if (size == 0) {
            out += "  # " + id + " at " + std::to_string(v.Offset) + ": " + RawMeaning(v.Type) + "; left out\n";
            continue;
        }
        std::string body = "    pos: " + std::to_string(v.Offset) + "\n";
        const FormatType* t = FormatTypeOf(v.Type);
        if (t && !t->Ksy.empty()) {
            body += "    type: " + std::string(t->Ksy) + "\n";
        } else if (IsEndedText(v.Type)) {
            body += "    type: strz\n    size: " + std::to_string(size) + "\n    encoding: IBM437\n";
        } else if (IsSpacePadded(v.Type)) {
            body += "    type: str\n    size: " + std::to_string(size) + "\n    pad-right: 0x20\n    encoding: IBM437\n";
        } else {
            // This comment is written before the instance's key, so it sits just above it, while
            // the instance reads TypeSize raw bytes.
            out += "  # " + id + ": " + RawMeaning(v.Type) + "\n";
            body += "    size: " + std::to_string(size) + "\n";
        }
        out += "  " + id + ":\n" + body + "    doc: " + JsonString(v.Name + ": " + TypeWords(v.Type)) + "\n";
    }
    return out;
}
} // namespace

// The format name must match exactly; any other, an empty one included, yields the tab-separated
// text.
std::string ExportModule(const VariableTable& table, std::string_view format, std::string_view title) {
    const std::vector<Variable> variables = VariablesOf(table);
    if (format == "csv") return ExportCsv(variables);
    if (format == "json") return ExportJson(variables);
    if (format == "hexpat") return ExportHexpat(variables, title);
    if (format == "ksy") return ExportKsy(variables, title);
    return ExportText(variables);
}
