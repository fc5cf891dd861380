// The exported definitions of a module holding every type, read back by
// small parsers of each format's own shape: every variable at its offset
// with its size, none left out, identifiers valid and unique.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "cli/ExportModule.h"
#include "game/ValueCodec.h"
#include "support/ModuleRecords.h"

namespace {
// Every type once, eight bytes apart, with names that need care.
std::unique_ptr<VariableTable> EveryType() {
    // One variable for each type index n at offset n * 24, so index 3 lands at 72. Some names need
    // care in each format: one has a blank, one has a leading digit and quotes, and "u8" is also a
    // hexpat type name.
    auto table = std::make_unique<VariableTable>();
    for (int n = 0; n < TypeCount(); ++n) {
        const std::string name = n == 0 ? "Gold pieces" : n == 1 ? "2nd \"hero\"" : n == 2 ? "u8" : "T" + std::to_string(n);
        table->Records[table->VariableCount++] = Var(name, n * 24, TypeCodeAt(n));
    }
    // A second "T3", the same name as index 3's variable, at 5000. Its type UnsignedByte is listed
    // by neither HexpatHasNone nor KsyHasNone, so it adds no raw entry to the counts below.
    table->Records[table->VariableCount++] = Var("T3", 5000, UnsignedByte); // an identifier taken twice
    return table;
}

// What a parser reads back for one identifier. Size is the byte count its type and array length
// give, and Comment is the text after the entry, which the raw count searches.
struct Placed {
    int64_t Offset;
    int Size;
    std::string Comment;
};

// Splits on '\n' only, so a '\r' would stay at the end of each line.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Byte sizes of the hexpat types the parser accepts. Any other type gives -1, which makes Size
// negative and so fails the offset and size comparison in ExpectEveryVariable.
int HexpatSize(const std::string& type) {
    static const std::map<std::string, int> sizes = {
        {"u8", 1},  {"s8", 1},  {"char", 1}, {"u16", 2}, {"s16", 2},   {"u24", 3},    {"s24", 3},
        {"u32", 4}, {"s32", 4}, {"float", 4}, {"u64", 8}, {"s64", 8}, {"double", 8},
    };
    auto found = sizes.find(type);
    return found == sizes.end() ? -1 : found->second;
}

// "[be ]TYPE ID[[N]] @ 0xOFFSET; // COMMENT"
std::map<std::string, Placed> ParseHexpat(const std::string& text) {
    // Groups: 1 the "be " prefix, 2 the type, 3 the identifier, 5 the array length, 6 the hex
    // offset and 7 the comment. For example, "u8 x[3] @ 0x1A; // c" reads as offset 26, size 3.
    static const std::regex placed(R"(^(be )?([a-z0-9]+) ([A-Za-z_][A-Za-z0-9_]*)(\[([0-9]+)\])? @ 0x([0-9A-F]+); // (.*)$)");
    std::map<std::string, Placed> found;
    for (const std::string& line : LinesOf(text)) {
        if (line.empty() || line.rfind("//", 0) == 0 || line.rfind("#pragma", 0) == 0) continue;
        std::smatch m;
        EXPECT_TRUE(std::regex_match(line, m, placed)) << line;
        // A line that failed the match leaves m empty, so it is reported once above and then
        // skipped instead of read.
        if (m.empty()) continue;
        const int count = m[5].matched ? std::stoi(m[5]) : 1;
        // emplace keeps the first entry and returns false for a repeat, so an identifier written
        // twice fails here.
        EXPECT_TRUE(found.emplace(m[3], Placed{std::stoll(m[6], nullptr, 16), HexpatSize(m[2]) * count, m[7]}).second)
            << "identifier twice: " << m[3];
    }
    return found;
}

// There are no three-byte types here, which is why KsyHasNone adds Signed24 and Unsigned24 to the
// raw ones.
int KsySize(const std::string& type) {
    static const std::map<std::string, int> sizes = {
        {"u1", 1},   {"s1", 1},   {"u2", 2},   {"s2", 2},   {"u2be", 2}, {"s2be", 2},
        {"u4", 4},   {"s4", 4},   {"u4be", 4}, {"s4be", 4}, {"f4", 4},   {"f4be", 4},
        {"u8", 8},   {"s8", 8},   {"f8", 8},
    };
    auto found = sizes.find(type);
    return found == sizes.end() ? -1 : found->second;
}

// The instances: "  ID:" then "    key: value" lines; a raw one has a
// "  # ..." comment before it.
std::map<std::string, Placed> ParseKsy(const std::string& text) {
    std::map<std::string, Placed> found;
    std::map<std::string, std::string> keys;
    std::string id, comment, pending;
    // Commits the instance gathered so far. Its size comes from an explicit "size" key, else from
    // the type. A "size" alongside a "type" is allowed only for the string types, and those must
    // name the IBM437 encoding.
    auto finish = [&] {
        // Nothing has been gathered yet, as at the first comment line or the first instance.
        if (id.empty()) return;
        int size = keys.count("size") ? std::stoi(keys["size"]) : KsySize(keys["type"]);
        if (keys.count("size") && keys.count("type")) {
            EXPECT_TRUE(keys["type"] == "str" || keys["type"] == "strz") << id;
        }
        if (keys.count("type") && (keys["type"] == "str" || keys["type"] == "strz")) {
            EXPECT_EQ(keys["encoding"], "IBM437") << id;
        }
        EXPECT_TRUE(found.emplace(id, Placed{std::stoll(keys["pos"]), size, comment}).second) << id;
        id.clear();
        keys.clear();
    };
    bool inInstances = false;
    static const std::regex ksyId("[a-z][a-z0-9_]*");
    for (const std::string& line : LinesOf(text)) {
        if (line == "instances:") {
            inInstances = true;
            continue;
        }
        if (!inInstances) continue;
        // A raw instance's comment comes before its id, so it is held in pending and given to the
        // next id.
        if (line.rfind("  # ", 0) == 0) {
            finish();
            pending = line.substr(4);
        } else if (line.rfind("    ", 0) == 0) {
            const size_t colon = line.find(": ");
            EXPECT_NE(colon, std::string::npos) << line;
            if (colon == std::string::npos) continue;
            keys[line.substr(4, colon - 4)] = line.substr(colon + 2);
        } else if (line.rfind("  ", 0) == 0 && line.back() == ':') {
            finish();
            // Drops the two leading blanks and the trailing colon, so "  gold_pieces:" gives
            // "gold_pieces".
            id = line.substr(2, line.size() - 3);
            EXPECT_TRUE(std::regex_match(id, ksyId)) << id;
            comment = pending;
            pending.clear();
        } else {
            ADD_FAILURE() << "not of the shape: " << line;
        }
    }
    // The last instance has no following line to commit it.
    finish();
    return found;
}

// Every variable found once at its offset with its size; those the format
// has no type for raw, with a comment saying so.
void ExpectEveryVariable(const VariableTable& table, const std::map<std::string, Placed>& found,
                         const std::set<int>& rawTypes, const char* format) {
    // ASSERT_EQ returns from this function on a mismatch, so the comparisons below run only when
    // the counts agree.
    ASSERT_EQ(found.size(), size_t(table.VariableCount)) << format;
    // Compared as multisets of offset and size, not by name, because the formats rename
    // identifiers. A variable at a wrong offset or with a wrong size shows up as a mismatch.
    std::multiset<std::pair<int64_t, int>> wanted, got;
    for (int i = 0; i < table.VariableCount; ++i)
        wanted.insert({int32_t(table.Records[i].Offset), TypeSize(table.Records[i].Type)});
    for (const auto& [id, p] : found) got.insert({p.Offset, p.Size});
    EXPECT_EQ(got, wanted) << format;
    int raw = 0;
    for (const auto& [id, p] : found)
        if (p.Comment.find("no counterpart") != std::string::npos) ++raw;
    EXPECT_EQ(raw, int(rawTypes.size())) << format;
}

// Each type code the predicate picks, once, so the set's size is the number of raw entries the
// EveryType table should give.
std::set<int> TypesWhere(bool (*without)(int)) {
    std::set<int> codes;
    for (int n = 0; n < TypeCount(); ++n)
        if (without(TypeCodeAt(n))) codes.insert(TypeCodeAt(n));
    return codes;
}

// A code counts as counted text when it lies between the codes for lengths 20 and 1, with
// CountedText(1) as the upper bound; the bit codes are bounded the same way, by Bit0 above and
// Bit7 below.
bool IsCounted(int code) { return code <= CountedText(1) && code >= CountedText(20); }
bool HexpatHasNone(int code) {
    return IsCounted(code) || code == PascalReal || code == Bcd8 || code == Bcd16 || code == Bcd32 ||
           code == LowNibble || code == HighNibble || (code <= Bit0 && code >= Bit7);
}
bool KsyHasNone(int code) { return HexpatHasNone(code) || code == Signed24 || code == Unsigned24; }
} // namespace

