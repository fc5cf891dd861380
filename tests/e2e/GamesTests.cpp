// The games screen in a real terminal: adding a game through the dialog and
// the file picker, and what reaches GAMEDAT.TSL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/support/TmuxSession.h"
#include "fs/DosNames.h"
#include "fs/FileSystem.h"
#include "support/GameFixtures.h"

namespace {
// The picker's list in 1-based screen columns and rows: its name column, its first row and how
// many rows it shows. The path row lies two rows above PickerY.
constexpr int PickerX = 42, PickerY = 12, PickerRows = 13;
// The foreground colour index that marks the picker's selected row.
constexpr int BrightWhite = 15;

// The records are laid end to end in the order given, which is how GAMEDAT.TSL is compared. An
// empty vector gives an empty string.
std::string Bytes(const std::vector<GameRecord>& games) {
    std::string s;
    for (const auto& g : games)
        s += RecordBytes(g);
    return s;
}

// The DOS path of the session's directory, as the program shows it.
std::string DosDirectory(const TmuxSession& s) {
    std::string dos;
    // EXPECT and not ASSERT, since an ASSERT cannot sit in a function that returns a value. On
    // failure the test goes on with whatever dos holds, and later comparisons fail.
    EXPECT_EQ(HostToDosPath(s.Directory(), dos), DosOk);
    return dos;
}

// The name on the picker's selected (white) row; empty when none is white.
std::string SelectedPickerName(const TmuxSession& s) {
    // One snapshot of the screen, so the colour and the name are read from the same frame.
    auto cells = s.Cells();
    for (int y = PickerY; y < PickerY + PickerRows; ++y) {
        // Screen coordinates are 1-based and the cell vectors 0-based, hence the minus one. at()
        // throws if the screen is smaller than the picker.
        const auto& row = cells.at(static_cast<size_t>(y - 1));
        // Only the colour of the first cell of the name column decides whether a row is the
        // selected one.
        if (row.at(PickerX - 1).Style.Foreground != BrightWhite) continue;
        std::string name;
        // Twelve cells fit an 8.3 name with its dot. The name stops at the first space, so "SAVES"
        // padded with spaces reads back as "SAVES".
        for (int x = PickerX; x < PickerX + 12; ++x)
            name.push_back(static_cast<char>(row.at(x - 1).Glyph));
        return name.substr(0, name.find(' '));
    }
    return "";
}

// Moves the picker's bar down to the entry of that name and presses Enter.
bool EnterPickerEntry(const TmuxSession& s, const std::string& name) {
    // Waiting for some row to turn white makes sure the picker has drawn before the first
    // comparison.
    if (!s.WaitFor([&] { return !SelectedPickerName(s).empty(); })) return false;
    // Each pass checks the bar, then presses Down. It stops on a match, or when the bar stops
    // moving because the name is not in the list.
    for (;;) {
        std::string selected = SelectedPickerName(s);
        if (selected == name) {
            s.Press("Enter");
            return true;
        }
        s.Press("Down");
        // At the end of the list the bar stays where it is.
        if (!s.WaitFor([&] { return SelectedPickerName(s) != selected; }, 2s)) return false;
    }
}

} // namespace

TEST(Games, AddAGameThroughTheDialogAndThePicker) {
    TmuxSession s;
    s.WriteFile("SAVES/SAVE1.DAT", "hello");
    s.Start();
    ASSERT_TRUE(s.WaitForText("Games Screen Help Window")) << s.Screen();
    EXPECT_FALSE(s.HasFile("GAMEDAT.TSL"));
    s.Press("a");
    ASSERT_TRUE(s.WaitForText("Add/Edit Game Data")) << s.Screen();
    s.Type("My Quest");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("*NEW FILE*")) << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("GAME001.MDL")) << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Choose a SAVED GAME FILE")) << s.Screen();
    const std::string start = DosDirectory(s) + "\\";
    // Only the first 37 characters of the start-up path are sought, so a long path cut short on
    // the path row still matches.
    ASSERT_TRUE(s.WaitFor([&] { return s.Row(PickerY - 2).find(start.substr(0, 37)) != std::string::npos; }))
        << "the picker starts in the start-up directory\n"
        << s.Screen();
    // The record keeps the DOS path of the folder the save was picked from, with no trailing
    // backslash.
    std::string saves = DosDirectory(s) + "\\SAVES";
    ASSERT_TRUE(EnterPickerEntry(s, "SAVES")) << s.Screen();
    ASSERT_TRUE(s.WaitFor([&] { return s.Row(PickerY - 2).find("SAVES\\") != std::string::npos; })) << s.Screen();
    // The picker lists files in lower case, while the record written stores SAVE1.DAT in upper
    // case.
    ASSERT_TRUE(EnterPickerEntry(s, "save1.dat")) << s.Screen();
    ASSERT_TRUE(s.WaitForText("Games Screen Help Window")) << s.Screen();
    // Row 4 is the first row of the games list, where a game shows as its number, an arrow and its
    // name.
    EXPECT_NE(s.Row(4).find("1 \u2192My Quest"), std::string::npos) << s.Screen();
    GameRecord added = MakeGame("My Quest", saves, "SAVE1.DAT", "GAME001.MDL");
    EXPECT_EQ(s.ReadFile("GAMEDAT.TSL"), RecordBytes(added)) << "an Add writes the list at once";
    s.Press("Escape");
    ASSERT_EQ(s.WaitForExit(), 0);
    EXPECT_EQ(s.ReadFile("GAMEDAT.TSL"), RecordBytes(added));
}

