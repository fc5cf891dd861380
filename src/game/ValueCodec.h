#pragma once
// The variable types and how a variable's bytes become the text the user
// sees and types, and back. Pure conversions: no file is involved.
#include <cstdint>
#include <string>
#include <string_view>

// Type codes: -4..0 numeric, 1..20 a text of that many letters; the further
// types have the codes of the table at the top of ValueCodec.cpp, fixed
// forever because module files store them.
enum VariableType : int8_t {
    SignedLong = -4,
    UnsignedWord = -3,
    SignedWord = -2,
    UnsignedByte = -1,
    SignedByte = 0,
};
constexpr int FirstType = -4;
constexpr int LastType = 20;

// The further types. Numbers:
enum MoreNumberType : int8_t {
    UnsignedLong = -11,   // 4 bytes, little-endian
    Signed24 = -12,       // 3 bytes, little-endian
    Unsigned24 = -13,
    Signed64 = -14,       // 8 bytes, little-endian
    Unsigned64 = -15,
    SignedWordBe = -21,   // big-endian
    UnsignedWordBe = -22,
    SignedLongBe = -23,
    UnsignedLongBe = -24,
    Float32 = -31,        // IEEE single, little-endian
    Float32Be = -32,
    Float64 = -33,        // IEEE double, little-endian
    PascalReal = -34,     // the 6-byte real of Pascal programs
    Bcd8 = -35,           // 1 byte, two decimal digits
    Bcd16 = -36,
    Bcd32 = -37,
    LowNibble = -41,
    HighNibble = -42,
    Bit0 = -50,           // bit n of one byte is code -50 - n
    Bit7 = -57,
};
// Texts of n letters (1..20) in three further forms.
constexpr int SpacePaddedText(int letters) { return -60 - letters; } // -61..-80
constexpr int ZeroFilledText(int letters) { return -80 - letters; }  // -81..-100
constexpr int CountedText(int letters) { return -100 - letters; }    // -101..-120: length byte first
constexpr int BitType(int bit) { return Bit0 - bit; }

// The largest size of any type: a counted text of 20 letters.
constexpr int MaxTypeSize = 21;

// A code that is no type (from a damaged module file, or one a later build
// added) has size 0, entry width 0, and a neutral "?" label and range,
// padded like the others: its bytes are never read nor written.
bool IsValidType(int code);
bool IsNumericType(int code);       // shown as NUMERIC, coloured as a number
bool IsTextType(int code);          // shown as TEXT, coloured as a text
bool IsDesignedType(int code);      // -4..20, the first 25
int TypeSize(int code);             // bytes; 0 for an invalid code
int TextLetters(int code);          // letters of a text type, else 0
std::string_view TypeLabel(int code);     // 10 characters
std::string_view TypeRangeText(int code); // 17 characters
int EntryWidth(int code);           // width of the entry field and of the bar's value
bool IsBigEndianType(int code);
bool IsFloatType(int code);         // the IEEE floats and the Pascal real
bool IsIntegerType(int code);       // whole numbers: plain, BCD, nibbles and bits
// Every valid code, in the order of the table.
int TypeCount();
int TypeCodeAt(int index); // 0 <= index < TypeCount()
// The chooser's 27-character entry of a further type; empty for the first
// 25, whose entries the chooser keeps as they always were.
std::string TypeChooserText(int code);

// A newly typed value: converts and lies in the type's range (numbers), or
// fits the field (texts).
bool CheckValueText(int type, std::string_view text);

// The value text of a variable's bytes, before any file is involved.
std::string NumberValueText(int type, const uint8_t* bytes); // TypeSize(type) bytes
std::string TextValueText(const uint8_t* bytes, int count);  // stops at the first 0
// Any type: count of its TypeSize bytes are there (the file may end before
// the variable does). Missing bytes count as 0 in a number and end a text.
std::string ValueTextOf(int type, const uint8_t* bytes, int count);
// The bytes that storing a value writes from the variable's first byte on.
// Numbers: the type's bytes of the number, in its byte order; a bit or a
// nibble keeps the rest of its byte as oldBytes has it. Texts: the
// characters, then as the form asks (one 0 when shorter; spaces or zeros
// to the end of the field; the length byte first). Empty when nothing is
// to be written. oldBytes holds the TypeSize bytes the variable has now;
// without it they count as 0.
std::string ValueBytes(int type, std::string_view valueText);
std::string ValueBytes(int type, std::string_view valueText, const uint8_t* oldBytes);

// A whole number as typed: leading blanks, an optional sign, then decimal
// digits or "$" and hexadecimal digits, up to 64 bits of magnitude.
struct WideNumber {
    bool Ok;
    bool Negative;
    uint64_t Magnitude;
};
WideNumber TextToWideNumber(std::string_view text);
