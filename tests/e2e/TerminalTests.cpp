// The terminal back-end in a real terminal: the program's start and end,
// glyphs, colours, keys, signals and a terminal that is too small.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "e2e/support/TmuxSession.h"
#include "ui/Cp437.h"

namespace {
// The glyph of a code on the glyph screen (rows 1..16).
char32_t ShownGlyph(const std::vector<std::vector<ShownCell>>& cells, int code) {
    return cells.at(static_cast<size_t>(code / 16))
        .at(static_cast<size_t>(1 + 2 * (code % 16)))
        .Glyph;
}

// Starts the glyph screen and waits until it is drawn.
void StartGlyphScreen(TmuxSession& s, const std::vector<std::string>& environment = {}) {
    s.Start(environment);
    ASSERT_TRUE(s.WaitForText("Key 0: 00 00")) << s.Screen();
}

void QuitWithEsc(const TmuxSession& s) {
    s.Press("Escape");
    EXPECT_EQ(s.WaitForExit(), 0);
}

bool IsRunningFullScreen(const TmuxSession& s) {
    return s.Query("#{alternate_on}") == "1";
}

// What must hold once the program has ended, however it ended.
void ExpectTerminalRestored(const TmuxSession& s) {
    EXPECT_TRUE(s.Cursor().Visible);
    EXPECT_EQ(s.Query("#{alternate_on}"), "0") << "still in the alternate screen";
    EXPECT_EQ(s.Query("#{keypad_cursor_flag}#{keypad_flag}"), "00") << "keypad mode left on";
    EXPECT_EQ(s.Query("#{insert_flag}#{wrap_flag}#{origin_flag}#{mouse_any_flag}"), "0100");
    EXPECT_TRUE(s.TerminalSettingsRestored())
        << "stty settings differ from those before the program";
    EXPECT_EQ(s.Output().find("\x1B]"), std::string::npos)
        << "an OSC sequence (title, palette) was sent";
}

void ExpectBlankScreen(const TmuxSession& s) {
    for (int y = 1; y <= 25; ++y)
        EXPECT_EQ(s.Row(y), "") << "row " << y;
}
} // namespace

TEST(Terminal, EscInAnEmptyDirectoryLeavesABlankScreenAndNoFile) {
    TmuxSession s;
    s.Start();
    ASSERT_TRUE(s.WaitFor([&] { return IsRunningFullScreen(s) && !s.Cursor().Visible; }));
    s.Press("Escape");
    ASSERT_EQ(s.WaitForExit(), 0);
    ExpectBlankScreen(s);
    ExpectTerminalRestored(s);
    EXPECT_EQ(s.Files(), std::vector<std::string>{});
}

// The start-up directory must have a DOS path of at most 67 characters; a
// deeper one is refused before the terminal is touched.
TEST(Terminal, StartedTooDeepItRefusesBeforeTouchingTheTerminal) {
    TmuxSession s;
    const std::string deep = "ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH";
    s.WriteFile(deep + "/SAVE.DAT", "");
    s.Start({}, {s.Directory() + "/" + deep});
    ASSERT_EQ(s.WaitForExit(), 1) << s.Screen();
    EXPECT_TRUE(s.WaitForText("longer than 67 characters")) << s.Screen();
    EXPECT_EQ(s.Output().find('\x1B'), std::string::npos) << "the terminal was touched";
}

TEST(Terminal, EveryCodeShowsItsGlyph) {
    TmuxSession s(TESSALY_GLYPH_SCREEN);
    ASSERT_NO_FATAL_FAILURE(StartGlyphScreen(s));
    auto cells = s.Cells();
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(ShownGlyph(cells, code), Cp437ToUnicode(static_cast<uint8_t>(code)))
            << "code " << code;
    EXPECT_EQ(s.CellAt(33, 16).Glyph, U'|') << "every glyph takes one column";
    CursorState cursor = s.Cursor();
    EXPECT_TRUE(cursor.Visible);
    EXPECT_EQ(cursor.Column, 5);
    EXPECT_EQ(cursor.Row, 24);
    s.Press("Escape");
    ASSERT_EQ(s.WaitForExit(), 0);
    ExpectBlankScreen(s);
    ExpectTerminalRestored(s);
}

