// TextToNumber against what a typed number means: leading blanks, an
// optional sign, then decimal digits of at most 2147483647 or "$" and at
// most 32 significant bits of hexadecimal digits. Every text that means a
// number converts to it; every other text fails at a position inside it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "text/Text.h"

namespace {
int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (!hex) return -1;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number the text means, worked out with room to spare; false when it
// means none.
bool MeaningOf(std::string_view text, int32_t& value) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return false;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    if (i == text.size()) return false;
    unsigned __int128 magnitude = 0;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i], hex);
        if (d < 0) return false;
        magnitude = magnitude * (hex ? 16 : 10) + static_cast<unsigned>(d);
        if (magnitude > (hex ? 0xFFFFFFFFu : 2147483647u)) return false;
    }
    const auto bits = static_cast<uint32_t>(magnitude);
    value = static_cast<int32_t>(negative ? 0u - bits : bits);
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ConvertedNumber n = TextToNumber(text);
    int32_t meant = 0;
    const bool means = MeaningOf(text, meant);
    Check(n.Ok() == means);
    if (means) Check(n.Value == meant);
    else Check(n.Value == 0 && n.ConversionCode >= 1 && static_cast<size_t>(n.ConversionCode) <= size + 1);
    return 0;
}
