#pragma once
// The 25 variable types and how a variable's bytes in the saved game file
// become the text the user sees and types, and back.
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

bool IsValidType(int code);
bool IsNumericType(int code);       // -4..0
int TypeSize(int code);             // bytes; 0 for an invalid code
std::string_view TypeLabel(int code);     // 10 characters
std::string_view TypeRangeText(int code); // 17 characters
int EntryWidth(int code);           // width of the entry field and of the bar's value

// Result of the last TextToNumber: 0, or the 1-based position where it failed.
extern int ConversionCode;

int32_t TextToNumber(std::string_view text);
bool CheckValueText(int type, std::string_view text);
std::string ReadValueText(int index);    // of Module.Records[index] from Module.SaveFile
void WriteValue();                       // ValueTexts[CurrentVariable] into the file
std::string DisplayForm(std::string_view text); // 7, 8, 10, 11, 12, 13, 255 become blanks
