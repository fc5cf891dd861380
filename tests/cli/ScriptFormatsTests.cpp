// CSV fields and records, JSON strings, and the words of the types that the
// exported definitions carry and --import reads back.
#include <gtest/gtest.h>

#include <set>

#include "cli/ScriptFormats.h"
#include "game/ValueCodec.h"

// Each case pairs a text with the field CsvField must give. A comma, a quote, CR, LF, or a space
// at either end makes it quote the whole field, and it doubles each quote inside. The empty text
// and a space in the middle stay bare.
TEST(ScriptFormats, CsvFieldsAreQuotedOnlyWhenTheyMustBe) {
    struct Case {
        std::string_view Text, Field;
    } cases[] = {
        {"Gold", "Gold"},
        {"", ""},
        {"2 bytes (0 thru 65,535)", "\"2 bytes (0 thru 65,535)\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {" lead", "\" lead\""},
        {"trail ", "\"trail \""},
        {"in side", "in side"},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvField(c.Text), c.Field) << c.Text;
    // The comma inside "b,c" gets that field quoted, the empty last field leaves nothing after its
    // comma, and every record ends in CR LF.
    EXPECT_EQ(CsvRow({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

TEST(ScriptFormats, CsvReadsBackWhatItWrites) {
    const std::vector<std::string> fields = {"x,y", "q\"uote", "line\nbreak", "", " pad ", "plain"};
    // The first row holds every kind of field that needs quoting, so reading both rows back must
    // restore each byte of them.
    const CsvRead read = ReadCsv(CsvRow(fields) + CsvRow({"second"}));
    ASSERT_TRUE(read.Ok);
    ASSERT_EQ(read.Records.size(), 2u);
    EXPECT_EQ(read.Records[0].Fields, fields);
    EXPECT_EQ(read.Records[1].Line, 3) << "the line break inside a field counts";
    EXPECT_EQ(read.Records[1].Fields, std::vector<std::string>{"second"});
}

TEST(ScriptFormats, CsvWithAQuoteLeftOpenOrStrayTextIsRefused) {
    struct Case {
        std::string_view Text;
        int BadLine;
    } cases[] = {
        {"a,\"open\n", 1},
        {"a,b\nc,\"x\"y\n", 2},
        {"a,b\"c\n", 1},
    };
    for (const Case& c : cases) {
        const CsvRead read = ReadCsv(c.Text);
        EXPECT_FALSE(read.Ok) << c.Text;
        EXPECT_EQ(read.BadLine, c.BadLine) << c.Text;
        EXPECT_TRUE(read.Records.empty());
    }
}

TEST(ScriptFormats, JsonStringsEscapeWhatJsonRequires) {
    EXPECT_EQ(JsonString("Gold"), "\"Gold\"");
    EXPECT_EQ(JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(JsonString("\n\r\t"), "\"\\n\\r\\t\"");
    EXPECT_EQ(JsonString(std::string("\x01\x1F\x7F", 3)), "\"\\u0001\\u001F\\u007F\"");
    EXPECT_EQ(JsonString("\xE2\x98\xBA"), "\"\xE2\x98\xBA\"") << "UTF-8 passes as it is";
}

TEST(ScriptFormats, EveryTypeHasWordsOfItsOwnThatReadBack) {
    std::set<std::string> seen;
    // Each of the TypeCount types must have words no other type has, and both its words and its
    // code written in decimal must read back as that type.
    for (int i = 0; i < TypeCount(); ++i) {
        const int code = TypeCodeAt(i);
        const std::string words = TypeWords(code);
        EXPECT_TRUE(seen.insert(words).second) << "two types share " << words;
        EXPECT_EQ(TypeFromWords(words), code) << words;
        EXPECT_EQ(TypeFromWords(std::to_string(code)), code);
    }
    EXPECT_EQ(TypeWords(UnsignedWord), "2 bytes (0 thru 65,535)");
    EXPECT_EQ(TypeWords(SpacePaddedText(8)), "8 letters (TEXT + SPACES)");
}

TEST(ScriptFormats, TypeWordsOfTablesAndHandsAreRead) {
    struct Case {
        std::string_view Words;
        std::optional<int> Code;
    } cases[] = {
        {"u16", UnsignedWord},           {"U16", UnsignedWord},       {"s32", SignedLong},
        {"u32be", UnsignedLongBe},       {"byte", UnsignedByte},      {"double", Float64},
        {"char[8]", 8},                  {"text[20]", 20},            {"char[21]", std::nullopt},
        {"char[0]", std::nullopt},       {"2  BYTES  (0 thru 65,535)", UnsignedWord},
        {"-3", UnsignedWord},            {"-5", std::nullopt},        {"21", std::nullopt},
        {"int", std::nullopt},           {"", std::nullopt},          {"2 bytes", std::nullopt},
    };
    // Short table names are read in any case. char[n] and text[n] give n from 1 to 20. Extra
    // spaces and case in the long words are ignored, but a partial phrase is refused. A bare
    // number reads back only when it is a type's code: "-3" gives UnsignedWord, while "-5" and
    // "21" give nothing.
    for (const Case& c : cases) EXPECT_EQ(TypeFromWords(c.Words), c.Code) << c.Words;
}
