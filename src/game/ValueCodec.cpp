// The type table and the conversions between a variable's bytes and its
// value text: the first 25 types with their quirks kept, and the further
// numbers, floats, BCD, nibbles, bits and text forms of real games' saves.
#include "game/ValueCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "text/Text.h"

namespace {
struct TypeInfoRow {
    int Size;
    std::string_view Label;     // 10 characters
    std::string_view RangeText; // 17 characters
    int EntryWidth;
};

// Indexed by code + 4.
constexpr TypeInfoRow TypeInfo[] = {
    {4, "4 bytes   ", "+/- 2,147,483,648", 11},
    {2, "2 bytes   ", "  0 thru 65,535  ", 5},
    {2, "2 bytes   ", "   +/- 32,767    ", 6},
    {1, "1 byte    ", "   0 thru 255    ", 3},
    {1, "1 byte    ", "     +/- 127     ", 4},
    {1, "1 letter  ", "      TEXT       ", 1},
    {2, "2 letters ", "      TEXT       ", 2},
    {3, "3 letters ", "      TEXT       ", 3},
    {4, "4 letters ", "      TEXT       ", 4},
    {5, "5 letters ", "      TEXT       ", 5},
    {6, "6 letters ", "      TEXT       ", 6},
    {7, "7 letters ", "      TEXT       ", 7},
    {8, "8 letters ", "      TEXT       ", 8},
    {9, "9 letters ", "      TEXT       ", 9},
    {10, "10 letters", "      TEXT       ", 10},
    {11, "11 letters", "      TEXT       ", 11},
    {12, "12 letters", "      TEXT       ", 12},
    {13, "13 letters", "      TEXT       ", 13},
    {14, "14 letters", "      TEXT       ", 14},
    {15, "15 letters", "      TEXT       ", 15},
    {16, "16 letters", "      TEXT       ", 16},
    {17, "17 letters", "      TEXT       ", 17},
    {18, "18 letters", "      TEXT       ", 18},
    {19, "19 letters", "      TEXT       ", 19},
    {20, "20 letters", "      TEXT       ", 20},
};
constexpr TypeInfoRow InvalidType = {0, "?         ", "?                ", 0};

// The further types. Their codes lie outside -4..20 and away from every
// code the first build could meet in a damaged file and still shows as "?",
// and never change: module files store them.
//
// How a value is written: integers in decimal or "$" and hexadecimal
// digits, with an optional sign, over the whole range below (hexadecimal is
// the number itself, not a bit pattern: -$8000 is the signed word's
// minimum). Floats as decimal digits with an optional point and exponent
// ("1.5", "-2e10"), any finite value the type can hold; NaN and infinities
// are refused when typed and shown as "NaN", "Inf" and "-Inf" when read. A
// float is shown in the shortest text that reads back to the same bits, cut
// to 20 characters where a double needs more. BCD is read from two decimal
// digits a byte, most significant byte first (a byte that is no BCD shows
// its nibbles as hexadecimal digits); a nibble or a bit is written into its
// byte without touching the other bits.
enum class Form { Integer, Float, PascalReal, Bcd, Nibble, Bit };
enum class Order { Little, Big };

struct NumberTypeRow {
    int Code;
    int Size;
    std::string_view Label;       // 10 characters
    std::string_view RangeText;   // 17 characters
    std::string_view ChooserText; // 27 characters
    Order ByteOrder;
    Form ValueForm;
    bool Signed;
    int EntryWidth;
};
// Accepted ranges: integers their whole two's complement or unsigned range
// (3 bytes -8388608..8388607 or 0..16777215, 8 bytes -2^63..2^63-1 or
// 0..2^64-1); BCD 0..99, 0..9999, 0..99999999; nibbles 0..15; bits 0 and 1;
// floats every finite value that does not round to infinity or to zero.
// Every row is coloured as a number in the byte view.
constexpr NumberTypeRow NumberTypes[] = {
    // code size label         range text           chooser entry                  order        form     signed width
    {UnsignedLong, 4, "4 bytes   ", "0 thru 4294967295", " 4-byte  0 thru 4294967295 ", Order::Little, Form::Integer, false, 10},
    {Signed24, 3, "3 bytes   ", "  +/- 8,388,607  ", " 3-byte      +/- 8,388,607 ", Order::Little, Form::Integer, true, 8},
    {Unsigned24, 3, "3 bytes   ", "0 thru 16,777,215", " 3-byte  0 thru 16,777,215 ", Order::Little, Form::Integer, false, 8},
    {Signed64, 8, "8 bytes   ", "    +/- 2^63     ", " 8-byte           +/- 2^63 ", Order::Little, Form::Integer, true, 20},
    {Unsigned64, 8, "8 bytes   ", " 0 thru 2^64 - 1 ", " 8-byte    0 thru 2^64 - 1 ", Order::Little, Form::Integer, false, 20},
    {SignedWordBe, 2, "2 bytes BE", "   +/- 32,767    ", " 2-byte BE      +/- 32,767 ", Order::Big, Form::Integer, true, 6},
    {UnsignedWordBe, 2, "2 bytes BE", "  0 thru 65,535  ", " 2-byte BE   0 thru 65,535 ", Order::Big, Form::Integer, false, 5},
    {SignedLongBe, 4, "4 bytes BE", "+/- 2,147,483,648", " 4-byte BE  +/- 2147483648 ", Order::Big, Form::Integer, true, 11},
    {UnsignedLongBe, 4, "4 bytes BE", "0 thru 4294967295", " 4-byte BE  0 - 4294967295 ", Order::Big, Form::Integer, false, 10},
    {Float32, 4, "4 bytes   ", "FLOAT +/- 3.4E38 ", " 4-byte float    +/-3.4E38 ", Order::Little, Form::Float, true, 15},
    {Float32Be, 4, "4 bytes BE", "FLOAT +/- 3.4E38 ", " 4-byte float BE +/-3.4E38 ", Order::Big, Form::Float, true, 15},
    {Float64, 8, "8 bytes   ", "FLOAT +/- 1.8E308", " 8-byte float   +/-1.8E308 ", Order::Little, Form::Float, true, 20},
    {PascalReal, 6, "6 bytes   ", "REAL +/- 1.7E38  ", " 6-byte real     +/-1.7E38 ", Order::Little, Form::PascalReal, true, 20},
    {Bcd8, 1, "1 byte BCD", "    0 thru 99    ", " 1-byte BCD      0 thru 99 ", Order::Big, Form::Bcd, false, 2},
    {Bcd16, 2, "2 byte BCD", "  0 thru 9,999   ", " 2-byte BCD   0 thru 9,999 ", Order::Big, Form::Bcd, false, 4},
    {Bcd32, 4, "4 byte BCD", "0 thru 99,999,999", " 4-byte BCD   0 - 99999999 ", Order::Big, Form::Bcd, false, 8},
    {LowNibble, 1, "nibble lo ", "    0 thru 15    ", " low nibble      0 thru 15 ", Order::Little, Form::Nibble, false, 2},
    {HighNibble, 1, "nibble hi ", "    0 thru 15    ", " high nibble     0 thru 15 ", Order::Little, Form::Nibble, false, 2},
    {BitType(0), 1, "bit 0     ", "     0 or 1      ", " bit 0              0 or 1 ", Order::Little, Form::Bit, false, 1},
    {BitType(1), 1, "bit 1     ", "     0 or 1      ", " bit 1              0 or 1 ", Order::Little, Form::Bit, false, 1},
    {BitType(2), 1, "bit 2     ", "     0 or 1      ", " bit 2              0 or 1 ", Order::Little, Form::Bit, false, 1},
    {BitType(3), 1, "bit 3     ", "     0 or 1      ", " bit 3              0 or 1 ", Order::Little, Form::Bit, false, 1},
    {BitType(4), 1, "bit 4     ", "     0 or 1      ", " bit 4              0 or 1 ", Order::Little, Form::Bit, false, 1},
    {BitType(5), 1, "bit 5     ", "     0 or 1      ", " bit 5              0 or 1 ", Order::Little, Form::Bit, false, 1},
    {BitType(6), 1, "bit 6     ", "     0 or 1      ", " bit 6              0 or 1 ", Order::Little, Form::Bit, false, 1},
    {BitType(7), 1, "bit 7     ", "     0 or 1      ", " bit 7              0 or 1 ", Order::Little, Form::Bit, false, 1},
};

// Texts of n letters (1..20), coloured as texts, any n characters typed:
//   code -60 - n  size n      shown without its trailing spaces; written
//                             padded with spaces to the end of the field
//   code -80 - n  size n      shown up to the first 0; written with zeros
//                             to the end of the field
//   code -100 - n size n + 1  a length byte, then the letters; written as
//                             the length and the letters, the bytes after
//                             them untouched
// Labels are those of the first texts ("8 letters "); range texts below.
enum class TextForm { Ended, SpacePadded, ZeroFilled, Counted };
constexpr std::string_view SpacePaddedRange = "  TEXT + SPACES  ";
constexpr std::string_view ZeroFilledRange = "  TEXT + ZEROS   ";
constexpr std::string_view CountedRange = " LENGTH + TEXT   ";

const NumberTypeRow* NumberRow(int code) {
    for (const NumberTypeRow& row : NumberTypes)
        if (row.Code == code) return &row;
    return nullptr;
}

struct TextKind {
    TextForm Kind;
    int Letters; // 0 when the code is no text
};
TextKind TextKindOf(int code) {
    if (code >= 1 && code <= LastType) return {TextForm::Ended, code};
    if (code <= SpacePaddedText(1) && code >= SpacePaddedText(20)) return {TextForm::SpacePadded, -60 - code};
    if (code <= ZeroFilledText(1) && code >= ZeroFilledText(20)) return {TextForm::ZeroFilled, -80 - code};
    if (code <= CountedText(1) && code >= CountedText(20)) return {TextForm::Counted, -100 - code};
    return {TextForm::Ended, 0};
}

const TypeInfoRow& Info(int code) {
    return code >= FirstType && code <= LastType ? TypeInfo[code - FirstType] : InvalidType;
}

// The accepted range of a numeric type. SignedLong refuses both extremes of
// the 32-bit range although they fit in its four bytes.
struct NumberRange {
    int64_t Low, High;
};
NumberRange RangeOf(int code) {
    switch (code) {
    case SignedLong: return {-2147483647LL, 2147483646LL};
    case UnsignedWord: return {0, 65535};
    case SignedWord: return {-32768, 32767};
    case UnsignedByte: return {0, 255};
    default: return {-128, 127};
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// ---- integers of the further types ----

uint64_t RawOf(const NumberTypeRow& row, const uint8_t* bytes) {
    uint64_t raw = 0;
    for (int i = 0; i < row.Size; ++i) {
        const int at = row.ByteOrder == Order::Big ? i : row.Size - 1 - i;
        raw = raw << 8 | bytes[at];
    }
    return raw;
}

void PutRaw(const NumberTypeRow& row, uint64_t raw, std::string& out) {
    for (int i = 0; i < row.Size; ++i) {
        const int shift = row.ByteOrder == Order::Big ? 8 * (row.Size - 1 - i) : 8 * i;
        out.push_back(static_cast<char>(raw >> shift & 0xFF));
    }
}

uint64_t MaskOf(int size) { return size >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * size)) - 1; }

std::string IntegerText(const NumberTypeRow& row, uint64_t raw) {
    if (!row.Signed) return std::to_string(raw);
    const uint64_t signBit = uint64_t(1) << (8 * row.Size - 1);
    if ((raw & signBit) == 0) return std::to_string(raw);
    // The magnitude of a negative value, computed without signed overflow.
    const uint64_t magnitude = (~raw & MaskOf(row.Size)) + 1;
    return "-" + std::to_string(magnitude);
}

// The largest magnitude on each side of the type's range.
struct WideRange {
    uint64_t MaxNegative; // 0 when no negative value is accepted
    uint64_t MaxPositive;
};
WideRange WideRangeOf(const NumberTypeRow& row) {
    switch (row.ValueForm) {
    case Form::Bcd: {
        uint64_t top = 1;
        for (int i = 0; i < row.Size; ++i) top *= 100;
        return {0, top - 1};
    }
    case Form::Nibble: return {0, 15};
    case Form::Bit: return {0, 1};
    default: break;
    }
    if (!row.Signed) return {0, MaskOf(row.Size)};
    const uint64_t half = uint64_t(1) << (8 * row.Size - 1);
    return {half, half - 1};
}

bool AcceptsWide(const NumberTypeRow& row, const WideNumber& n) {
    if (!n.Ok) return false;
    const WideRange range = WideRangeOf(row);
    if (n.Negative && n.Magnitude != 0) return n.Magnitude <= range.MaxNegative;
    return n.Magnitude <= range.MaxPositive;
}

uint64_t TwosComplement(const WideNumber& n) { return n.Negative ? 0 - n.Magnitude : n.Magnitude; }

std::string BcdText(const NumberTypeRow& row, const uint8_t* bytes) {
    // A nibble above 9 shows as its hexadecimal digit in its place, so a
    // byte that is no BCD still reads as what it holds.
    std::string digits;
    for (int i = 0; i < row.Size; ++i) {
        digits += "0123456789ABCDEF"[bytes[i] >> 4];
        digits += "0123456789ABCDEF"[bytes[i] & 0x0F];
    }
    const size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

void PutBcd(const NumberTypeRow& row, uint64_t value, std::string& out) {
    std::string bytes(static_cast<size_t>(row.Size), '\0');
    for (int i = row.Size - 1; i >= 0; --i) {
        const auto low = static_cast<unsigned>(value % 10);
        const auto high = static_cast<unsigned>(value / 10 % 10);
        bytes[static_cast<size_t>(i)] = static_cast<char>(high << 4 | low);
        value /= 100;
    }
    out += bytes;
}

// ---- floats ----

// "1e+20" as "1e20" and "1e-05" as "1e-5": the same value in fewer letters.
std::string CompactExponent(std::string text) {
    const size_t e = text.find('e');
    if (e == std::string::npos) return text;
    size_t digits = e + 1;
    if (digits < text.size() && text[digits] == '+') text.erase(digits, 1);
    if (digits < text.size() && text[digits] == '-') ++digits;
    while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
    return text;
}

template <typename Float>
std::string FloatTextOf(Float value, std::chars_format format, int precision, bool shortest) {
    char buffer[64];
    const std::to_chars_result r = shortest ? std::to_chars(buffer, buffer + sizeof buffer, value)
                                            : std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return CompactExponent(std::string(buffer, r.ptr));
}

std::string NotFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Inf" : "Inf";
}

template <typename Float>
bool ParseFloat(std::string_view text, Float& value);

// The shortest text that reads back to the same bits. A double that needs
// more than the 20 letters of a value is shown with as many digits as fit
// and still read back as a number (rounding up could pass the largest).
template <typename Float>
std::string ShortestText(Float value) {
    if (!std::isfinite(value)) return NotFiniteText(double(value));
    std::string text = FloatTextOf(value, std::chars_format::general, 0, true);
    Float back = 0;
    for (int precision = std::numeric_limits<Float>::max_digits10;
         (text.size() > 20 || !ParseFloat(text, back)) && precision > 0; --precision)
        text = FloatTextOf(value, std::chars_format::general, precision, false);
    return text;
}

// A typed float: leading blanks, an optional sign, then what from_chars
// takes in general format, to the end of the text; finite, and not so
// small that it would round to zero.
template <typename Float>
bool ParseFloat(std::string_view text, Float& value) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size() || text[i] == '+' || text[i] == '-') return false;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    const std::from_chars_result r = std::from_chars(first, last, value, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(value)) return false;
    if (negative) value = -value;
    return true;
}

