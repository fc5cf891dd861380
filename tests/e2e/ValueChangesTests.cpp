// The road of a discovery with V on two real saves of one game: health went
// from 100 to 25 between them. The saves are read from the shared folder at
// run time and copied into the test's scratch folder; they never enter the
// repository.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "e2e/support/TmuxSession.h"
#include "fs/FileSystem.h"
#include "games/GameList.h"
#include "game/VariableTable.h"

namespace {
constexpr int TermWhite = 15, TermBrown = 3;

std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The two saves: in SAVEGAM3 (earlier) health is 100, in SAVEGAM0 it is 25,
// a signed word at offset 50; the score at 40 went from 100 to 1300.
struct RealSaves {
    std::string Before, After;
};
std::optional<RealSaves> ReadRealSaves() {
    for (const std::string& folder :
         {std::string("/work/shared/realsaves"), std::string(TESSALY_SOURCE_DIR) + "/../shared/realsaves"}) {
        const auto before = ReadWhole(folder + "/wolf3d-savegam3/SAVEGAM3.WL6");
        const auto after = ReadWhole(folder + "/wolf3d-savegam0/SAVEGAM0.WL6");
        if (before && after) return RealSaves{*before, *after};
    }
    return std::nullopt;
}

std::string GameListFor(const TmuxSession& s) {
    std::string dosDirectory;
    EXPECT_EQ(HostToDosPath(s.Directory(), dosDirectory), DosOk);
    GameRecord game{};
    game.GameName.Set("Wolf Hunt");
    game.SaveDirectory.Set(dosDirectory);
    game.SaveFileName.Set("SAVEGAM0.WL6");
    game.ModuleFileName.Set("WOLF.MDL");
    return std::string(reinterpret_cast<const char*>(&game), sizeof game);
}

::testing::AssertionResult Shown(const TmuxSession& s, std::string_view text) {
    if (s.WaitForText(text)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << text << "\" on the screen:\n" << s.Screen();
}

// The game opened, the tools screen, and the screen split with the file of
// that name, moved to in the file list.
::testing::AssertionResult SplitWith(TmuxSession& s, std::string_view name) {
    s.Press("Enter");
    if (auto r = Shown(s, "Module Screen"); !r) return r;
    s.Press("t");
    if (auto r = Shown(s, "Tools Help Window"); !r) return r;
    s.Press("s");
    if (auto r = Shown(s, "Split Screen Help Window"); !r) return r;
    // The file list's bar: white on brown from column 43.
    auto barText = [&]() -> std::string {
        for (int y = 21; y <= 25; ++y)
            if (s.CellAt(43, y).Style.Foreground == TermWhite && s.CellAt(43, y).Style.Background == TermBrown)
                return s.Row(y);
        return {};
    };
    if (!s.WaitFor([&] { return !barText().empty(); })) return ::testing::AssertionFailure() << s.Screen();
    for (int moves = 0; moves < 12 && barText().find(name) == std::string::npos; ++moves) {
        const std::string before = barText();
        s.Press("Down");
        s.WaitFor([&] { return barText() != before; }, 1s);
    }
    if (barText().find(name) == std::string::npos)
        return ::testing::AssertionFailure() << name << " is not highlighted:\n" << s.Screen();
    s.Press("Enter");
    return Shown(s, "V)alue changes.");
}

// The change "from x to y" (the one offered) with the values typed ("" for
// any).
void AnswerFromTo(const TmuxSession& s, std::string_view before, std::string_view after) {
    ASSERT_TRUE(Shown(s, "How did the value CHANGE?"));
    s.Press("Enter");
    ASSERT_TRUE(Shown(s, "Enter the value BEFORE"));
    s.Type(before);
    s.Press("Enter");
    ASSERT_TRUE(Shown(s, "Enter the value AFTER"));
    s.Type(after);
    s.Press("Enter");
}

// V with no rule kept: a signed word (one up from the unsigned byte
// offered), from x to y.
void SearchSignedWord(const TmuxSession& s, std::string_view before, std::string_view after) {
    s.Press("v");
    ASSERT_TRUE(Shown(s, "Choose TYPE of the value."));
    s.Press("Up");
    s.Press("Enter");
    AnswerFromTo(s, before, after);
}
} // namespace

TEST(ValueChanges, FindTheHealthInTwoRealSavesNarrowItAndMakeItAVariable) {
    const std::optional<RealSaves> saves = ReadRealSaves();
    if (!saves) GTEST_SKIP() << "the real saves are not in /work/shared/realsaves: nothing to try them on";
    TmuxSession s;
    s.WriteFile("SAVEGAM0.WL6", saves->After);
    s.WriteFile("SAVEGAM3.WL6", saves->Before);
    s.WriteFile("GAMEDAT.TSL", GameListFor(s));
    s.Start();
    ASSERT_TRUE(Shown(s, "Games Screen Help Window"));
    ASSERT_TRUE(SplitWith(s, "savegam3.wl6"));

    // Among the 380 differing bytes, two signed words were 100 before.
    SearchSignedWord(s, "100", "");
    ASSERT_TRUE(Shown(s, "OFFSET=40 "));
    ASSERT_TRUE(Shown(s, "\u2561 signed word 100 \u2192 any: 2 places \u255E"));
    s.Press("v");
    ASSERT_TRUE(Shown(s, "R)epeat: next place?"));
    s.Press("r");
    ASSERT_TRUE(Shown(s, "OFFSET=50 "));
    s.Press("v");
    s.Press("r");
    ASSERT_TRUE(Shown(s, "No more MATCHES were found..."));
    s.Press("x");
    ASSERT_TRUE(Shown(s, "Tools Help Window"));

    // Narrowed down: the one that went to 25.
    s.Press("v");
    ASSERT_TRUE(Shown(s, "narrow the 2 P)laces"));
    s.Press("p");
    AnswerFromTo(s, "100", "25");
    ASSERT_TRUE(Shown(s, "signed word 100 \u2192 25: 1 place"));
    ASSERT_TRUE(Shown(s, "OFFSET=50 "));

    // M offers the signed word: a name and three Enters make the variable.
    s.Press("m");
    ASSERT_TRUE(Shown(s, "Make A New Variable"));
    s.Type("Health");
    s.Press("Enter");
    ASSERT_TRUE(Shown(s, "Enter the OFFSET"));
    s.Press("Enter");
    ASSERT_TRUE(Shown(s, "Choose TYPE of variable."));
    s.Press("Enter");
    ASSERT_TRUE(Shown(s, "Tools Help Window"));
    const std::string module = s.ReadFile("WOLF.MDL");
    ASSERT_EQ(module.size(), sizeof(VariableRecord));
    VariableRecord health;
    std::memcpy(&health, module.data(), sizeof health);
    EXPECT_EQ(health.Name.Str(), "Health");
    EXPECT_EQ(int32_t(health.Offset), 50);
    EXPECT_EQ(health.Type, -2) << "a signed word";
    s.Press("Escape");
    ASSERT_TRUE(Shown(s, "Health                25 "));

    // Closing the game forgets the places: V asks for a new rule at once.
    s.Press("Escape");
    ASSERT_TRUE(Shown(s, "Games Screen Help Window"));
    ASSERT_TRUE(SplitWith(s, "savegam3.wl6"));
    s.Press("v");
    ASSERT_TRUE(Shown(s, "Choose TYPE of the value."));
    EXPECT_EQ(s.Screen().find("N)ew search"), std::string::npos) << s.Screen();
    s.Press("Escape");
    ASSERT_TRUE(Shown(s, "Tools Help Window"));
    for (const char* screen : {"Module Screen", "Games Screen Help Window"}) {
        s.Press("Escape");
        ASSERT_TRUE(Shown(s, screen));
    }
    s.Press("Escape");
    EXPECT_EQ(s.WaitForExit(), 0);
    EXPECT_EQ(s.ReadFile("SAVEGAM0.WL6"), saves->After) << "searching changes neither file";
    EXPECT_EQ(s.ReadFile("SAVEGAM3.WL6"), saves->Before);
}

// A second file that ends inside the health word: only values wholly inside
// both files are places.
TEST(ValueChanges, AShorterSecondFileEndsThePlaces) {
    const std::optional<RealSaves> saves = ReadRealSaves();
    if (!saves) GTEST_SKIP() << "the real saves are not in /work/shared/realsaves: nothing to try them on";
    TmuxSession s;
    s.WriteFile("SAVEGAM0.WL6", saves->After);
    s.WriteFile("SHORT3.WL6", saves->Before.substr(0, 51));
    s.WriteFile("GAMEDAT.TSL", GameListFor(s));
    s.Start();
    ASSERT_TRUE(Shown(s, "Games Screen Help Window"));
    ASSERT_TRUE(SplitWith(s, "short3.wl6"));
    ASSERT_TRUE(Shown(s, "FILESIZE=51 "));

    SearchSignedWord(s, "100", "");
    ASSERT_TRUE(Shown(s, "OFFSET=40 "));
    ASSERT_TRUE(Shown(s, "signed word 100 \u2192 any: 1 place"));
    s.Press("v");
    s.Press("r");
    ASSERT_TRUE(Shown(s, "No more MATCHES were found..."));
}
