#pragma once
// The 25 variable types and how a variable's bytes become the text the user
// sees and types, and back. Pure conversions: no file is involved.
#include <cstdint>
#include <string>
#include <string_view>

// Type codes: -4..0 numeric, 1..20 a text of that many letters.
enum VariableType : int8_t {
    SignedLong = -4,
    UnsignedWord = -3,
    SignedWord = -2,
    UnsignedByte = -1,
    SignedByte = 0,
};
constexpr int FirstType = -4;
constexpr int LastType = 20;

// A code outside -4..20 (from a damaged module file) has size 0, entry width
// 0, and a neutral "?" label and range, padded like the others.
bool IsValidType(int code);
bool IsNumericType(int code);       // -4..0
bool IsTextType(int code);          // 1..20
int TypeSize(int code);             // bytes; 0 for an invalid code
std::string_view TypeLabel(int code);     // 10 characters
std::string_view TypeRangeText(int code); // 17 characters
int EntryWidth(int code);           // width of the entry field and of the bar's value

// A newly typed value: converts and lies in the type's range (numbers), or
// fits the field (texts).
bool CheckValueText(int type, std::string_view text);

// The value text of a variable's bytes, before any file is involved.
std::string NumberValueText(int type, const uint8_t* bytes); // TypeSize(type) bytes
std::string TextValueText(const uint8_t* bytes, int count);  // stops at the first 0
// The bytes that storing a value writes: the low TypeSize bytes of the
// number, least significant first; or the text's characters and, when it is
// shorter than the field, one 0 byte. Empty when nothing is to be written.
std::string ValueBytes(int type, std::string_view valueText);