template <typename Float, typename Bits>
Float FloatFromBytes(const NumberTypeRow& row, const uint8_t* bytes) {
    const auto bits = static_cast<Bits>(RawOf(row, bytes));
    Float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <typename Float, typename Bits>
uint64_t BitsOf(Float value) {
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The 6-byte real: byte 0 the exponent with bias 129 (0 means zero), then
// a 39-bit mantissa with a hidden leading 1, least significant byte first,
// and the sign in the top bit of the last byte.
double RealFromBytes(const uint8_t* bytes) {
    if (bytes[0] == 0) return 0.0;
    uint64_t mantissa = bytes[5] & 0x7F;
    for (int i = 4; i >= 1; --i) mantissa = mantissa << 8 | bytes[i];
    const double value = std::ldexp(1.0 + std::ldexp(double(mantissa), -39), bytes[0] - 129);
    return bytes[5] & 0x80 ? -value : value;
}

// False when the value is too large for the real, or so small that it
// would become zero while it is not.
bool RealToBytes(double value, uint8_t* bytes) {
    std::memset(bytes, 0, 6);
    if (value == 0.0) return true;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent); // 0.5 <= fraction < 1
    auto mantissa = static_cast<uint64_t>(std::nearbyint((fraction * 2.0 - 1.0) * 0x1p39));
    int biased = exponent - 1 + 129;
    if (mantissa == (uint64_t(1) << 39)) {
        mantissa = 0;
        ++biased;
    }
    if (biased > 255 || biased < 1) return false;
    bytes[0] = static_cast<uint8_t>(biased);
    for (int i = 1; i <= 4; ++i, mantissa >>= 8) bytes[i] = static_cast<uint8_t>(mantissa & 0xFF);
    bytes[5] = static_cast<uint8_t>((mantissa & 0x7F) | (value < 0 ? 0x80 : 0));
    return true;
}

std::string RealText(const uint8_t* bytes) {
    const double value = RealFromBytes(bytes);
    if (value == 0.0) return "0";
    // The real has fewer digits than a double: the fewest that come back to
    // the same six bytes, then written as the shorter of the plain and the
    // exponent form ("100", not "1e2").
    for (int precision = 1; precision <= 17; ++precision) {
        const std::string text = FloatTextOf(value, std::chars_format::general, precision, false);
        double back = 0;
        uint8_t again[6];
        if (ParseFloat(text, back) && RealToBytes(back, again) && std::memcmp(again, bytes, 6) == 0)
            return ShortestText(back);
    }
    return ShortestText(value);
}

std::string FurtherNumberText(const NumberTypeRow& row, const uint8_t* bytes) {
    switch (row.ValueForm) {
    case Form::Integer: return IntegerText(row, RawOf(row, bytes));
    case Form::Float:
        if (row.Size == 4) return ShortestText(FloatFromBytes<float, uint32_t>(row, bytes));
        return ShortestText(FloatFromBytes<double, uint64_t>(row, bytes));
    case Form::PascalReal: return RealText(bytes);
    case Form::Bcd: return BcdText(row, bytes);
    case Form::Nibble: return std::to_string(row.Code == LowNibble ? bytes[0] & 0x0F : bytes[0] >> 4);
    case Form::Bit: return std::to_string(bytes[0] >> (Bit0 - row.Code) & 1);
    }
    return {};
}

bool CheckFurtherNumber(const NumberTypeRow& row, std::string_view text) {
    switch (row.ValueForm) {
    case Form::Float: {
        if (row.Size == 4) {
            float f = 0;
            return ParseFloat(text, f);
        }
        double d = 0;
        return ParseFloat(text, d);
    }
    case Form::PascalReal: {
        double d = 0;
        uint8_t bytes[6];
        return ParseFloat(text, d) && RealToBytes(d, bytes);
    }
    default: return AcceptsWide(row, TextToWideNumber(text));
    }
}

std::string FurtherNumberBytes(const NumberTypeRow& row, std::string_view text, const uint8_t* old) {
    if (!CheckFurtherNumber(row, text)) return {};
    std::string out;
    switch (row.ValueForm) {
    case Form::Integer: PutRaw(row, TwosComplement(TextToWideNumber(text)) & MaskOf(row.Size), out); break;
    case Form::Float:
        if (row.Size == 4) {
            float f = 0;
            ParseFloat(text, f);
            PutRaw(row, BitsOf<float, uint32_t>(f), out);
        } else {
            double d = 0;
            ParseFloat(text, d);
            PutRaw(row, BitsOf<double, uint64_t>(d), out);
        }
        break;
    case Form::PascalReal: {
        double d = 0;
        uint8_t bytes[6];
        ParseFloat(text, d);
        RealToBytes(d, bytes);
        out.assign(reinterpret_cast<const char*>(bytes), 6);
        break;
    }
    case Form::Bcd: PutBcd(row, TextToWideNumber(text).Magnitude, out); break;
    case Form::Nibble: {
        const auto value = static_cast<unsigned>(TextToWideNumber(text).Magnitude);
        const unsigned byte = row.Code == LowNibble ? (old[0] & 0xF0u) | value : (old[0] & 0x0Fu) | value << 4;
        out.push_back(static_cast<char>(byte));
        break;
    }
    case Form::Bit: {
        const unsigned mask = 1u << (Bit0 - row.Code);
        const bool set = TextToWideNumber(text).Magnitude != 0;
        out.push_back(static_cast<char>(set ? old[0] | mask : old[0] & ~mask));
        break;
    }
    }
    return out;
}

// ---- texts ----

std::string FurtherTextValue(TextKind kind, const uint8_t* bytes, int count) {
    if (kind.Kind == TextForm::Counted) {
        if (count < 1) return {};
        const int length = std::min({int(bytes[0]), kind.Letters, count - 1});
        return std::string(reinterpret_cast<const char*>(bytes + 1), static_cast<size_t>(length));
    }
    std::string text = TextValueText(bytes, std::min(count, kind.Letters));
    return kind.Kind == TextForm::SpacePadded ? TrimRight(text) : text;
}

std::string FurtherTextBytes(TextKind kind, std::string_view text) {
    const std::string letters(text.substr(0, static_cast<size_t>(kind.Letters)));
    switch (kind.Kind) {
    case TextForm::SpacePadded: return PadRight(letters, kind.Letters);
    case TextForm::ZeroFilled: return letters + std::string(size_t(kind.Letters) - letters.size(), '\0');
    case TextForm::Counted: return static_cast<char>(letters.size()) + letters;
    case TextForm::Ended: break;
    }
    return {};
}

} // namespace