TEST(ExportModule, HexpatPlacesEveryVariableAtItsOffset) {
    const auto table = EveryType();
    const std::string text = ExportModule(*table, "hexpat", "Every type");
    const std::map<std::string, Placed> found = ParseHexpat(text);
    ExpectEveryVariable(*table, found, TypesWhere(HexpatHasNone), "hexpat");
    // Expected identifiers: the blank becomes "_", the leading digit gets "_" before it and the
    // quotes are dropped, "u8" takes a trailing "_", and the second "T3" becomes "T3_2".
    EXPECT_TRUE(found.count("Gold_pieces"));
    EXPECT_TRUE(found.count("_2nd_hero"));
    EXPECT_TRUE(found.count("u8_")) << "a type's name is no identifier";
    EXPECT_TRUE(found.count("T3") && found.count("T3_2"));
    // At least one type must be written big-endian.
    EXPECT_NE(text.find("be u16 "), std::string::npos);
}

TEST(ExportModule, KsyHasOnePositionedInstanceAVariable) {
    const auto table = EveryType();
    const std::string text = ExportModule(*table, "ksy", "Every type");
    // The meta block must open at the first "meta:", with these keys in this order and nothing
    // between them.
    EXPECT_EQ(text.find("meta:\n  id: every_type\n  title: \"Every type\"\n  endian: le\n  encoding: IBM437\n"),
              text.find("meta:"));
    const std::map<std::string, Placed> found = ParseKsy(text);
    ExpectEveryVariable(*table, found, TypesWhere(KsyHasNone), "ksy");
    // Ids are lower case, and one that starts with a digit takes "v_" in front. The doc keeps the
    // original name, with its quotes escaped.
    EXPECT_TRUE(found.count("gold_pieces"));
    EXPECT_TRUE(found.count("v_2nd_hero"));
    EXPECT_NE(text.find("doc: \"2nd \\\"hero\\\": "), std::string::npos) << "the name kept, escaped";
}

