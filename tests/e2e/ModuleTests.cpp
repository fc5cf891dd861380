// The module screen in a real terminal: a game opened from the games screen,
// values changed, definitions deleted and a listing written the way a user
// does it, and what reaches the files.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "e2e/support/TmuxSession.h"
#include "support/GameFixtures.h"
#include "support/ModuleRecords.h"
#include "game/ValueCodec.h"

namespace {
// The game "Quest" with its saved game file and module in the start-up
// directory. The saved game file is named by a relative directory: the DOS
// name of a scratch directory in /tmp can change while other tests come and go.
const std::string QuestList = RecordBytes(MakeGame("Quest", ".", "SAVE.DAT", "GAME.MDL"));

bool RowShows(const TmuxSession& s, int y, std::string_view text) { return s.Row(y).find(text) != std::string::npos; }

// Starts the program and opens Quest from the games screen.
void OpenQuest(TmuxSession& s, std::string_view save, const std::vector<VariableRecord>& module,
               std::string_view shows = "Module Screen Help Window") {
    s.WriteFile("GAMEDAT.TSL", QuestList);
    s.WriteFile("SAVE.DAT", save);
    if (!module.empty()) s.WriteFile("GAME.MDL", RecordBytes(module));
    s.Start();
    ASSERT_TRUE(s.WaitForText("Games Screen Help Window")) << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText(shows)) << s.Screen();
}

// Esc on the module screen, then on the games screen.
void LeaveProgram(TmuxSession& s) {
    s.Press("Escape");
    ASSERT_TRUE(s.WaitForText("Games Screen Help Window")) << s.Screen();
    s.Press("Escape");
    ASSERT_EQ(s.WaitForExit(), 0);
    EXPECT_EQ(s.ReadFile("GAMEDAT.TSL"), QuestList);
}
} // namespace

TEST(Module, AChangedValueReachesTheSavedGameFile) {
    TmuxSession s;
    const std::string save = Bytes({0xDC, 0x05, 0, 0, 7, 0, 'C', 'o', 'n', 'a', 'n', 0, 'x', 'y'});
    OpenQuest(s, save, {Var("Gold", 0, SignedLong), Var("Hp", 4, SignedWord), Var("Hero", 6, 8)});
    ASSERT_TRUE(s.WaitFor([&] { return RowShows(s, 2, "Gold                  1500"); })) << s.Screen();
    EXPECT_TRUE(RowShows(s, 3, "Hp                    7")) << s.Screen();
    EXPECT_TRUE(RowShows(s, 4, "Hero                  Conan")) << s.Screen();

    s.Press("Down");
    ASSERT_TRUE(s.WaitForText("OFFSET : 4")) << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Change Value Help Window")) << s.Screen();
    s.Type("-2");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Module Screen Help Window")) << s.Screen();
    EXPECT_TRUE(RowShows(s, 3, "Hp                    -2")) << s.Screen();
    std::string expected = save;
    expected.replace(4, 2, Bytes({0xFE, 0xFF}));
    EXPECT_EQ(s.ReadFile("SAVE.DAT"), expected) << "written at once, before the screen is left";

    // A shorter text writes one 0 after it and leaves the rest of the field.
    s.Press("Down");
    ASSERT_TRUE(s.WaitForText("OFFSET : 6")) << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Change Value Help Window")) << s.Screen();
    s.Type("Bo");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor([&] { return RowShows(s, 4, "Hero                  Bo "); })) << s.Screen();
    expected.replace(6, 3, Bytes({'B', 'o', 0}));
    EXPECT_EQ(s.ReadFile("SAVE.DAT"), expected);
    LeaveProgram(s);
    EXPECT_EQ(s.ReadFile("SAVE.DAT"), expected);
}

TEST(Module, RefusedValuesLeaveTheFileAsItWas) {
    TmuxSession s;
    const std::string save = Bytes({1, 2, 3, 4, 5});
    OpenQuest(s, save, {Var("Gold", 0, SignedLong), Var("Beyond", 4, SignedWord)});
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Change Value Help Window")) << s.Screen();
    s.Type("2147483647");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("VALUE OUT OF RANGE.")) << s.Screen();
    s.Press("Escape"); // closes the box only
    ASSERT_TRUE(s.WaitForText("Module Screen Help Window")) << s.Screen();

    s.Press("Down");
    ASSERT_TRUE(s.WaitForText("OFFSET : 4")) << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("the end of the SAVEFILE.")) << s.Screen();
    s.Press("x");
    ASSERT_TRUE(s.WaitForText("Module Screen Help Window")) << s.Screen();
    EXPECT_EQ(s.ReadFile("SAVE.DAT"), save);
    LeaveProgram(s);
    EXPECT_EQ(s.ReadFile("SAVE.DAT"), save);
    EXPECT_EQ(s.ReadFile("GAME.MDL"), RecordBytes({Var("Gold", 0, SignedLong), Var("Beyond", 4, SignedWord)}));
}

TEST(Module, ListingOnceThenDeleteTheOnlyVariable) {
    TmuxSession s;
    OpenQuest(s, std::string(200, 'x'), {Var("Gold", 120, SignedLong)});
    s.Press("M-p");
    ASSERT_TRUE(s.WaitFor([&] { return s.HasFile("GAME.LST"); })) << s.Screen();
    ASSERT_TRUE(s.WaitForText("Listing written: GAME.LST")) << s.Screen();
    const std::string listing = s.ReadFile("GAME.LST");
    EXPECT_NE(listing.find("\r\n   1  Gold                        120  4 bytes     +/- 2,147,483,648\r\n"),
              std::string::npos)
        << listing;
    s.Press("M-p");
    ASSERT_TRUE(s.WaitForText("already exists!")) << s.Screen();
    s.Press("x");
    ASSERT_TRUE(s.WaitForText("Module Screen Help Window")) << s.Screen();
    EXPECT_EQ(s.ReadFile("GAME.LST"), listing);

    s.Press("DC");
    ASSERT_TRUE(s.WaitForText("this VARIABLE from the list?")) << s.Screen();
    s.Press("y");
    ASSERT_TRUE(s.WaitForText("No variables have")) << s.Screen();
    EXPECT_FALSE(s.HasFile("GAME.MDL"));
    LeaveProgram(s);
    EXPECT_FALSE(s.HasFile("GAME.MDL"));
}

TEST(Module, ADamagedModuleIsNotOpened) {
    TmuxSession s;
    const std::string damaged = RecordBytes({Var("Gold", 0, SignedLong)}) + "cut off";
    s.WriteFile("GAME.MDL", damaged);
    OpenQuest(s, "abcd", {}, "it ends in part of a variable.");
    s.Press("Escape");
    ASSERT_TRUE(s.WaitForText("Games Screen Help Window")) << s.Screen();
    s.Press("Escape");
    ASSERT_EQ(s.WaitForExit(), 0);
    EXPECT_EQ(s.ReadFile("GAME.MDL"), damaged);
    EXPECT_EQ(s.ReadFile("SAVE.DAT"), "abcd");
}