bool IsDesignedType(int code) { return code >= FirstType && code <= LastType; }
bool IsValidType(int code) { return IsNumericType(code) || IsTextType(code); }
bool IsNumericType(int code) { return (code >= FirstType && code <= SignedByte) || NumberRow(code) != nullptr; }
bool IsTextType(int code) { return TextKindOf(code).Letters > 0; }
int TextLetters(int code) { return TextKindOf(code).Letters; }

int TypeSize(int code) {
    if (const NumberTypeRow* row = NumberRow(code)) return row->Size;
    const TextKind text = TextKindOf(code);
    if (text.Kind == TextForm::Counted) return text.Letters + 1;
    if (text.Letters > 0) return text.Letters;
    return Info(code).Size;
}

std::string_view TypeLabel(int code) {
    if (const NumberTypeRow* row = NumberRow(code)) return row->Label;
    const TextKind text = TextKindOf(code);
    return text.Letters > 0 ? Info(text.Letters).Label : Info(code).Label;
}

std::string_view TypeRangeText(int code) {
    if (const NumberTypeRow* row = NumberRow(code)) return row->RangeText;
    switch (TextKindOf(code).Letters > 0 ? TextKindOf(code).Kind : TextForm::Ended) {
    case TextForm::SpacePadded: return SpacePaddedRange;
    case TextForm::ZeroFilled: return ZeroFilledRange;
    case TextForm::Counted: return CountedRange;
    case TextForm::Ended: break;
    }
    return Info(code).RangeText;
}

