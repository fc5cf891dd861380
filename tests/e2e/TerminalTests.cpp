// The terminal back-end in a real terminal: the program's start and end,
// glyphs, colours, keys, signals and a terminal that is too small.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "e2e/support/TerminalChecks.h"
#include "e2e/support/TmuxSession.h"
#include "text/Cp437.h"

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

// Keys are shown one after the other: the count says none was lost and none
// was added by a sequence read as letters.
::testing::AssertionResult NextKeyShown(const TmuxSession& s, int& count, std::string_view key) {
    std::string expected = "Key " + std::to_string(++count) + ": " + std::string(key);
    if (s.WaitForText(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected << ", row 22 shows " << s.Row(22);
}

// Bytes that are not UTF-8 (an 8-bit Meta key, a Latin-1 paste) are keys of
// their own or dropped; they never end the program as a hang-up would.
TEST(Terminal, BytesThatAreNotUtf8NeitherEndTheProgramNorTypeLetters) {
    TmuxSession s(TESSALY_GLYPH_SCREEN);
    ASSERT_NO_FATAL_FAILURE(StartGlyphScreen(s));
    int count = 0;
    s.SendBytes("\xFF");
    s.SendBytes("\x80");
    s.Type("z");
    ASSERT_TRUE(NextKeyShown(s, count, "7A 00"));
    s.SendBytes("\xC3");
    EXPECT_TRUE(NextKeyShown(s, count, "00 2E")) << "a lone 0xC3 is 8-bit Alt-C";
    s.SendBytes("\xF0");
    EXPECT_TRUE(NextKeyShown(s, count, "00 19")) << "a raw 0xF0 is 8-bit Alt-P";
    s.Type("ð");
    EXPECT_TRUE(NextKeyShown(s, count, "00 19")) << "U+00F0 is 8-bit Alt-P";
    s.Type("é");
    EXPECT_TRUE(NextKeyShown(s, count, "82 00")) << "a letter of the PC character set types itself";
    EXPECT_FALSE(s.WaitForExit(0ms));
    QuitWithEsc(s);
}

// Sequences the terminal description does not know are dropped whole, also
// when TERM names another terminal than the real one.
TEST(Terminal, UnknownSequencesAreDroppedWhole) {
    for (const char* term : {"", "vt220"}) {
        TmuxSession s(TESSALY_GLYPH_SCREEN);
        ASSERT_NO_FATAL_FAILURE(StartGlyphScreen(s, *term ? std::vector<std::string>{std::string("TERM=") + term}
                                                          : std::vector<std::string>{}));
        int count = 0;
        s.Type("\x1B[200~");                // a bracketed paste starts
        s.Type("\x1B[<0;10;5M");            // an SGR mouse report
        s.Type("\x1B[?1;2c");               // a device attributes reply
        s.Type("\x1B[201~");
        s.Type("z");
        EXPECT_TRUE(NextKeyShown(s, count, "7A 00")) << "TERM=" << term;
        // cursor keys in both forms, whatever keypad mode the terminal is in
        s.Type("\x1B[A");
        EXPECT_TRUE(NextKeyShown(s, count, "00 48")) << "TERM=" << term;
        s.Type("\x1BOB");
        EXPECT_TRUE(NextKeyShown(s, count, "00 50")) << "TERM=" << term;
        s.Type("\x1B[1;5D");
        EXPECT_TRUE(NextKeyShown(s, count, "00 73")) << "TERM=" << term;
        QuitWithEsc(s);
    }
}

// A paste of 100,000 Esc bytes: the first Esc ends the program as usual, and
// decoding the rest never runs out of stack (the sanitizer build has the
// smallest frames to spare).
TEST(Terminal, AFloodOfEscBytesEndsTheProgramNormally) {
    TmuxSession s(TESSALY_GLYPH_SCREEN);
    ASSERT_NO_FATAL_FAILURE(StartGlyphScreen(s));
    s.Paste(std::string(100'000, '\x1B'));
    EXPECT_EQ(s.WaitForExit(10s), 0);
    ExpectTerminalRestored(s);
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

// While the notice shows, Esc still reaches the program (repeated Esc walk
// out of the screens and leave it) and Ctrl-C still ends it, with the
// terminal restored either way.
TEST(Terminal, ATooSmallTerminalDropsEscAndStillTakesCtrlC) {
    TmuxSession s(TESSALY_GLYPH_SCREEN);
    ASSERT_NO_FATAL_FAILURE(StartGlyphScreen(s));
    s.Resize(80, 24);
    ASSERT_TRUE(s.WaitForText("Please enlarge the terminal")) << s.Screen();
    ASSERT_TRUE(s.WaitForText("Until then keys do nothing.")) << s.Screen();
    s.Press("Escape"); // dropped: the screen it would act on cannot be seen
    s.Resize(80, 25);
    ASSERT_TRUE(s.WaitForText("Key 0: 00 00")) << s.Screen();
    s.Press("Escape");
    EXPECT_EQ(s.WaitForExit(), 0);
    ExpectTerminalRestored(s);

    // Ctrl-C from a shell of its own, which the interrupt leaves running.
    TmuxSession shell(TESSALY_GLYPH_SCREEN);
    shell.StartShell();
    shell.RunFromShell();
    ASSERT_TRUE(shell.WaitForText("Key 0: 00 00")) << shell.Screen();
    shell.Resize(80, 24);
    ASSERT_TRUE(shell.WaitForText("Please enlarge the terminal")) << shell.Screen();
    shell.Press("C-c");
    ASSERT_TRUE(shell.WaitFor([&] { return !IsRunningFullScreen(shell); })) << shell.Screen();
    shell.RecordExitStatusFromShell();
    EXPECT_EQ(shell.WaitForExit(), 128 + SIGINT);
    shell.RecordSettingsFromShell();
    ExpectTerminalRestored(shell);
}

// On a larger terminal the 80 x 25 screen stands in the middle, cursor and
// all, and goes back to the corner when the terminal shrinks again.
TEST(Terminal, ALargerTerminalShowsTheScreenCentred) {
    TmuxSession s(TESSALY_GLYPH_SCREEN);
    ASSERT_NO_FATAL_FAILURE(StartGlyphScreen(s));
    s.Resize(120, 40);
    ASSERT_TRUE(s.WaitFor([&] { return s.CellAt(21, 8).Glyph == U'|'; })) << s.Screen();
    EXPECT_EQ(s.CellAt(53, 8).Glyph, U'|') << "the first glyph row, columns 1 and 33";
    EXPECT_TRUE(s.Row(29).find("Key 0: 00 00") == 20) << s.Row(29);
    EXPECT_EQ(s.Row(1), "") << "nothing above the screen";
    CursorState cursor = s.Cursor();
    EXPECT_EQ(cursor.Column, 5 + 20);
    EXPECT_EQ(cursor.Row, 24 + 7);
    s.Press("b");
    EXPECT_TRUE(s.WaitForText("Key 1: 62 00")) << "keys as usual";
    s.Resize(80, 25);
    ASSERT_TRUE(s.WaitFor([&] { return s.CellAt(1, 1).Glyph == U'|'; })) << s.Screen();
    EXPECT_EQ(ShownGlyph(s.Cells(), 0xC9), U'╔');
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

// Every signal whose default action ends the program restores the terminal
// first and says which signal it was.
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
    const std::string name = sigabbrev_np(GetParam()) ? sigabbrev_np(GetParam()) : "";
    EXPECT_NE(s.Screen().find("tessaly: ended by signal SIG" + name), std::string::npos) << s.Screen();
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalSignal,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGSEGV, SIGQUIT, SIGPIPE, SIGALRM,
                                           SIGVTALRM, SIGXCPU, SIGUSR1, SIGUSR2, SIGPROF, SIGIO),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(sigabbrev_np(param.param));
                         });

// A real-time signal ends the program by default too.
TEST(Terminal, ARealTimeSignalRestoresTheTerminal) {
    TmuxSession s;
    s.Start();
    ASSERT_TRUE(s.WaitFor([&] { return IsRunningFullScreen(s) && !s.Cursor().Visible; }));
    s.SendSignal(SIGRTMIN + 2);
    ASSERT_EQ(s.WaitForExit(), 128 + SIGRTMIN + 2);
    ExpectTerminalRestored(s);
}

// A stack overflow leaves no stack for the handler but its own.
TEST(Terminal, AStackOverflowRestoresTheTerminal) {
    TmuxSession s(TESSALY_GLYPH_SCREEN);
    ASSERT_NO_FATAL_FAILURE(StartGlyphScreen(s));
    s.Press("o");
    ASSERT_EQ(s.WaitForExit(10s), 128 + SIGSEGV);
    ExpectTerminalRestored(s);
}

// An unknown terminal type is named in the message with its control bytes
// escaped, so that none of them acts on the terminal.
TEST(Terminal, ABadTerminalTypeIsNamedWithoutItsControlBytes) {
    TmuxSession s;
    s.Start({"TERM=\x1B]0;owned\x07\x9B" "2J\x01x"});
    ASSERT_EQ(s.WaitForExit(), 1) << s.Screen();
    const std::string output = s.Output();
    EXPECT_NE(output.find("the terminal type \"\\x1B]0;owned\\x07\\x9B2J\\x01x\""),
              std::string::npos)
        << output;
    for (char c : {'\x1B', '\x07', '\x01', '\x9B'})
        EXPECT_EQ(output.find(c), std::string::npos) << "byte " << int(static_cast<unsigned char>(c));
}
