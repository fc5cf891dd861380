// The value inspector's readings: the table of every way the bytes at the
// cursor are read, and how a reading is shown, marked, compared and written
// through the value codec, so that a reading and a variable of its type can
// never disagree.
#include "tools/ValueReadings.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "game/ValueCodec.h"

namespace {
using enum ReadingForm;

// The order is the inspector's, row by row, and Tab's. A reading whose
// Reversed flag is set has no big-endian type of its own: its bytes are
// reversed around the little-endian type of its width, and M offers an
// unsigned byte for it.
constexpr Reading Readings[ReadingCount] = {
    {"s8", Number, SignedByte, 1, false, SignedByte},
    {"u8", Number, UnsignedByte, 1, false, UnsignedByte},
    {"bits", Bits, UnsignedByte, 1, false, BitType(0)},
    {"high nibble", Number, HighNibble, 1, false, HighNibble},
    {"low nibble", Number, LowNibble, 1, false, LowNibble},
    {"real48", Number, PascalReal, 6, false, PascalReal},
    {"s16", Number, SignedWord, 2, false, SignedWord},
    {"u16", Number, UnsignedWord, 2, false, UnsignedWord},
    {"s16 BE", Number, SignedWordBe, 2, false, SignedWordBe},
    {"u16 BE", Number, UnsignedWordBe, 2, false, UnsignedWordBe},
    {"bcd8", Number, Bcd8, 1, false, Bcd8},
    {"bcd16", Number, Bcd16, 2, false, Bcd16},
    {"bcd32", Number, Bcd32, 4, false, Bcd32},
    {"s24", Number, Signed24, 3, false, Signed24},
    {"u24", Number, Unsigned24, 3, false, Unsigned24},
    {"s24 BE", Number, Signed24, 3, true, UnsignedByte},
    {"u24 BE", Number, Unsigned24, 3, true, UnsignedByte},
    {"f32", Number, Float32, 4, false, Float32},
    {"s32", Number, SignedLong, 4, false, SignedLong},
    {"u32", Number, UnsignedLong, 4, false, UnsignedLong},
    {"s32 BE", Number, SignedLongBe, 4, false, SignedLongBe},
    {"u32 BE", Number, UnsignedLongBe, 4, false, UnsignedLongBe},
    {"f32 BE", Number, Float32Be, 4, false, Float32Be},
    {"s64", Number, Signed64, 8, false, Signed64},
    {"u64", Number, Unsigned64, 8, false, Unsigned64},
    {"s64 BE", Number, Signed64, 8, true, UnsignedByte},
    {"u64 BE", Number, Unsigned64, 8, true, UnsignedByte},
    {"f64", Number, Float64, 8, false, Float64},
    {"text", Text, 0, InspectedBytes, false, 0},
};

// The reading's bytes in the order its type's codec takes them.
std::string CodecOrder(const Reading& reading, const uint8_t* bytes) {
    std::string ordered(reinterpret_cast<const char*>(bytes), static_cast<size_t>(reading.Size));
    if (reading.Reversed) std::reverse(ordered.begin(), ordered.end());
    return ordered;
}

const uint8_t* AsBytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

bool RunsPastEnd(const Reading& reading, HeldBytes at) {
    return reading.Form == Text ? at.Held < 1 : at.Held < reading.Size;
}

// A text reads as far as the file does, and never more than 20 letters.
int TextRoom(HeldBytes at) { return std::min(at.Held, InspectedBytes); }

std::string BitsText(uint8_t byte) {
    std::string bits;
    for (int b = 7; b >= 0; --b) bits.push_back(byte >> b & 1 ? '1' : '0');
    return bits;
}

// One to eight binary digits, as a byte; nothing else is a byte of bits.
std::optional<uint8_t> BitsByte(std::string_view typed) {
    if (typed.empty() || typed.size() > 8) return std::nullopt;
    unsigned value = 0;
    for (char c : typed) {
        if (c != '0' && c != '1') return std::nullopt;
        value = value << 1 | unsigned(c - '0');
    }
    return static_cast<uint8_t>(value);
}

// Wide enough for the difference of any two 64-bit readings, signed or not.
__extension__ typedef __int128 WideNumber128;

// Whole numbers as the codec writes them: an optional "-", decimal digits.
std::optional<WideNumber128> WholeNumber(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty() || text.size() > 20) return std::nullopt;
    WideNumber128 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::string SignedText(WideNumber128 value) {
    if (value == 0) return "0";
    std::string digits;
    for (WideNumber128 v = value < 0 ? -value : value; v > 0; v /= 10) digits.push_back(char('0' + int(v % 10)));
    digits.push_back(value < 0 ? '-' : '+');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::optional<double> FloatNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string FloatDifference(double d) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    std::string text(buffer, result.ptr);
    return d > 0 ? "+" + text : text;
}
} // namespace

