// Text routines: case changes of a to z only, padding and fitting to a
// width, right-aligned numbers, and typed numbers (TextToNumber).
#include "text/Text.h"

#include <algorithm>
#include <cstdio>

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
    // A width at or below the text's length, negative included, appends nothing: "ab" at width 5
    // becomes "ab" and three blanks.
    if (static_cast<int>(s.size()) < width) s.append(static_cast<size_t>(width) - s.size(), ' ');
    return s;
}

std::string FitText(std::string_view text, int width) {
    // A negative width is clamped to 0, which gives an empty string.
    const size_t w = static_cast<size_t>(std::max(width, 0));
    std::string s(text.substr(0, w));
    s.resize(w, ' ');
    return s;
}

std::string TrimRight(std::string_view text) {
    size_t end = text.find_last_not_of(' ');
    // A text that is empty or all blanks yields npos here and returns an empty string.
    return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

std::string RightAligned(long long n, int width) {
    std::string digits = std::to_string(n);
    // PadRight of an empty text yields width minus the digit count in blanks: -42 at width 5 has
    // three characters, so it becomes two blanks and "-42".
    return PadRight("", width - static_cast<int>(digits.size())) + digits;
}

namespace {
// A finished row: the words a non-breaking space joined show a blank.
void EndRow(std::string& row, std::vector<std::string>& rows) {
    std::replace(row.begin(), row.end(), NonBreakingSpace, ' ');
    rows.push_back(std::move(row));
    row.clear();
}

// One line of the text (no line breaks in it) in rows, as WrapWords says.
void WrapLine(std::string_view line, int width, std::vector<std::string>& rows) {
    std::string row;
    size_t i = 0;
    // Each pass finds the next word from i, so the blanks between the previous word and this one
    // are the slice from i to start; blanks after the last word are never taken.
    for (size_t start; (start = line.find_first_not_of(' ', i)) != std::string_view::npos;) {
        const size_t end = std::min(line.find(' ', start), line.size());
        const std::string_view blanks = line.substr(i, start - i);
        const std::string_view word = line.substr(start, end - start);
        // A row is ended only when it already holds a word, so a word wider than width lands alone
        // on an empty row; at width 10, "hello" plus " world!" makes 12 and ends the row.
        if (!row.empty() && row.size() + blanks.size() + word.size() > static_cast<size_t>(width))
            EndRow(row, rows);
        // Blanks before the first word of a row are dropped.
        if (!row.empty()) row.append(blanks);
        row.append(word);
        i = end;
    }
    // An empty line still pushes an empty row.
    EndRow(row, rows);
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The position is 1-based: "12x" stops at index 2 and gives code 3.
ConvertedNumber FailedAt(size_t index) { return {0, static_cast<int>(index) + 1}; }
} // namespace

ConvertedNumber TextToNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    // A text of only blanks, a sign or "$" fails at the position just past them.
    if (i == text.size()) return FailedAt(i);

    // Accumulated as an unsigned magnitude so that no step can overflow.
    uint32_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (hex) {
            int d = HexDigitValue(text[i]);
            // Above 0x0FFFFFFF a further 4-bit shift would lose high bits, which limits the value
            // to 32 significant bits, leading zeros allowed.
            if (d < 0 || magnitude > 0x0FFFFFFFu) return FailedAt(i);
            magnitude = magnitude << 4 | static_cast<uint32_t>(d);
        } else {
            if (text[i] < '0' || text[i] > '9') return FailedAt(i);
            uint64_t next = uint64_t(magnitude) * 10 + static_cast<uint32_t>(text[i] - '0');
            // The 64-bit product cannot overflow.
            if (next > 2147483647u) return FailedAt(i);
            magnitude = static_cast<uint32_t>(next);
        }
    }
    // Hexadecimal bits are a two's complement number.
    return {static_cast<int32_t>(negative ? 0u - magnitude : magnitude), 0};
}

std::vector<std::string> WrapWords(std::string_view text, int width) {
    std::vector<std::string> rows;
    // An empty text gives no rows, while "\n" gives two empty ones.
    if (text.empty()) return rows;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        // When end is npos, end - start runs past the text's length and substr takes the rest of
        // it.
        WrapLine(text.substr(start, end - start), width, rows);
        if (end == std::string_view::npos) return rows;
        start = end + 1;
    }
}

std::string TailFitted(std::string_view text, int width) {
    if (static_cast<int>(text.size()) <= width) return std::string(text);
    // "abcdef" at width 5 becomes "..." and "ef".
    if (width <= 3) return std::string(text.substr(text.size() - static_cast<size_t>(std::max(width, 0))));
    return "..." + std::string(text.substr(text.size() - static_cast<size_t>(width - 3)));
}

std::string PrintableText(std::string_view text) {
    std::string shown;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte < 127) {
            shown += c;
            continue;
        }
        char escaped[5];
        // escaped holds four characters and the terminating NUL: byte 27 becomes \x1B.
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        shown += escaped;
    }
    return shown;
}
