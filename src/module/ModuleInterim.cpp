// Interim, simple versions of the module editor's codec, table operations
// and type chooser, so that the tools can be built and tested before the
// module editor lands; delete this file when it does.
#include <algorithm>
#include <string>

#include "games/GameList.h"
#include "module/ValueCodec.h"
#include "module/VariableDialogs.h"
#include "module/VariableTable.h"
#include "ui/ScreenKit.h"

// Holds 0 after TextToNumber succeeds, or the 1-based position of the character it stopped at; for
// example "12x" stops at index 2 and leaves 3.
int ConversionCode;
std::string EntryText;
std::string NumberText;

// Only the two texts are cleared; ConversionCode keeps its last value.
void ResetVariableDialogState() {
    EntryText.clear();
    NumberText.clear();
}

bool IsValidType(int code) { return code >= FirstType && code <= LastType; }
// Numeric codes run from FirstType up to 0; any positive code is a text type.
bool IsNumericType(int code) { return code >= FirstType && code <= 0; }
int TypeSize(int code) {
    static constexpr int Numeric[] = {4, 2, 2, 1, 1};
    if (!IsValidType(code)) return 0;
    // A numeric code picks Numeric[code + 4], so code 0 gives 1 byte and code -4 gives 4; a text
    // type's size is its code, and an invalid code gives 0.
    return code <= 0 ? Numeric[code + 4] : code;
}

// Skips leading blanks, takes one optional sign, then reads either '$' and hex digits up to 32
// bits or decimal digits up to 2147483647. A trailing blank or any other character fails, and a
// failure returns 0.
int32_t TextToNumber(std::string_view text) {
    size_t i = 0, n = text.size();
    auto fail = [&](size_t at) {
        ConversionCode = static_cast<int>(at) + 1;
        return 0;
    };
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i < n && text[i] == '$') {
        ++i;
        if (i == n) return fail(i);
        uint64_t v = 0;
        for (; i < n; ++i) {
            char c = text[i];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return fail(i);
            v = v * 16 + static_cast<uint64_t>(d);
            // The limit is checked after every digit, so v cannot grow past it before failing.
            if (v > 0xFFFFFFFFull) return fail(i);
        }
        ConversionCode = 0;
        auto r = static_cast<int32_t>(static_cast<uint32_t>(v));
        // The negation is done in unsigned arithmetic: "-$10" reads 16 and gives -16.
        return negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(r)) : r;
    }
    if (i == n) return fail(i);
    int64_t v = 0;
    for (; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return fail(i);
        v = v * 10 + (text[i] - '0');
        // "-2147483648" fails too, since the magnitude is checked before the sign is applied.
        if (v > 2147483647) return fail(i);
    }
    ConversionCode = 0;
    return static_cast<int32_t>(negative ? -v : v);
}

std::string ReadValueText(int index) {
    const VariableRecord& r = Module.Records[index];
    const int type = r.Type;
    if (!IsValidType(type)) return "";
    // The buffer starts zeroed, so bytes that ReadBytesAt does not fill read as 0.
    uint8_t b[20] = {};
    int64_t got = ReadBytesAt(Module.SaveFile, int32_t(r.Offset), b, TypeSize(type));
    if (type > 0) {
        std::string s;
        // Text stops at the first zero byte, at the type's length, or at the bytes actually read.
        for (int k = 0; k < type && k < got && b[k] != 0; ++k) s.push_back(static_cast<char>(b[k]));
        return s;
    }
    // Bytes are little-endian: FE FF read as SignedWord gives -2, as UnsignedWord 65535.
    uint32_t u = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    int64_t v = 0;
    switch (type) {
    case SignedLong: v = static_cast<int32_t>(u); break;
    case UnsignedWord: v = u & 0xFFFF; break;
    case SignedWord: v = static_cast<int16_t>(u & 0xFFFF); break;
    case UnsignedByte: v = u & 0xFF; break;
    default: v = static_cast<int8_t>(u & 0xFF); break;
    }
    return std::to_string(v);
}

bool LiesInsideSaveFile(const VariableRecord& record) {
    // The sum is taken in 64 bits; offset 98 of a 2-byte type fits a 100-byte file because its
    // last byte, 99, is below 100.
    return int64_t(int32_t(record.Offset)) + TypeSize(record.Type) - 1 < Module.SaveFileSize;
}

void SaveModule() {
    SaveWholeFile(Games.GameList[Games.CurrentGame].ModuleFileName.Str(), Module.Records,
                  sizeof(VariableRecord) * static_cast<size_t>(Module.VariableCount));
}

void SortVariables() {
    int i = 0;
    // Swaps neighbours out of order by signed offset and steps back one after each swap; equal
    // offsets are never swapped, so their order stays. CurrentVariable and ValueTexts move with
    // their records.
    while (i < Module.VariableCount - 1) {
        if (int32_t(Module.Records[i + 1].Offset) < int32_t(Module.Records[i].Offset)) {
            if (Module.CurrentVariable == i + 1)
                Module.CurrentVariable = i;
            else if (Module.CurrentVariable == i)
                Module.CurrentVariable = i + 1;
            std::swap(Module.Records[i], Module.Records[i + 1]);
            std::swap(Module.ValueTexts[i], Module.ValueTexts[i + 1]);
            if (i > 0) --i;
        } else {
            ++i;
        }
    }
}

void AppendVariable(const VariableRecord& record) {
    // The new record goes last and becomes current; the sort then moves it, and CurrentVariable
    // with it, before the module file is written.
    Module.Records[Module.VariableCount] = record;
    ++Module.VariableCount;
    Module.CurrentVariable = Module.VariableCount - 1;
    Module.ValueTexts[Module.CurrentVariable].Set(ReadValueText(Module.CurrentVariable));
    if (Module.VariableCount > 1) SortVariables();
    SaveModule();
}

// A bare chooser: Up and Down move over the 25 codes, Enter takes one, Esc
// gives the initial one back.
int ChooseType(int x, int y, int rows, int initialCode) {
    // An invalid initial code starts the chooser at 0, and Esc gives back that starting code.
    int code = IsValidType(initialCode) ? initialCode : 0;
    const int start = code;
    SetTextBackground(Brown);
    ClearRect(x, y, 78, y + rows - 1);
    for (;;) {
        WriteAt(x, y, Yellow, "type " + std::to_string(code) + "   ");
        ReadKeyEvent();
        if (KeyEvent.Char == KeyEnter) return code;
        if (KeyEvent.Char == KeyEsc) {
            SetTextBackground(Black);
            SetTextColor(LightGrey);
            return start;
        }
        // A Char of 0 marks an extended key; the code stays within FirstType..LastType.
        if (KeyEvent.Char == 0 && KeyEvent.Scan == ScanUp && code > FirstType) --code;
        if (KeyEvent.Char == 0 && KeyEvent.Scan == ScanDown && code < LastType) ++code;
    }
}
