// No byte of a file reaches the terminal as a control: names, values and the
// bytes of a saved game full of ESC, CSI, OSC, BEL, C1 bytes and invalid
// UTF-8 are shown in every screen, and the program's raw output holds
// nothing but valid UTF-8 and the sequences curses sends to move the cursor
// and set colours and modes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "e2e/support/TerminalChecks.h"
#include "e2e/support/TmuxSession.h"
#include "support/GameFixtures.h"
#include "support/ModuleRecords.h"
#include "game/ValueCodec.h"

namespace {
// Every control a text could smuggle in: an OSC title, a CSI that clears the
// screen, BEL, the one-byte CSI, and bytes that are not UTF-8.
const std::string Hostile = "\x1B]0;x\x07\x1B[2J\x9B" "5n\xC3\x28\xFF\x8D";

std::string AllByteValues() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes + Hostile + Hostile;
}

// Reads one UTF-8 character at text[i]; false when it is not valid UTF-8.
bool NextUtf8(std::string_view text, size_t& i, char32_t& ch) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2
                                      : lead >= 0xF0 && lead <= 0xF4 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) return false;
    ch = extra ? lead & (0x3F >> extra) : lead;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        if ((next & 0xC0) != 0x80) return false;
        ch = (ch << 6) | (next & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return true;
}

// The length of the escape sequence at text[i] when curses may send it for
// positioning, attributes, character sets and modes, else 0.
size_t AllowedEscape(std::string_view text, size_t i) {
    if (i + 1 >= text.size()) return 0;
    const char kind = text[i + 1];
    if (kind == '(' || kind == ')') return i + 2 < text.size() && (text[i + 2] == 'B' || text[i + 2] == '0') ? 3 : 0;
    if (kind == '=' || kind == '>' || kind == '7' || kind == '8' || kind == 'M') return 2;
    if (kind != '[') return 0; // OSC, DCS, APC, a title ...
    size_t end = i + 2;
    while (end < text.size() && text[end] >= 0x20 && text[end] <= 0x3F) ++end;
    if (end >= text.size()) return 0;
    return std::string_view("mHJKGdABCDhlrLMP@XSTZ").find(text[end]) != std::string_view::npos ? end - i + 1 : 0;
}

// What in the output is not safe, described, or empty.
std::string UnsafeOutput(std::string_view output) {
    for (size_t i = 0; i < output.size();) {
        const unsigned char c = static_cast<unsigned char>(output[i]);
        if (c == 0x1B) {
            const size_t length = AllowedEscape(output, i);
            if (length == 0) return "an escape sequence " + std::string(output.substr(i + 1, 12)) + " at " + std::to_string(i);
            i += length;
            continue;
        }
        if (c < 0x20 && std::string_view("\r\n\b\t\x0E\x0F").find(static_cast<char>(c)) == std::string_view::npos)
            return "control byte " + std::to_string(c) + " at " + std::to_string(i);
        if (c == 0x7F) return "DEL at " + std::to_string(i);
        char32_t ch = 0;
        if (!NextUtf8(output, i, ch)) return "invalid UTF-8 at " + std::to_string(i);
        if (ch >= 0x80 && ch <= 0x9F) return "C1 control " + std::to_string(static_cast<unsigned>(ch)) + " at " + std::to_string(i);
    }
    return "";
}

::testing::AssertionResult Shown(const TmuxSession& s, std::string_view text) {
    if (s.WaitForText(text)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << text << "\" on the screen:\n" << s.Screen();
}
} // namespace

// The checker itself: it must catch what it is there for.
TEST(TerminalSafety, TheCheckerFindsControls) {
    EXPECT_EQ(UnsafeOutput("\x1B[1;1H\x1B[0;5m\x1B[?1049h\x1B(B\x0Fok \xE2\x95\x90"), "");
    for (std::string_view bad : {"\x07", "\x1B]0;x\x07", "\x1BP1$r", "\x9B", "\xC2\x9B", "\xC3\x28", "\x1B[2n"})
        EXPECT_NE(UnsafeOutput(bad), "") << testing::PrintToString(std::string(bad));
}

TEST(TerminalSafety, HostileNamesValuesAndBytesInEveryScreen) {
    TmuxSession s;
    s.WriteFile("GAMEDAT.TSL", RecordBytes(MakeGame("Q" + Hostile + "Q", ".", "SAVE.DAT", "GAME.MDL")));
    s.WriteFile("SAVE.DAT", AllByteValues());
    s.WriteFile("GAME.MDL", RecordBytes({Var("V" + Hostile, 0, 20), Var(Hostile, 256, 20), Var("Lead", 262, SignedLong)}));
    s.Start();
    ASSERT_TRUE(Shown(s, "Games Screen Help Window"));
    s.Press("Enter");
    ASSERT_TRUE(Shown(s, "Module Screen Help Window"));
    s.Press("t");
    ASSERT_TRUE(Shown(s, "Tools Help Window"));
    ASSERT_TRUE(Shown(s, "OFFSET=0 "));
    s.Press("NPage"); // the rest of the bytes, and the hostile texts
    ASSERT_TRUE(Shown(s, "OFFSET=203"));
    s.Press("Escape");
    ASSERT_TRUE(Shown(s, "Module Screen Help Window"));
    s.Press("Escape");
    ASSERT_TRUE(Shown(s, "Games Screen Help Window"));
    s.Press("Escape");
    ASSERT_EQ(s.WaitForExit(), 0);
    ExpectTerminalRestored(s);
    EXPECT_EQ(UnsafeOutput(s.Output()), "");
}