// Without a UTF-8 locale, lines come from the terminal's alternate character
// set (tmux shows them as single lines) and other glyphs as ASCII.
TEST(Terminal, WithoutUtf8LinesUseTheAlternateCharacterSet) {
    TmuxSession s(TESSALY_GLYPH_SCREEN);
    ASSERT_NO_FATAL_FAILURE(StartGlyphScreen(s, {"LC_ALL=C"}));
    struct Case {
        int Code;
        char32_t Shown;
    };
    auto cells = s.Cells();
    for (Case c : {Case{0xC9, U'┌'},
                   {0xCD, U'─'},
                   {0xBA, U'│'},
                   {0xBC, U'┘'},
                   {0xCE, U'┼'},
                   {0xB5, U'┤'},
                   {0x82, U'e'},
                   {0xE1, U'B'},
                   {0x01, U'o'},
                   {0x00, U' '},
                   {0xFF, U' '}})
        EXPECT_EQ(ShownGlyph(cells, c.Code), c.Shown) << "code " << c.Code;
    for (int code = 0; code < 256; ++code) {
        char32_t shown = ShownGlyph(cells, code);
        EXPECT_TRUE((shown >= 32 && shown < 127) || Cp437ToAcsLetter(static_cast<uint8_t>(code)))
            << "code " << code << " shows U+" << std::hex << static_cast<int>(shown);
    }
    QuitWithEsc(s);
}

TEST(Terminal, DosColoursBecomeTheTerminalsColours) {
    TmuxSession s(TESSALY_GLYPH_SCREEN);
    ASSERT_NO_FATAL_FAILURE(StartGlyphScreen(s));
    // DOS: black blue green cyan red magenta brown light grey, then bright.
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int colour = 0; colour < 16; ++colour) {
        CellStyle style = s.CellAt(1 + colour, 18).Style;
        EXPECT_EQ(style.Foreground, expected[colour]) << "text colour " << colour;
        EXPECT_EQ(style.Background, 0) << "text colour " << colour;
        EXPECT_FALSE(style.Blink);
    }
    for (int background = 0; background < 8; ++background) {
        CellStyle style = s.CellAt(1 + background, 19).Style;
        EXPECT_EQ(style.Background, expected[background]) << "background " << background;
        EXPECT_EQ(style.Foreground, 7) << "background " << background;
    }
    CellStyle blinking = s.CellAt(1, 20).Style;
    EXPECT_TRUE(blinking.Blink);
    EXPECT_EQ(blinking.Foreground, 15);
    EXPECT_EQ(blinking.Background, 1);
    EXPECT_EQ(s.CellAt(30, 24).Style.Background, 0)
        << "blank cells are black, not the terminal's default";
}

