// The PC character set: its glyphs in Unicode, the codes of typed
// characters, and the fall-backs without Unicode.
#include <gtest/gtest.h>

#include <set>

#include "text/Cp437.h"
#include "text/Text.h"

// Codes 0x00, 0x20 and 0xFF all show as a space; the line-drawing codes show box-drawing glyphs.
TEST(Cp437, GlyphsOfTheStandardTable) {
    struct Case {
        uint8_t Code;
        char32_t Glyph;
    };
    for (Case c : {Case{0x00, U' '}, {0x01, U'☺'}, {0x03, U'♥'}, {0x07, U'•'}, {0x0A, U'◙'}, {0x0D, U'♪'},
                   {0x1B, U'←'},     {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'},
                   {0x80, U'Ç'},     {0x9E, U'₧'}, {0xB0, U'░'}, {0xB3, U'│'}, {0xB5, U'╡'}, {0xC6, U'╞'},
                   {0xC9, U'╔'},     {0xCD, U'═'}, {0xDB, U'█'}, {0xE1, U'ß'}, {0xE6, U'µ'}, {0xEE, U'ε'},
                   {0xF9, U'∙'},     {0xFA, U'·'}, {0xFE, U'■'}, {0xFF, U' '}})
        EXPECT_EQ(Cp437ToUnicode(c.Code), c.Glyph) << "code " << int(c.Code);
}

// No byte of a file may reach the terminal as a control character, and apart
// from the two blanks every code has a glyph of its own.
TEST(Cp437, EveryCodeShowsAPrintableGlyphOfItsOwn) {
    std::set<char32_t> seen;
    for (int code = 0; code < 256; ++code) {
        char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(code));
        // Below 0x20, and 0x7F..0x9F, lie the C0 controls, DEL and the C1 controls, which a
        // terminal would act on instead of printing.
        EXPECT_TRUE(glyph >= 0x20 && !(glyph >= 0x7F && glyph <= 0x9F)) << "code " << code;
        // Codes 0 and 255 share the space of code 32, so only they may repeat a glyph.
        if (code != 0 && code != 255) {
            EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " repeats a glyph";
        }
        char ascii = Cp437ToAscii(static_cast<uint8_t>(code));
        EXPECT_TRUE(ascii >= 32 && ascii <= 126) << "code " << code;
    }
}

TEST(Cp437, TypedCharactersFindTheirCodes) {
    // Codes 0 and 255 are left out: their glyph is the space, which belongs to code 32.
    for (int code = 1; code < 255; ++code) {
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code);
    }
    // 0 stands for a character the set has no code for.
    EXPECT_EQ(UnicodeToCp437(U'€'), 0);
    EXPECT_EQ(UnicodeToCp437(U'\u00A0'), 0) << "the no-break space is not typed as code 255";
}

TEST(Cp437, WithoutUnicodeLinesComeFromTheAlternateSetAndTheRestFromAscii) {
    struct Case {
        uint8_t Code;
        char Letter; // of the VT100 line-drawing set, 0 for none
        char Ascii;
    };
    // Letter 0 means the alternate set has none; double and single lines share letters, so 0xCD
    // and 0xC4 both become q, while the ASCII fall-back keeps = apart from -.
    for (Case c : {Case{0xC9, 'l', '+'}, {0xDA, 'l', '+'}, {0xBB, 'k', '+'}, {0xC8, 'm', '+'}, {0xBC, 'j', '+'},
                   {0xCD, 'q', '='},     {0xC4, 'q', '-'}, {0xBA, 'x', '|'}, {0xB5, 'u', '+'}, {0xC6, 't', '+'},
                   {0xCE, 'n', '+'},     {0xB0, 'a', '#'}, {0xDB, '0', '#'}, {0xF8, 'f', 'o'}, {0x82, 0, 'e'},
                   {0xE1, 0, 'B'},       {0x41, 0, 'A'},   {0x00, 0, ' '},   {0xFF, 0, ' '}}) {
        EXPECT_EQ(Cp437ToAcsLetter(c.Code), c.Letter) << "code " << int(c.Code);
        EXPECT_EQ(Cp437ToAscii(c.Code), c.Ascii) << "code " << int(c.Code);
    }
}

TEST(Cp437Utf8, EveryCodeGoesToUtf8AndBack) {
    std::string all;
    // Code 0 stays out of the string, so every byte of it is a character the conversion must carry
    // both ways.
    for (int code = 1; code < 256; ++code) all += static_cast<char>(code);
    const std::string utf8 = Cp437ToUtf8(all);
    EXPECT_EQ(Utf8ToCp437(utf8), all);
    // Byte 0x9A becomes a two-byte UTF-8 sequence and 0x01 a three-byte one.
    EXPECT_EQ(Cp437ToUtf8("Gold \x9A\x01"), "Gold \xC3\x9C\xE2\x98\xBA");
}

TEST(Cp437Utf8, TextsTheSetCannotHoldAreRefused) {
    // Text with a character outside the set and byte sequences that are not well-formed UTF-8 both
    // give no value; PrintableText keeps the message readable.
    const std::string_view refused[] = {"\xE4\xB8\xAD", "\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"};
    for (std::string_view text : refused) EXPECT_FALSE(Utf8ToCp437(text).has_value()) << PrintableText(text);
}
