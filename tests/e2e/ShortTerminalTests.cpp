// A terminal of 24 rows, as most terminal windows open: every screen is
// drawn with one row left out, and a value is changed as on 25 rows; on a
// terminal smaller still the notice shows, and keys wait for it to grow.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "e2e/support/TmuxSession.h"
#include "support/GameFixtures.h"
#include "support/ModuleRecords.h"
#include "game/ValueCodec.h"

namespace {
constexpr int TermWhite = 15, TermBrown = 3;

const std::string QuestList = RecordBytes(MakeGame("Quest", ".", "SAVE.DAT", "GAME.MDL"));

// Thirty one-byte variables over the first thirty bytes: more than the list shows.
std::vector<VariableRecord> ThirtyBytes() {
    std::vector<VariableRecord> records;
    for (int i = 0; i < 30; ++i) records.push_back(Var("Byte " + std::to_string(i + 1), i, UnsignedByte));
    return records;
}

bool RowShows(const TmuxSession& s, int y, std::string_view text) { return s.Row(y).find(text) != std::string::npos; }

::testing::AssertionResult ShownOnRow(const TmuxSession& s, int y, std::string_view text) {
    if (s.WaitFor([&] { return RowShows(s, y, text); })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << text << "\" on row " << y << ":\n" << s.Screen();
}

void StartQuest(TmuxSession& s) {
    s.WriteFile("GAMEDAT.TSL", QuestList);
    s.WriteFile("SAVE.DAT", std::string(40, '\x05'));
    s.WriteFile("OLD.DAT", std::string(40, '\x06'));
    s.WriteFile("GAME.MDL", RecordBytes(ThirtyBytes()));
    s.Start();
}

// The file list of the split screen's bottom band, on the terminal rows
// from..to: the row of its bar (white on brown from column 43), or 0.
int PickerBarRow(const TmuxSession& s, int from, int to) {
    for (int y = from; y <= to; ++y)
        if (s.CellAt(43, y).Style.Foreground == TermWhite && s.CellAt(43, y).Style.Background == TermBrown) return y;
    return 0;
}
} // namespace

// Games, module, tools and split on 80 x 24, a value changed on the way.
TEST(ShortTerminal, EveryScreenWorksOn24Rows) {
    TmuxSession s(TESSALY_BINARY, 24);
    StartQuest(s);
    // The games screen leaves out the blank row under its title.
    ASSERT_TRUE(ShownOnRow(s, 2, "Num  Game Name"));
    EXPECT_TRUE(RowShows(s, 1, "Tessaly"));
    EXPECT_TRUE(RowShows(s, 23, "<ESC> to exit Tessaly")) << s.Screen();
    EXPECT_EQ(s.CellAt(1, 24).Glyph, U'╚') << s.Screen();

    // The module screen is one row shorter: 22 variables, the key hint whole.
    s.Press("Enter");
    ASSERT_TRUE(ShownOnRow(s, 24, "<ESC> when finished"));
    EXPECT_TRUE(RowShows(s, 23, "Byte 22")) << s.Screen();
    EXPECT_TRUE(RowShows(s, 23, "GAME.LST")) << s.Screen();
    s.Press("NPage");
    s.Press("NPage");
    ASSERT_TRUE(ShownOnRow(s, 23, "Byte 30")) << "PgDn moves by the 22 rows shown";
    EXPECT_TRUE(s.WaitForText("Showing line   30 of   30")) << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Change Value Help Window")) << s.Screen();
    s.Type("77");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Module Screen Help Window")) << s.Screen();
    EXPECT_TRUE(ShownOnRow(s, 23, "Byte 30               77"));
    std::string save(40, '\x05');
    save[29] = 77;
    EXPECT_TRUE(s.WaitFor([&] { return s.ReadFile("SAVE.DAT") == save; })) << "the value written";

    // The tools' view is one row shorter, and the row under it left out.
    s.Press("t");
    ASSERT_TRUE(ShownOnRow(s, 18, "Tools Help Window"));
    EXPECT_TRUE(RowShows(s, 1, "OFFSET=29")) << s.Screen();
    EXPECT_TRUE(RowShows(s, 23, ")plit screen.")) << s.Screen();

    // Split with the older copy, chosen in the bottom band's file list.
    s.Press("s");
    ASSERT_TRUE(ShownOnRow(s, 18, "Split Screen Help Window"));
    ASSERT_TRUE(s.WaitFor([&] { return PickerBarRow(s, 20, 24) != 0; })) << s.Screen();
    for (int moves = 0; moves < 8 && !RowShows(s, PickerBarRow(s, 20, 24), "old.dat"); ++moves) {
        const int before = PickerBarRow(s, 20, 24);
        const std::string text = s.Row(before);
        s.Press("Down");
        s.WaitFor([&] { return PickerBarRow(s, 20, 24) != before || s.Row(before) != text; }, std::chrono::seconds(1));
    }
    ASSERT_TRUE(RowShows(s, PickerBarRow(s, 20, 24), "old.dat")) << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText(")nsplit screen.")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("OLD.DAT")) << s.Screen();
    EXPECT_TRUE(RowShows(s, 18, "Tools Help Window")) << s.Screen();