TEST(ExportModule, TextCsvAndJsonHaveOneEntryAVariable) {
    auto table = std::make_unique<VariableTable>();
    table->Records[table->VariableCount++] = Var("Gold", 516, UnsignedWord);
    table->Records[table->VariableCount++] = Var("A, \"b\"", 2, SpacePaddedText(4));
    // Text rows are offset, label and name, separated by tabs. CSV quotes a field that holds a
    // comma or a quote, doubles the quotes and ends rows with CRLF. JSON gives the numeric type
    // code, the short label and the size.
    EXPECT_EQ(ExportModule(*table, "text", "G"), "516\t2 bytes (0 thru 65,535)\tGold\n2\t4 letters (TEXT + SPACES)\tA, \"b\"\n");
    EXPECT_EQ(ExportModule(*table, "csv", "G"),
              "name,offset,type\r\nGold,516,\"2 bytes (0 thru 65,535)\"\r\n\"A, \"\"b\"\"\",2,4 letters (TEXT + SPACES)\r\n");
    EXPECT_EQ(ExportModule(*table, "json", "G"),
              "[\n  {\"name\": \"Gold\", \"offset\": 516, \"type\": -3, \"label\": \"2 bytes\", \"size\": 2},"
              "\n  {\"name\": \"A, \\\"b\\\"\", \"offset\": 2, \"type\": -64, \"label\": \"4 letters\", \"size\": 4}\n]\n");
}

TEST(ExportModule, AnUnknownTypeIsToldNotDropped) {
    auto table = std::make_unique<VariableTable>();
    table->Records[table->VariableCount++] = Var("Odd", 7, 99);
    // The unknown code 99 goes into a comment in hexpat and ksy and into the type column in text,
    // so the variable is still listed in each.
    EXPECT_NE(ExportModule(*table, "hexpat", "G").find("// Odd at 0x7: Odd: type code 99, unknown"), std::string::npos);
    EXPECT_NE(ExportModule(*table, "ksy", "G").find("# odd at 7: type code 99, unknown"), std::string::npos);
    EXPECT_EQ(ExportModule(*table, "text", "G"), "7\t99\tOdd\n");
}
