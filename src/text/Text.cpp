// Text routines: case changes of a to z only, padding and fitting to a
// width, right-aligned numbers, and typed numbers (TextToNumber).
#include "text/Text.h"

#include <algorithm>

std::string UpperCaseText(std::string_view text) {
    std::string s(text);
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

std::string LowerCaseText(std::string_view text) {
    std::string s(text);
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

std::string PadRight(std::string_view text, int width) {
    std::string s(text);
    if (static_cast<int>(s.size()) < width) s.append(static_cast<size_t>(width) - s.size(), ' ');
    return s;
}

std::string FitText(std::string_view text, int width) {
    const size_t w = static_cast<size_t>(std::max(width, 0));
    std::string s(text.substr(0, w));
    s.resize(w, ' ');
    return s;
}

std::string TrimRight(std::string_view text) {
    size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

std::string RightAligned(long long n, int width) {
    std::string digits = std::to_string(n);
    return PadRight("", width - static_cast<int>(digits.size())) + digits;
}

namespace {
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

ConvertedNumber FailedAt(size_t index) { return {0, static_cast<int>(index) + 1}; }
} // namespace

ConvertedNumber TextToNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    if (i == text.size()) return FailedAt(i);

    // Accumulated as an unsigned magnitude so that no step can overflow.
    uint32_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (hex) {
            int d = HexDigitValue(text[i]);
            if (d < 0 || magnitude > 0x0FFFFFFFu) return FailedAt(i);
            magnitude = magnitude << 4 | static_cast<uint32_t>(d);
        } else {
            if (text[i] < '0' || text[i] > '9') return FailedAt(i);
            uint64_t next = uint64_t(magnitude) * 10 + static_cast<uint32_t>(text[i] - '0');
            if (next > 2147483647u) return FailedAt(i);
            magnitude = static_cast<uint32_t>(next);
        }
    }
    // Hexadecimal bits are a two's complement number.
    return {static_cast<int32_t>(negative ? 0u - magnitude : magnitude), 0};
}