// A save kept in a folder with a long name: the folder shows under its
// alias, and the picker's name row shows the folder's own name. A typed
// letter takes the bar to it.
TEST(Games, ThePickerShowsTheFullNameBehindAnAlias) {
    TmuxSession s;
    s.WriteFile("My Saved Games/SAVE1.DAT", "hello");
    s.Start();
    ASSERT_TRUE(s.WaitForText("Games Screen Help Window")) << s.Screen();
    // "a" and three Enters take the dialog's offered values: the name "Game name", then the model
    // file, then the picker.
    for (const char* key : {"a", "Enter", "Enter", "Enter"}) s.Press(key);
    ASSERT_TRUE(s.WaitForText("Choose a SAVED GAME FILE")) << s.Screen();
    // The bar starts on "..", so the long-named folder has to be reached by a key.
    ASSERT_TRUE(s.WaitFor([&] { return SelectedPickerName(s) == ".."; })) << s.Screen();
    s.Press("m");
    const std::string alias = AliasAtLevel("My Saved Games", 1);
    // Typing "m" moves the bar to the folder, which the picker names by its level-1 alias.
    ASSERT_TRUE(s.WaitFor([&] { return SelectedPickerName(s) == alias; })) << s.Screen();
    EXPECT_TRUE(s.WaitFor([&] { return s.Row(6).find("Full name: My Saved Games") != std::string::npos; }))
        << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor([&] { return s.Row(PickerY - 2).find(alias + "\\") != std::string::npos; }))
        << s.Screen();
    ASSERT_TRUE(EnterPickerEntry(s, "save1.dat")) << s.Screen();
    ASSERT_TRUE(s.WaitForText("Games Screen Help Window")) << s.Screen();
    // The record stores the alias in the directory path, not the folder's long name.
    GameRecord added = MakeGame("Game name", DosDirectory(s) + "\\" + alias, "SAVE1.DAT", "GAME001.MDL");
    EXPECT_EQ(s.ReadFile("GAMEDAT.TSL"), RecordBytes(added));
    s.Press("Escape");
    ASSERT_EQ(s.WaitForExit(), 0);
}

TEST(Games, DeleteAndReorderReachTheFileOnLeaving) {
    TmuxSession s;
    GameRecord a = MakeGame("Game A", "C:", "A.DAT", "GAME001.MDL");
    GameRecord b = MakeGame("Game B", "C:", "B.DAT", "GAME002.MDL");
    GameRecord c = MakeGame("Game C", "C:", "C.DAT", "GAME003.MDL");
    s.WriteFile("GAMEDAT.TSL", Bytes({a, b, c}));
    s.Start();
    ASSERT_TRUE(s.WaitForText("Game C")) << s.Screen();
    s.Press("Down");
    // Down selects Game B, so DC offers to delete that one.
    s.Press("DC");
    ASSERT_TRUE(s.WaitForText("Delete Game From List")) << s.Screen();
    s.Press("y");
    ASSERT_TRUE(s.WaitFor([&] { return s.Row(5).find("2 \u2192Game C") != std::string::npos; }))
        << s.Screen();
    // After the delete Game C is number 2, and C-PPage moves it to the top.
    s.Press("C-PPage");
    ASSERT_TRUE(s.WaitFor([&] { return s.Row(4).find("1 \u2192Game C") != std::string::npos; }))
        << s.Screen();
    EXPECT_EQ(s.ReadFile("GAMEDAT.TSL"), Bytes({a, b, c}))
        << "deletes and moves change only memory";
    s.Press("Escape");
    ASSERT_EQ(s.WaitForExit(), 0);
    // On leaving, the list in memory is written: C, then A.
    EXPECT_EQ(s.ReadFile("GAMEDAT.TSL"), Bytes({c, a}));
}

TEST(Games, MissingSavedGameFileShowsTheBox) {
    TmuxSession s;
    // C:\NOWHERE does not exist, so opening Quest cannot find the saved game file.
    std::string list = RecordBytes(MakeGame("Quest", "C:\\NOWHERE", "SAVE1.DAT", "GAME001.MDL"));
    s.WriteFile("GAMEDAT.TSL", list);
    s.Start();
    ASSERT_TRUE(s.WaitForText("Quest")) << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("was not found!")) << s.Screen();
    EXPECT_NE(s.Screen().find("Hit any key to continue."), std::string::npos);
    s.Press("Escape"); // closes the box only: the help comes back
    ASSERT_TRUE(s.WaitForText("Games Screen Help Window")) << s.Screen();
    s.Press("Escape");
    ASSERT_EQ(s.WaitForExit(), 0);
    // The failed open leaves the list file as it was.
    EXPECT_EQ(s.ReadFile("GAMEDAT.TSL"), list);
}
