// The PC character set (code page 437) as Unicode, as the terminal's line
// drawing letters, and as plain ASCII, for terminals without UTF-8.
#include "text/Cp437.h"

namespace {
// 32..126 are ASCII and filled in by Cp437ToUnicode; 0 and 255 are blanks.
constexpr char32_t LowGlyphs[32] = {
    U' ',     U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

// Indexed by code minus 128, one glyph for each code 128..255; the last entry is a blank, and
// UnicodeToCp437 never returns 255, so that blank cannot turn a typed space into 255.
constexpr char32_t HighGlyphs[128] = {
    // 0x80
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 0x90
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // 0xA0
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 0xB0
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // 0xC0
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // 0xD0
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 0xE0
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // 0xF0
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U' ',
};

// One character per code, 0..31 and 128..255; 127 is the house.
constexpr char LowAscii[] = " oo*****#o#*****><|!PS-|^v><L-^v";
// Eight rows of 16 characters, the row starting at 0x80, 0x90 and so on, indexed by code minus 128
// in Cp437ToAscii.
constexpr char HighAscii[] = "CueaaaaceeeiiiAA"
                             "EaAooouuyOUcLYPf"
                             "aiounNao?--%%!<>"
                             "###|++++++|+++++"
                             "++++-++++++++=++"
                             "+++++++++++#####"
                             "aBGpSsutFOOd8fen"
                             "=+><()/~o..vn2# ";
// A string literal's size counts its closing zero, so 33 and 129 mean exactly 32 and 128
// characters; one character too few or too many stops the build instead of shifting every later
// code.
static_assert(sizeof LowAscii == 33 && sizeof HighAscii == 129);

// One pair of code and letter; codes not in the table have no alternate-set letter.
struct AcsGlyph {
    uint8_t Code;
    char Letter;
};
// Searched from the front by Cp437ToAcsLetter, so for a code listed twice the first pair would
// win.
constexpr AcsGlyph AcsGlyphs[] = {
    {0x04, '`'}, {0x07, '~'}, {0x10, '+'}, {0x11, ','}, {0x18, '-'}, {0x19, '.'}, {0x1A, '+'},
    {0x1B, ','}, {0x1E, '-'}, {0x1F, '.'}, {0x9C, '}'}, {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'},
    {0xB3, 'x'}, {0xB4, 'u'}, {0xB5, 'u'}, {0xB6, 'u'}, {0xB7, 'k'}, {0xB8, 'k'}, {0xB9, 'u'},
    {0xBA, 'x'}, {0xBB, 'k'}, {0xBC, 'j'}, {0xBD, 'j'}, {0xBE, 'j'}, {0xBF, 'k'}, {0xC0, 'm'},
    {0xC1, 'v'}, {0xC2, 'w'}, {0xC3, 't'}, {0xC4, 'q'}, {0xC5, 'n'}, {0xC6, 't'}, {0xC7, 't'},
    {0xC8, 'm'}, {0xC9, 'l'}, {0xCA, 'v'}, {0xCB, 'w'}, {0xCC, 't'}, {0xCD, 'q'}, {0xCE, 'n'},
    {0xCF, 'v'}, {0xD0, 'v'}, {0xD1, 'w'}, {0xD2, 'w'}, {0xD3, 'm'}, {0xD4, 'm'}, {0xD5, 'l'},
    {0xD6, 'l'}, {0xD7, 'n'}, {0xD8, 'n'}, {0xD9, 'j'}, {0xDA, 'l'}, {0xDB, '0'}, {0xE3, '{'},
    {0xF1, 'g'}, {0xF2, 'z'}, {0xF3, 'y'}, {0xF8, 'f'}, {0xF9, '~'}, {0xFA, '~'},
};
} // namespace

// Codes 32..126 return themselves, since ASCII and Unicode agree there.
char32_t Cp437ToUnicode(uint8_t code) {
    if (code < 32) return LowGlyphs[code];
    if (code < 127) return code;
    if (code == 127) return U'\u2302';
    return HighGlyphs[code - 128];
}

// Tries codes 1..254 in turn and returns the lowest whose glyph matches; 0 and 255 are never
// returned, so 0 can mean no glyph, and a NUL character (U+0000) matches nothing and also gives 0.
uint8_t UnicodeToCp437(char32_t ch) {
    if (ch == U' ') return ' ';
    for (int code = 1; code < 255; ++code)
        if (Cp437ToUnicode(static_cast<uint8_t>(code)) == ch) return static_cast<uint8_t>(code);
    return 0;
}

// A search through every pair; 0 when the code is not listed.
char Cp437ToAcsLetter(uint8_t code) {
    for (AcsGlyph g : AcsGlyphs)
        if (g.Code == code) return g.Letter;
    return 0;
}

// The same ranges as Cp437ToUnicode, so each code 0..255 gets one character.
char Cp437ToAscii(uint8_t code) {
    if (code < 32) return LowAscii[code];
    if (code < 127) return static_cast<char>(code);
    if (code == 127) return '^';
    return HighAscii[code - 128];
}

namespace {
// Uses 1, 2, 3 or 4 bytes by range; e.g. U+00C7 is below 0x800, giving 0xC0|(0xC7>>6) = 0xC3, then
// 0x80|(0xC7&0x3F) = 0x87.
void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

// The next character of a UTF-8 text from at, which moves past it; -1 for a
// byte sequence that is no character (overlong forms and surrogates too).
long NextUtf8(std::string_view text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    // The number of continuation bytes the lead byte asks for: 1 for C2..DF, 2 for E0..EF, 3 for
    // F0..F4; continuation bytes, C0 and C1 give -1.
    int more = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    if (more < 0 || lead >= 0xF5) return -1;
    // The lead keeps 5, 4 or 3 value bits for 1, 2 or 3 continuation bytes.
    long ch = lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        // A text that ends inside a sequence is no character.
        if (at >= text.size()) return -1;
        const auto next = static_cast<unsigned char>(text[at++]);
        if ((next & 0xC0) != 0x80) return -1;
        ch = ch << 6 | (next & 0x3F);
    }
    // The least value each length may encode; e.g. E0 80 80 decodes to 0, below 0x800, so this
    // overlong form gives -1.
    const long smallest[] = {0, 0x80, 0x800, 0x10000};
    if (ch < smallest[more] || ch > 0x10FFFF || (ch >= 0xD800 && ch < 0xE000)) return -1;
    return ch;
}
} // namespace

std::string Cp437ToUtf8(std::string_view codes) {
    std::string out;
    // Each code gives at least one byte, so the input size is a lower bound.
    out.reserve(codes.size());
    // 255 shows as a blank; as text it is the no-break space, so that it
    // reads back as itself and not as a plain space.
    for (char c : codes) AppendUtf8(out, c == '\xFF' ? U'\u00A0' : Cp437ToUnicode(static_cast<uint8_t>(c)));
    return out;
}

std::optional<std::string> Utf8ToCp437(std::string_view utf8) {
    std::string out;
    for (size_t at = 0; at < utf8.size();) {
        // NextUtf8 moves at past the character, and past its bad bytes when it fails.
        const long ch = NextUtf8(utf8, at);
        if (ch < 0) return std::nullopt;
        uint8_t code = UnicodeToCp437(static_cast<char32_t>(ch));
        // No code in 1..254 has the no-break space as its glyph, so it is mapped to 255 here,
        // undoing Cp437ToUtf8.
        if (ch == 0xA0) code = 255;
        // One character without a glyph, a NUL among them, makes the whole result nothing, not a
        // partial text.
        if (code == 0) return std::nullopt;
        out += static_cast<char>(code);
    }
    return out;
}
