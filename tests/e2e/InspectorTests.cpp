// The value inspector in a real terminal: I shows every reading of the
// bytes at the cursor, Tab picks one, Enter writes a new value of it.
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/OneGameList.h"
#include "e2e/support/TmuxSession.h"
#include "fs/FileSystem.h"
#include "games/GameList.h"

namespace {
// The offset where SaveWithGold puts the two bytes DC 05.
constexpr int GoldOffset = 123;

// 1500 (DC 05) at GoldOffset among letters.
std::string SaveWithGold() {
    std::string save(300, '\0');
    // The letters A to T repeat across the file and none is zero, so a stray write anywhere shows
    // in the whole-file comparison below.
    for (size_t i = 0; i < save.size(); ++i) save[i] = static_cast<char>('A' + i % 20);
    save[GoldOffset] = static_cast<char>(0xDC);
    save[GoldOffset + 1] = 0x05;
    return save;
}

std::string GameListFor(const TmuxSession& s) { return OneGameList(s, "Dragon Saga", "SAVE.DAT", "DRAGON.MDL"); }

// The background colour index of the reading Tab has selected.
constexpr int TermBlue = 4;

::testing::AssertionResult Shown(const TmuxSession& s, std::string_view text) {
    if (s.WaitForText(text)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << text << "\" on the screen:\n" << s.Screen();
}
} // namespace

TEST(Inspector, IShowsTheReadingsTabPicksOneAndEnterChangesIt) {
    TmuxSession s;
    s.WriteFile("SAVE.DAT", SaveWithGold());
    s.WriteFile("GAMEDAT.TSL", GameListFor(s));
    s.Start();
    ASSERT_TRUE(Shown(s, "Dragon Saga"));
    s.Press("Enter");
    ASSERT_TRUE(Shown(s, "No variables have"));
    s.Press("t");
    ASSERT_TRUE(Shown(s, "I)nspect bytes."));
    s.Press("g");
    ASSERT_TRUE(Shown(s, "Enter the OFFSET to go to."));
    // The go-to prompt takes a decimal offset, and the tools header then shows OFFSET=123.
    s.Type(std::to_string(GoldOffset));
    s.Press("Enter");
    ASSERT_TRUE(Shown(s, "OFFSET=123 "));

    s.Press("i");
    ASSERT_TRUE(Shown(s, "Value Inspector"));
    // Row 21 holds the 16-bit readings: DC 05 is 1500 unsigned.
    ASSERT_TRUE(s.WaitFor([&] { return s.Row(21).find(" 1500 ") != std::string::npos; })) << s.Screen();
    // Eight presses of Tab from the first reading land on u16, whose cell at column 17 of row 21
    // turns blue.
    for (int i = 0; i < 8; ++i) s.Press("Tab"); // to u16
    ASSERT_TRUE(s.WaitFor([&] { return s.CellAt(17, 21).Style.Background == TermBlue; })) << s.Screen();

    s.Press("Enter");
    ASSERT_TRUE(Shown(s, "Enter the new value of u16 at offset 123."));
    s.Type("1600");
    s.Press("Enter");
    // The file is polled because the write lands a moment after Enter.
    ASSERT_TRUE(s.WaitFor([&] { return s.ReadFile("SAVE.DAT").substr(GoldOffset, 2) == "\x40\x06"; }))
        << "1600 is 40 06, least significant byte first";
    std::string expected = SaveWithGold();
    expected[GoldOffset] = 0x40;
    expected[GoldOffset + 1] = 0x06;
    EXPECT_EQ(s.ReadFile("SAVE.DAT"), expected) << "nothing else in the file changed";
    ASSERT_TRUE(s.WaitFor([&] { return s.Row(21).find(" 1600 ") != std::string::npos; })) << s.Screen();

    // Each Escape climbs one screen: from the inspector to tools, then the module screen, then the
    // games screen, then out of the program.
    s.Press("Escape");
    ASSERT_TRUE(Shown(s, "Tools Help Window"));
    s.Press("Escape");
    ASSERT_TRUE(Shown(s, "Module Screen Help Window"));
    s.Press("Escape");
    ASSERT_TRUE(Shown(s, "Dragon Saga"));
    s.Press("Escape");
    EXPECT_EQ(s.WaitForExit(), 0);
}