TEST(Terminal, KeysArriveAsPcKeys) {
    TmuxSession s(TESSALY_GLYPH_SCREEN);
    ASSERT_NO_FATAL_FAILURE(StartGlyphScreen(s));
    struct Case {
        const char* Sent;
        bool Literal; // typed as characters, not a tmux key name
        const char* Shown;
    };
    const Case cases[] = {
        {"Up", false, "00 48"},
        {"Down", false, "00 50"},
        {"Left", false, "00 4B"},
        {"Right", false, "00 4D"},
        {"Home", false, "00 47"},
        {"End", false, "00 4F"},
        {"PPage", false, "00 49"},
        {"NPage", false, "00 51"},
        {"IC", false, "00 52"},
        {"DC", false, "00 53"},
        {"C-Left", false, "00 73"},
        {"C-Right", false, "00 74"},
        {"C-PPage", false, "00 84"},
        {"C-NPage", false, "00 76"},
        {"M-PPage", false, "00 84"},
        {"M-NPage", false, "00 76"},
        {"M-p", false, "00 19"},
        {"Enter", false, "0D 00"},
        {"BSpace", false, "08 00"},
        {"a", false, "61 00"},
        {"~", true, "7E 00"},
        // Alt as an Esc prefix, also before a cursor key's sequence
        {"\x1B\x1B[5~", true, "00 84"},
        {"\x1B\x1B[6~", true, "00 76"},
        {"\x1BP", true, "00 19"},
        // a typed character of the PC character set
        {"é", true, "82 00"},
    };
    int count = 0;
    for (const Case& c : cases) {
        if (c.Literal)
            s.Type(c.Sent);
        else
            s.Press(c.Sent);
        std::string expected = "Key " + std::to_string(++count) + ": " + c.Shown;
        EXPECT_TRUE(s.WaitForText(expected))
            << c.Sent << " gave " << s.Row(22) << ", expected " << expected;
    }
    // A character without a glyph, and Alt with a key the PC gives no code,
    // are dropped, never delivered as something else.
    s.Type("€");
    s.Type("\x1B.");
    s.Type("z");
    EXPECT_TRUE(s.WaitForText("Key " + std::to_string(++count) + ": 7A 00")) << s.Row(22);
    QuitWithEsc(s);
}

TEST(Terminal, ATooSmallTerminalShowsANoticeAndDropsKeys) {
    TmuxSession s(TESSALY_GLYPH_SCREEN);
    ASSERT_NO_FATAL_FAILURE(StartGlyphScreen(s));
    s.Resize(60, 20);
    ASSERT_TRUE(s.WaitForText("Please enlarge the terminal")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("(now 60 x 20)"));
    s.Press("a");
    s.Resize(80, 25);
    ASSERT_TRUE(s.WaitForText("Key 0: 00 00")) << s.Screen();
    EXPECT_EQ(ShownGlyph(s.Cells(), 0xC9), U'╔') << "the whole screen is drawn again";
    EXPECT_EQ(s.Screen().find("enlarge"), std::string::npos);
    s.Press("b");
    EXPECT_TRUE(s.WaitForText("Key 1: 62 00"))
        << "the key typed blind was delivered: " << s.Row(22);
    QuitWithEsc(s);
}

TEST(Terminal, DuringAScanTheScreenIsDrawnAndAKeyEndsIt) {
    TmuxSession s(TESSALY_GLYPH_SCREEN);
    ASSERT_NO_FATAL_FAILURE(StartGlyphScreen(s));
    s.Press("s");
    ASSERT_TRUE(s.WaitForText("Scanning")) << s.Screen();
    std::string first = s.Row(23);
    EXPECT_TRUE(s.WaitFor([&] { return s.Row(23) != first; }))
        << "the scan's progress is not drawn";
    s.Press("Escape");
    EXPECT_TRUE(s.WaitForText("Scan stopped")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("Key 2: 1B 00")) << "the key that ended the scan is read as usual";
    EXPECT_FALSE(s.WaitForExit(0ms)) << "Esc ended the scan only";
    QuitWithEsc(s);
}

class TerminalSignal : public ::testing::TestWithParam<int> {};

TEST_P(TerminalSignal, RestoresTheTerminalAndEndsTheProgram) {
    TmuxSession s;
    s.Start();
    ASSERT_TRUE(s.WaitFor([&] { return IsRunningFullScreen(s) && !s.Cursor().Visible; }));
    s.SendSignal(GetParam());
    ASSERT_EQ(s.WaitForExit(), 128 + GetParam());
    ExpectTerminalRestored(s);
    EXPECT_EQ(s.Screen().find("before the program"), std::string::npos)
        << "the screen was not blanked";
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalSignal,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGSEGV),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(sigabbrev_np(param.param));
                         });