int EntryWidth(int code) {
    if (const NumberTypeRow* row = NumberRow(code)) return row->EntryWidth;
    if (IsTextType(code)) return TextLetters(code);
    return Info(code).EntryWidth;
}

bool IsBigEndianType(int code) {
    const NumberTypeRow* row = NumberRow(code);
    return row != nullptr && row->ByteOrder == Order::Big && row->ValueForm != Form::Bcd;
}

bool IsFloatType(int code) {
    const NumberTypeRow* row = NumberRow(code);
    return row != nullptr && (row->ValueForm == Form::Float || row->ValueForm == Form::PascalReal);
}

bool IsIntegerType(int code) { return IsNumericType(code) && !IsFloatType(code); }

int TypeCount() { return 25 + int(std::size(NumberTypes)) + 60; }

int TypeCodeAt(int index) {
    if (index < 25) return FirstType + index;
    index -= 25;
    if (index < int(std::size(NumberTypes))) return NumberTypes[index].Code;
    index -= int(std::size(NumberTypes));
    const int letters = index % 20 + 1;
    if (index < 20) return SpacePaddedText(letters);
    if (index < 40) return ZeroFilledText(letters);
    return CountedText(letters);
}

std::string TypeChooserText(int code) {
    if (const NumberTypeRow* row = NumberRow(code)) return std::string(row->ChooserText);
    const TextKind text = TextKindOf(code);
    if (text.Kind == TextForm::Ended || text.Letters == 0) return {};
    // The first texts' entry ("  8 letters"), then the form.
    std::string entry = (text.Letters < 10 ? "  " : " ") + std::to_string(text.Letters) +
                        (text.Letters == 1 ? " letter" : " letters");
    switch (text.Kind) {
    case TextForm::SpacePadded: entry += " + spaces"; break;
    case TextForm::ZeroFilled: entry += " + zeros"; break;
    default: entry += ", length first"; break;
    }
    return PadRight(entry, 27);
}

