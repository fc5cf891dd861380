// The value codec: the 25 variable types, how a typed value is checked, and
// how a value's bytes become its text and its text its bytes.
#include "game/ValueCodec.h"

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

const TypeInfoRow& Info(int code) { return IsValidType(code) ? TypeInfo[code - FirstType] : InvalidType; }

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

} // namespace

bool IsValidType(int code) { return code >= FirstType && code <= LastType; }
bool IsNumericType(int code) { return code >= FirstType && code <= SignedByte; }
bool IsTextType(int code) { return code >= 1 && code <= LastType; }
int TypeSize(int code) { return Info(code).Size; }
std::string_view TypeLabel(int code) { return Info(code).Label; }
std::string_view TypeRangeText(int code) { return Info(code).RangeText; }
int EntryWidth(int code) { return Info(code).EntryWidth; }

bool CheckValueText(int type, std::string_view text) {
    if (IsTextType(type)) return static_cast<int>(text.size()) <= TypeSize(type);
    if (!IsNumericType(type)) return false;
    const ConvertedNumber n = TextToNumber(text);
    NumberRange range = RangeOf(type);
    return n.Ok() && n.Value >= range.Low && n.Value <= range.High;
}

std::string NumberValueText(int type, const uint8_t* bytes) {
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

std::string ValueBytes(int type, std::string_view valueText) {
    std::string bytes;
    if (IsNumericType(type)) {
        const ConvertedNumber n = TextToNumber(valueText);
        if (!n.Ok()) return {};
        auto v = static_cast<uint32_t>(n.Value);
        for (int i = 0; i < TypeSize(type); ++i, v >>= 8) bytes.push_back(static_cast<char>(v & 0xFF));
    } else if (IsTextType(type)) {
        // The rest of the field after the ending 0 is left as it was.
        bytes = valueText.substr(0, static_cast<size_t>(TypeSize(type)));
        if (static_cast<int>(bytes.size()) < TypeSize(type)) bytes.push_back('\0');
    }
    return bytes;
}