const Reading& ReadingAt(int index) { return Readings[index]; }

std::string ReadingText(const Reading& reading, HeldBytes at) {
    if (RunsPastEnd(reading, at)) return "--";
    switch (reading.Form) {
    case Bits: return BitsText(at.Bytes[0]);
    case Text: return TextValueText(at.Bytes, TextRoom(at));
    case Number: break;
    }
    return NumberValueText(reading.Type, AsBytes(CodecOrder(reading, at.Bytes)));
}

int ReadingSpan(const Reading& reading, HeldBytes at) {
    if (RunsPastEnd(reading, at)) return 0;
    if (reading.Form != Text) return reading.Size;
    return std::max(1, static_cast<int>(TextValueText(at.Bytes, TextRoom(at)).size()));
}

std::optional<std::string> ReadingDifference(const Reading& reading, HeldBytes first, HeldBytes second) {
    if (reading.Form != Number || RunsPastEnd(reading, first) || RunsPastEnd(reading, second)) return std::nullopt;
    const std::string a = ReadingText(reading, first), b = ReadingText(reading, second);
    if (IsFloatType(reading.Type)) {
        const std::optional<double> x = FloatNumber(a), y = FloatNumber(b);
        if (!x || !y) return std::nullopt;
        return FloatDifference(*y - *x);
    }
    const std::optional<WideNumber128> x = WholeNumber(a), y = WholeNumber(b);
    if (!x || !y) return std::nullopt;
    return SignedText(*y - *x);
}

std::optional<std::string> ReadingBytes(const Reading& reading, std::string_view typed, HeldBytes at) {
    if (RunsPastEnd(reading, at)) return std::nullopt;
    switch (reading.Form) {
    case Bits: {
        const std::optional<uint8_t> byte = BitsByte(typed);
        if (!byte) return std::nullopt;
        return std::string(1, static_cast<char>(*byte));
    }
    case Text: {
        const int letters = TextRoom(at);
        if (!CheckValueText(letters, typed)) return std::nullopt;
        return ValueBytes(letters, typed);
    }
    case Number: break;
    }
    if (!CheckValueText(reading.Type, typed)) return std::nullopt;
    std::string bytes = ValueBytes(reading.Type, typed, AsBytes(CodecOrder(reading, at.Bytes)));
    if (bytes.empty()) return std::nullopt;
    if (reading.Reversed) std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

// A text is offered as the design's text type as long as the letters read,
// which reads them the same way: up to the first 0.
int OfferedTypeOf(const Reading& reading, HeldBytes at) {
    if (reading.Form != Text) return reading.OfferedType;
    return std::clamp(static_cast<int>(TextValueText(at.Bytes, TextRoom(at)).size()), 1, InspectedBytes);
}

int EntryWidthOf(const Reading& reading, HeldBytes at) {
    switch (reading.Form) {
    case Bits: return 8;
    case Text: return std::max(1, TextRoom(at));
    case Number: break;
    }
    return EntryWidth(reading.Type);
}