bool CheckValueText(int type, std::string_view text) {
    if (IsTextType(type)) return static_cast<int>(text.size()) <= TextLetters(type);
    if (const NumberTypeRow* row = NumberRow(type)) return CheckFurtherNumber(*row, text);
    if (!IsNumericType(type)) return false;
    const ConvertedNumber n = TextToNumber(text);
    NumberRange range = RangeOf(type);
    return n.Ok() && n.Value >= range.Low && n.Value <= range.High;
}

std::string NumberValueText(int type, const uint8_t* bytes) {
    if (const NumberTypeRow* row = NumberRow(type)) return FurtherNumberText(*row, bytes);
    uint32_t raw = 0;
    for (int i = TypeSize(type) - 1; i >= 0; --i) raw = raw << 8 | bytes[i];
    int64_t value = 0;
    switch (type) {
    case SignedLong: value = static_cast<int32_t>(raw); break;
    case UnsignedWord: value = static_cast<uint16_t>(raw); break;
    case SignedWord: value = static_cast<int16_t>(raw); break;
    case UnsignedByte: value = static_cast<uint8_t>(raw); break;
    case SignedByte: value = static_cast<int8_t>(raw); break;
    default: return {};
    }
    return std::to_string(value);
}

std::string TextValueText(const uint8_t* bytes, int count) {
    std::string text;
    for (int i = 0; i < count && bytes[i] != 0; ++i) text.push_back(static_cast<char>(bytes[i]));
    return text;
}

