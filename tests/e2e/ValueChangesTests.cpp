// The road of a discovery with V on the demo's two saves: the hit points
// went from 120 to 86 between the older copy and the save. The pair is
// written by the demo maker, so the test needs nothing from outside the
// repository.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/support/RunProgram.h"
#include "e2e/support/OneGameList.h"
#include "e2e/support/TmuxSession.h"
#include "fs/FileSystem.h"
#include "games/GameList.h"
#include "game/VariableTable.h"
#include "support/ScratchDir.h"

namespace {
constexpr int TermWhite = 15, TermBrown = 3;

// The demo's saves: in OLDCROWN.SAV (earlier) the hit points are 120, in
// CROWN.SAV 86, an unsigned word at offset 30. The byte 86 also stands at
// offset 7, in the save's header.
struct DemoSaves {
    std::string Before, After;
};
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
DemoSaves MakeDemoSaves() {
    ScratchDir folder;
    ProgramStart start;
    start.Arguments = {TESSALY_MAKE_DEMO, folder.Path()};
    const ProgramRun run = RunProgram(start);
    EXPECT_EQ(run.Status, 0) << run.Err;
    return {ReadWhole(folder / "OLDCROWN.SAV"), ReadWhole(folder / "CROWN.SAV")};
}

std::string GameListFor(const TmuxSession& s) { return OneGameList(s, "Copper Crown", "CROWN.SAV", "HUNT.MDL"); }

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

// V with no rule kept: the type offered (an unsigned byte), from x to y.
void SearchUnsignedByte(const TmuxSession& s, std::string_view before, std::string_view after) {
    s.Press("v");
    ASSERT_TRUE(Shown(s, "Choose TYPE of the value."));
    s.Press("Enter");
    AnswerFromTo(s, before, after);
}

// V with no rule kept: a signed word (one up from the unsigned byte
// offered) that went down.
void SearchSignedWordThatWentDown(const TmuxSession& s) {
    s.Press("v");
    ASSERT_TRUE(Shown(s, "Choose TYPE of the value."));
    s.Press("Up");
    s.Press("Enter");
    ASSERT_TRUE(Shown(s, "How did the value CHANGE?"));
    s.Press("Down");
    s.Press("Down");
    s.Press("Enter");
}
} // namespace

TEST(ValueChanges, FindTheHitPointsInTheDemoSavesNarrowThemAndMakeAVariable) {
    const DemoSaves saves = MakeDemoSaves();
    TmuxSession s;
    s.WriteFile("CROWN.SAV", saves.After);
    s.WriteFile("OLDCROWN.SAV", saves.Before);
    s.WriteFile("GAMEDAT.TSL", GameListFor(s));
    s.Start();
    ASSERT_TRUE(Shown(s, "Games Screen Help Window"));
    ASSERT_TRUE(SplitWith(s, "oldcrown.sav"));

    // Two bytes read 86 now: one in the header, and the hit points.
    SearchUnsignedByte(s, "", "86");
    ASSERT_TRUE(Shown(s, "OFFSET=7 "));
    ASSERT_TRUE(Shown(s, "\u2561 unsigned byte any \u2192 86: 2 places \u255E"));
    s.Press("v");
    ASSERT_TRUE(Shown(s, "R)epeat: next place?"));
    s.Press("r");
    ASSERT_TRUE(Shown(s, "OFFSET=30 "));
    s.Press("v");
    s.Press("r");
    ASSERT_TRUE(Shown(s, "No more MATCHES were found..."));
    s.Press("x");
    ASSERT_TRUE(Shown(s, "Tools Help Window"));

    // Narrowed down: the one that was 120.
    s.Press("v");
    ASSERT_TRUE(Shown(s, "narrow the 2 P)laces"));
    s.Press("p");
    AnswerFromTo(s, "120", "86");
    ASSERT_TRUE(Shown(s, "unsigned byte 120 \u2192 86: 1 place"));
    ASSERT_TRUE(Shown(s, "OFFSET=30 "));

    // M offers the unsigned byte: a name and three Enters make the variable.
    s.Press("m");
    ASSERT_TRUE(Shown(s, "Make A New Variable"));
    s.Type("Hit points");
    s.Press("Enter");
    ASSERT_TRUE(Shown(s, "Enter the OFFSET"));
    s.Press("Enter");
    ASSERT_TRUE(Shown(s, "Choose TYPE of variable."));
    s.Press("Enter");
    ASSERT_TRUE(Shown(s, "Tools Help Window"));
    const std::string module = s.ReadFile("HUNT.MDL");
    ASSERT_EQ(module.size(), sizeof(VariableRecord));
    VariableRecord hitPoints;
    std::memcpy(&hitPoints, module.data(), sizeof hitPoints);
    EXPECT_EQ(hitPoints.Name.Str(), "Hit points");
    EXPECT_EQ(int32_t(hitPoints.Offset), 30);
    EXPECT_EQ(hitPoints.Type, -1) << "an unsigned byte";
    s.Press("Escape");
    ASSERT_TRUE(Shown(s, "Hit points            86 "));

    // Closing the game forgets the places: V asks for a new rule at once.
    s.Press("Escape");
    ASSERT_TRUE(Shown(s, "Games Screen Help Window"));
    ASSERT_TRUE(SplitWith(s, "oldcrown.sav"));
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
    EXPECT_EQ(s.ReadFile("CROWN.SAV"), saves.After) << "searching changes neither file";
    EXPECT_EQ(s.ReadFile("OLDCROWN.SAV"), saves.Before);
}

// A second file that ends inside a word: only values wholly inside both
// files are places. The signed words at 29, 30, 100 and 101 went down; a
// copy of 31 bytes holds the first of them whole.
TEST(ValueChanges, AShorterSecondFileEndsThePlaces) {
    const DemoSaves saves = MakeDemoSaves();
    TmuxSession s;
    s.WriteFile("CROWN.SAV", saves.After);
    s.WriteFile("SHORT.SAV", saves.Before.substr(0, 31));
    s.WriteFile("GAMEDAT.TSL", GameListFor(s));
    s.Start();
    ASSERT_TRUE(Shown(s, "Games Screen Help Window"));
    ASSERT_TRUE(SplitWith(s, "short.sav"));
    ASSERT_TRUE(Shown(s, "FILESIZE=31 "));

    SearchSignedWordThatWentDown(s);
    ASSERT_TRUE(Shown(s, "OFFSET=29 "));
    ASSERT_TRUE(Shown(s, "signed word went down: 1 place"));
    s.Press("v");
    s.Press("r");
    ASSERT_TRUE(Shown(s, "No more MATCHES were found..."));
}
