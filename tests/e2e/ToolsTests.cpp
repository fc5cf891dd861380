// The road of a discovery in a real terminal: find where a number lives in
// the saved game file, make it a variable there, and change it by name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "e2e/support/TmuxSession.h"
#include "fs/FileSystem.h"
#include "games/GameList.h"
#include "module/VariableTable.h"

namespace {
constexpr int GoldOffset = 123;

// A saved game in which 1500 (DC 05) stands only at GoldOffset; a lone DC
// before it must not stop the search.
std::string SaveWithGold() {
    std::string save(300, '\0');
    for (size_t i = 0; i < save.size(); ++i) save[i] = static_cast<char>('A' + i % 20);
    save[40] = static_cast<char>(0xDC);
    save[GoldOffset] = static_cast<char>(0xDC);
    save[GoldOffset + 1] = 0x05;
    return save;
}

// GAMEDAT.TSL with one game whose saved game file is SAVE.DAT beside it.
std::string GameListFor(const TmuxSession& s) {
    std::string dosDirectory;
    EXPECT_EQ(HostToDosPath(s.Directory(), dosDirectory), DosOk);
    GameRecord game{};
    game.GameName.Set("Dragon Saga");
    game.SaveDirectory.Set(dosDirectory);
    game.SaveFileName.Set("SAVE.DAT");
    game.ModuleFileName.Set("DRAGON.MDL");
    return std::string(reinterpret_cast<const char*>(&game), sizeof game);
}

// Terminal colour numbers of the DOS colours used here.
constexpr int TermLightRed = 9, TermMagenta = 5, TermWhite = 15, TermBlue = 4, TermCyan = 6;
} // namespace

TEST(Tools, FindANumberMakeItAVariableAndChangeItByName) {
    TmuxSession s;
    s.WriteFile("SAVE.DAT", SaveWithGold());
    s.WriteFile("GAMEDAT.TSL", GameListFor(s));
    s.Start();
    ASSERT_TRUE(s.WaitForText("Dragon Saga")) << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("No variables have")) << s.Screen();
    s.Press("t");
    ASSERT_TRUE(s.WaitForText("Tools Help Window")) << s.Screen();

    s.Press("f");
    ASSERT_TRUE(s.WaitForText("Will this value be")) << s.Screen();
    s.Press("n");
    ASSERT_TRUE(s.WaitForText("Enter a positive whole number")) << s.Screen();
    s.Type("1500");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("OFFSET=123 ")) << s.Screen();

    s.Press("m");
    ASSERT_TRUE(s.WaitForText("Make A New Variable")) << s.Screen();
    ASSERT_TRUE(s.WaitForText("Variable 0001"));
    s.Type("Gold");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Enter the OFFSET")) << s.Screen();
    s.Press("Enter"); // the offset offered: the cursor's
    ASSERT_TRUE(s.WaitForText("Choose TYPE of variable.")) << s.Screen();
    s.Press("Up"); // from 1-byte 0 thru 255 to 2-byte +/- 32,767
    s.Press("Up"); // to 2-byte 0 thru 65,535
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Tools Help Window")) << s.Screen();

    // Offset 123 is row 10 of the view (screen row 12), column 3; 124 next to it.
    ASSERT_TRUE(s.WaitFor([&] { return s.CellAt(29, 12).Style.Foreground == TermLightRed; })) << s.Screen();
    EXPECT_TRUE(s.Row(12).starts_with("     120\u2550\u25BA")) << s.Screen();
    EXPECT_EQ(s.CellAt(25, 12).Style.Background, TermMagenta) << "the cursor on the first byte";
    EXPECT_EQ(s.CellAt(29, 12).Style.Background, 0);

    const std::string module = s.ReadFile("DRAGON.MDL");
    ASSERT_EQ(module.size(), sizeof(VariableRecord)) << "the module file is written at once";
    VariableRecord gold;
    std::memcpy(&gold, module.data(), sizeof gold);
    EXPECT_EQ(gold.Name.Str(), "Gold");
    EXPECT_EQ(int32_t(gold.Offset), GoldOffset);
    EXPECT_EQ(gold.Type, -3);

    s.Press("Escape");
    ASSERT_TRUE(s.WaitForText("Module Screen Help Window")) << s.Screen();
    ASSERT_TRUE(s.WaitForText("Gold                  1500")) << s.Screen();
    EXPECT_EQ(s.CellAt(3, 2).Style.Foreground, TermWhite) << "the bar is on the new variable";
    EXPECT_EQ(s.CellAt(3, 2).Style.Background, TermBlue);
    EXPECT_EQ(s.CellAt(25, 2).Style.Background, TermCyan);

    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Change Value Help Window")) << s.Screen();
    s.Type("1600");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Module Screen Help Window")) << s.Screen();
    ASSERT_TRUE(s.WaitFor([&] { return s.ReadFile("SAVE.DAT").substr(GoldOffset, 2) == "\x40\x06"; }))
        << "1600 is 40 06, least significant byte first";
    std::string expected = SaveWithGold();
    expected[GoldOffset] = 0x40;
    expected[GoldOffset + 1] = 0x06;
    EXPECT_EQ(s.ReadFile("SAVE.DAT"), expected) << "nothing else in the file changed";

    s.Press("Escape");
    ASSERT_TRUE(s.WaitForText("Dragon Saga")) << s.Screen();
    s.Press("Escape");
    EXPECT_EQ(s.WaitForExit(), 0);
}