std::string ValueTextOf(int type, const uint8_t* bytes, int count) {
    const int size = TypeSize(type);
    if (size == 0) return {};
    uint8_t padded[MaxTypeSize] = {};
    std::memcpy(padded, bytes, static_cast<size_t>(std::clamp(count, 0, size)));
    if (IsNumericType(type)) return NumberValueText(type, padded);
    const TextKind text = TextKindOf(type);
    if (text.Kind == TextForm::Ended) return TextValueText(padded, std::clamp(count, 0, size));
    return FurtherTextValue(text, padded, std::clamp(count, 0, size));
}

std::string ValueBytes(int type, std::string_view valueText) {
    const uint8_t zeros[MaxTypeSize] = {};
    return ValueBytes(type, valueText, zeros);
}

std::string ValueBytes(int type, std::string_view valueText, const uint8_t* oldBytes) {
    if (const NumberTypeRow* row = NumberRow(type)) return FurtherNumberBytes(*row, valueText, oldBytes);
    std::string bytes;
    if (IsNumericType(type)) {
        const ConvertedNumber n = TextToNumber(valueText);
        if (!n.Ok()) return {};
        auto v = static_cast<uint32_t>(n.Value);
        for (int i = 0; i < TypeSize(type); ++i, v >>= 8) bytes.push_back(static_cast<char>(v & 0xFF));
    } else if (const TextKind text = TextKindOf(type); text.Kind != TextForm::Ended && text.Letters > 0) {
        bytes = FurtherTextBytes(text, valueText);
    } else if (IsTextType(type)) {
        // The rest of the field after the ending 0 is left as it was.
        bytes = valueText.substr(0, static_cast<size_t>(TypeSize(type)));
        if (static_cast<int>(bytes.size()) < TypeSize(type)) bytes.push_back('\0');
    }
    return bytes;
}

WideNumber TextToWideNumber(std::string_view text) {
    constexpr WideNumber Failed{false, false, 0};
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    if (i == text.size()) return Failed;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (hex) {
            const int d = HexDigit(text[i]);
            if (d < 0 || magnitude > (~uint64_t(0) >> 4)) return Failed;
            magnitude = magnitude << 4 | static_cast<uint64_t>(d);
        } else {
            if (text[i] < '0' || text[i] > '9') return Failed;
            const auto d = static_cast<uint64_t>(text[i] - '0');
            if (magnitude > (~uint64_t(0) - d) / 10) return Failed;
            magnitude = magnitude * 10 + d;
        }
    }
    return {true, negative, magnitude};
}
