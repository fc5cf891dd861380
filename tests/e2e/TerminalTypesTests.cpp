// The games screen under each common terminal type, in a UTF-8 and in the C
// locale, on 25 rows and on 24: its frames are drawn with lines and the highlight bar stands out
// (by colour, or by bold and reverse video where the type has no colours).
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "e2e/support/TmuxSession.h"
#include "support/GameFixtures.h"

namespace {
struct TerminalCase {
    const char* Term;
    const char* Locale;
    int Rows;
};

constexpr int ListRight = 40; // the games list's frame: columns 1 to 40

std::vector<TerminalCase> AllCases() {
    std::vector<TerminalCase> cases;
    for (const char* term : {"xterm-256color", "xterm", "tmux-256color", "screen", "linux", "vt220"})
        for (const char* locale : {"C.UTF-8", "C"})
            for (int rows : {25, 24})
                cases.push_back({term, locale, rows});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<TerminalCase>& info) {
    std::string name = std::string(info.param.Term) + "_" + info.param.Locale + "_" +
                       std::to_string(info.param.Rows);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

bool IsLine(char32_t glyph) { return glyph >= U'\u2500' && glyph <= U'\u257F'; }

bool SameLook(const CellStyle& a, const CellStyle& b) {
    return a.Foreground == b.Foreground && a.Background == b.Background && a.Bold == b.Bold &&
           a.Reverse == b.Reverse && a.Underline == b.Underline;
}

std::string GameList() {
    std::string bytes;
    for (const char* name : {"First game", "Second game", "Third game"})
        bytes += RecordBytes(MakeGame(name, "C:", "SAVE.DAT", "GAME001.MDL"));
    return bytes;
}

class TerminalType : public ::testing::TestWithParam<TerminalCase> {};
} // namespace

TEST_P(TerminalType, TheGamesScreenHasFramesAndAVisibleBar) {
    const TerminalCase& c = GetParam();
    TmuxSession s("/usr/bin/env", c.Rows);
    s.WriteFile("GAMEDAT.TSL", GameList());
    s.Start({std::string("LC_ALL=") + c.Locale},
            {std::string("TERM=") + c.Term, TESSALY_BINARY});
    ASSERT_TRUE(s.WaitForText("Games Screen Help Window")) << s.Screen();
    ASSERT_TRUE(s.WaitForText("Third game")) << s.Screen();
    auto cells = s.Cells();
    ASSERT_GE(static_cast<int>(cells.size()), c.Rows);
    auto at = [&](int x, int y) { return cells.at(size_t(y - 1)).at(size_t(x - 1)); };
    // On 24 rows the blank row under the title is left out: the rest moves up one.
    const int up = 25 - c.Rows;

    for (int x : {1, 2, 19, ListRight})
        EXPECT_TRUE(IsLine(at(x, 3 - up).Glyph)) << "top of the frame, column " << x;
    for (int y = 4 - up; y < c.Rows; ++y) {
        EXPECT_TRUE(IsLine(at(1, y).Glyph)) << "left side, row " << y;
        EXPECT_TRUE(IsLine(at(ListRight, y).Glyph)) << "right side, row " << y;
    }
    for (int x = 1; x <= ListRight; ++x)
        EXPECT_TRUE(IsLine(at(x, c.Rows).Glyph)) << "bottom of the frame, column " << x;
    EXPECT_NE(s.Row(3 - up).find("Num  Game Name"), std::string::npos) << s.Row(3 - up);

    // The bar is on the first game (row 4); the second (row 5) is a plain row.
    EXPECT_NE(s.Row(4 - up).find("1 "), std::string::npos);
    char32_t arrow = at(8, 4 - up).Glyph;
    EXPECT_TRUE(arrow == U'→' || arrow == U'>') << "the bar's arrow: U+" << std::hex << int(arrow);
    const ShownCell bar = at(10, 4 - up), plain = at(10, 5 - up);
    EXPECT_FALSE(SameLook(bar.Style, plain.Style)) << "the bar looks like any other row";
    bool colourless = plain.Style.Background < 0 && bar.Style.Background < 0;
    EXPECT_TRUE(!colourless || bar.Style.Reverse) << "no colour, and no reverse video";

    s.Press("Escape");
    EXPECT_EQ(s.WaitForExit(), 0);
    EXPECT_EQ(s.Query("#{alternate_on}"), "0");
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalType, ::testing::ValuesIn(AllCases()), CaseName);
