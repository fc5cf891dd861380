// A host name may hold any bytes. On the picker's name row it shows in the
// PC character set: UTF-8 letters as the PC's own letters where it has them,
// and never a byte the console would act on.
#include <algorithm>
#include <string>

#include "picker/Picker.h"
#include "text/Cp437.h"
#include "ui/ScreenKit.h"

namespace {
// Three middle dots, an ellipsis in the PC character set; a terminal that
// shows only ASCII shows "...".
constexpr std::string_view CutMark = "\xFA\xFA\xFA";

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence that begins the text, with
// its character; 0 when the first byte begins none (a byte of another
// character set, a stray continuation, an overlong form or a surrogate).
size_t DecodeUtf8(std::string_view s, char32_t& ch) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t lead = byte(0);
    size_t length;
    uint8_t low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        ch = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        ch = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        ch = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 1; i < length; ++i) {
        if (!IsContinuation(byte(i))) return 0;
        ch = ch << 6 | (byte(i) & 0x3F);
    }
    return length;
}

// One PC character for each UTF-8 character ("?" for one the PC has no
// letter for); any other byte stands for itself.
std::string InPcCharacters(std::string_view host) {
    std::string shown;
    while (!host.empty()) {
        char32_t ch = 0;
        const size_t length = static_cast<uint8_t>(host[0]) < 0x80 ? 0 : DecodeUtf8(host, ch);
        if (length == 0) {
            shown.push_back(host[0]);
            host.remove_prefix(1);
            continue;
        }
        const uint8_t code = UnicodeToCp437(ch);
        shown.push_back(code ? static_cast<char>(code) : '?');
        host.remove_prefix(length);
    }
    return shown;
}
} // namespace

// A long name keeps its beginning and its end, where names that are alike
// (two saves of one game) tend to differ.
std::string ShownHostName(std::string_view hostName, int width) {
    const std::string shown = DisplayForm(InPcCharacters(hostName));
    const size_t room = static_cast<size_t>(std::max(width, 0));
    if (shown.size() <= room) return shown;
    if (room <= CutMark.size()) return shown.substr(0, room);
    const size_t tail = (room - CutMark.size()) / 2;
    const size_t head = room - CutMark.size() - tail;
    return shown.substr(0, head) + std::string(CutMark) + shown.substr(shown.size() - tail);
}