    s.Press("Escape");
    ASSERT_TRUE(ShownOnRow(s, 24, "<ESC> when finished"));
    s.Press("Escape");
    ASSERT_TRUE(ShownOnRow(s, 2, "Num  Game Name"));
    s.Press("Escape");
    EXPECT_EQ(s.WaitForExit(), 0);
    EXPECT_EQ(s.ReadFile("SAVE.DAT"), save);
}

// Resized between 25 and 24 rows, the module screen lays itself out again;
// smaller still, the notice names the real minimum and an Esc acts on no
// screen unseen.
TEST(ShortTerminal, TheScreensFollowTheTerminalsRows) {
    TmuxSession s;
    StartQuest(s);
    ASSERT_TRUE(s.WaitForText("Games Screen Help Window")) << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(ShownOnRow(s, 25, "<ESC> when finished"));
    s.Resize(80, 24);
    ASSERT_TRUE(ShownOnRow(s, 24, "<ESC> when finished"));
    EXPECT_TRUE(RowShows(s, 23, "Byte 22")) << s.Screen();
    s.Resize(80, 25);
    ASSERT_TRUE(ShownOnRow(s, 25, "<ESC> when finished"));
    EXPECT_TRUE(RowShows(s, 24, "Byte 23")) << s.Screen();

    s.Resize(80, 23);
    ASSERT_TRUE(s.WaitForText("Please enlarge the terminal")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("to at least 80 x 24 (now 80 x 23).")) << s.Screen();
    s.Press("Escape");
    s.Press("Escape");
    s.Resize(80, 24);
    ASSERT_TRUE(ShownOnRow(s, 24, "<ESC> when finished")) << "still on the module screen: " << s.Screen();
    s.Press("Escape");
    ASSERT_TRUE(s.WaitForText("Games Screen Help Window")) << s.Screen();
    s.Press("Escape");
    EXPECT_EQ(s.WaitForExit(), 0);
    EXPECT_EQ(s.Query("#{alternate_on}"), "0");
}

// 25 -> 24 -> 25 rows while a value is typed: each change is followed at
// once, with no notice, and the text typed so far stays in the field.
TEST(ShortTerminal, ResizesWhileAValueIsTypedAreFollowedAtOnce) {
    TmuxSession s;
    StartQuest(s);
    ASSERT_TRUE(s.WaitForText("Games Screen Help Window")) << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(ShownOnRow(s, 25, "<ESC> when finished"));
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Change Value Help Window")) << s.Screen();
    s.Type("12");
    ASSERT_TRUE(ShownOnRow(s, 2, "12"));
    s.Resize(80, 24);
    ASSERT_TRUE(s.WaitFor([&] { return s.CellAt(1, 24).Glyph == U'╚'; })) << "the list's frame on row 24\n"
                                                                           << s.Screen();
    EXPECT_TRUE(RowShows(s, 2, "12")) << s.Screen();
    EXPECT_FALSE(RowShows(s, 12, "Please enlarge")) << s.Screen();
    s.Type("3");
    ASSERT_TRUE(ShownOnRow(s, 2, "123"));
    s.Resize(80, 25);
    ASSERT_TRUE(s.WaitFor([&] { return s.CellAt(1, 25).Glyph == U'╚'; })) << "and on row 25 again\n" << s.Screen();
    EXPECT_TRUE(RowShows(s, 2, "123")) << s.Screen();
    s.Press("Enter");
    std::string save(40, '\x05');
    save[0] = 123;
    EXPECT_TRUE(s.WaitFor([&] { return s.ReadFile("SAVE.DAT") == save; })) << "the value typed across the changes";
    s.Press("Escape");
    ASSERT_TRUE(s.WaitForText("Games Screen Help Window")) << s.Screen();
    s.Press("Escape");
    EXPECT_EQ(s.WaitForExit(), 0);
}
