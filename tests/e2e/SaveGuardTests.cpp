// Never losing a save, in a real terminal: the backup made before the first
// change, found through the Split picker and compared with the changed file;
// Alt-Backspace taking a change back; a saved game file that the game
// rewrites or replaces while the module screen shows it; and one that may
// only be viewed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/support/TmuxSession.h"
#include "support/GameFixtures.h"
#include "support/ModuleRecords.h"
#include "game/ValueCodec.h"

namespace {
constexpr int TermWhite = 15;

// Quest: its saved game file and module in the start-up directory.
const std::string QuestList = RecordBytes(MakeGame("Quest", ".", "SAVE.DAT", "GAME.MDL"));

std::string QuestSave() {
    std::string save(64, '\0');
    for (size_t i = 16; i < save.size(); ++i) save[i] = static_cast<char>(i);
    save[4] = 7; // Hp
    return save;
}

bool RowShows(const TmuxSession& s, int y, std::string_view text) { return s.Row(y).find(text) != std::string::npos; }

void OpenQuest(TmuxSession& s, const std::vector<std::string>& arguments = {}) {
    s.WriteFile("GAMEDAT.TSL", QuestList);
    s.WriteFile("SAVE.DAT", QuestSave());
    s.WriteFile("GAME.MDL", RecordBytes({Var("Hp", 4, SignedWord), Var("Gold", 8, SignedLong)}));
    s.Start({}, arguments);
    ASSERT_TRUE(s.WaitForText("Games Screen Help Window")) << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Module Screen Help Window")) << s.Screen();
}

// Types a new value for the highlighted variable.
void ChangeValue(TmuxSession& s, std::string_view value) {
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Change Value Help Window")) << s.Screen();
    s.Type(value);
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("Module Screen Help Window")) << s.Screen();
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Moves the picker's bar (white, at column 43) down to the entry and takes it.
bool TakeInPicker(const TmuxSession& s, std::string_view entry) {
    auto barOn = [&] {
        for (int y = 21; y <= 25; ++y)
            if (Lower(s.Row(y)).find(entry) != std::string::npos) return s.CellAt(43, y).Style.Foreground == TermWhite;
        return false;
    };
    for (int tries = 0; tries < 30; ++tries) {
        if (s.WaitFor(barOn, 400ms)) {
            s.Press("Enter");
            return true;
        }
        s.Press("Down");
    }
    return false;
}

void Leave(TmuxSession& s) {
    s.Press("Escape");
    ASSERT_TRUE(s.WaitForText("Games Screen Help Window")) << s.Screen();
    s.Press("Escape");
    EXPECT_EQ(s.WaitForExit(), 0);
}
} // namespace

TEST(SaveGuard, TheBackupOfAChangedSaveIsFoundThroughSplitAndDiffersExactlyWhereTheChangesStand) {
    TmuxSession s;
    OpenQuest(s);
    s.Press("Down");
    ASSERT_TRUE(s.WaitForText("OFFSET : 8")) << s.Screen();
    ChangeValue(s, "1500"); // Gold: DC 05 00 00
    s.Press("Up");
    ASSERT_TRUE(s.WaitForText("OFFSET : 4")) << s.Screen();
    ChangeValue(s, "-2"); // Hp
    std::string changed = QuestSave();
    changed.replace(4, 2, Bytes({0xFE, 0xFF}));
    changed.replace(8, 2, Bytes({0xDC, 0x05}));
    ASSERT_TRUE(s.WaitFor([&] { return s.ReadFile("SAVE.DAT") == changed; })) << s.Screen();
    EXPECT_EQ(s.ReadFile("BACKUPS/SAVE/00000001.DAT"), QuestSave()) << "the file before the first change";

    // Alt-Backspace takes the Hp back, Y makes it again, Alt-Backspace again.
    s.Press("M-BSpace");
    ASSERT_TRUE(s.WaitFor([&] { return RowShows(s, 2, "Hp                    7"); })) << s.Screen();
    EXPECT_TRUE(s.WaitForText("Change undone at")) << s.Screen();
    s.Press("y");
    ASSERT_TRUE(s.WaitFor([&] { return RowShows(s, 2, "Hp                    -2"); })) << s.Screen();
    s.Press("M-BSpace");
    ASSERT_TRUE(s.WaitFor([&] { return RowShows(s, 2, "Hp                    7"); })) << s.Screen();
    EXPECT_TRUE(RowShows(s, 3, "Gold                  1500")) << s.Screen();
    changed.replace(4, 2, Bytes({7, 0}));
    ASSERT_TRUE(s.WaitFor([&] { return s.ReadFile("SAVE.DAT") == changed; })) << s.Screen();

    s.Press("t");
    ASSERT_TRUE(s.WaitForText("Tools Help Window")) << s.Screen();
    s.Press("Home");
    s.Press("s");
    ASSERT_TRUE(s.WaitForText("Split Screen Help Window")) << s.Screen();
    ASSERT_TRUE(TakeInPicker(s, "backups")) << s.Screen();
    ASSERT_TRUE(TakeInPicker(s, "save ")) << s.Screen();
    ASSERT_TRUE(TakeInPicker(s, "00000001.dat")) << s.Screen();
    ASSERT_TRUE(s.WaitForText("U)nsplit screen.")) << s.Screen();
    EXPECT_TRUE(s.Row(10).ends_with("\\BACKUPS\\SAVE\\00000001.DAT")) << s.Screen();
    for (int offset : {8, 9}) {
        s.Press("c");
        ASSERT_TRUE(s.WaitForText("OFFSET=" + std::to_string(offset) + " ")) << s.Screen();
    }
    s.Press("c");
    ASSERT_TRUE(s.WaitForText("No more DIFFERENCES were found...")) << s.Screen();
    s.Press("x");
    ASSERT_TRUE(s.WaitForText("C)ompare files.")) << s.Screen();
    s.Press("Escape");
    ASSERT_TRUE(s.WaitForText("Module Screen Help Window")) << s.Screen();
    Leave(s);
    EXPECT_EQ(s.ReadFile("SAVE.DAT"), changed);
    EXPECT_EQ(s.ReadFile("BACKUPS/SAVE/00000001.DAT"), QuestSave());
    EXPECT_EQ(s.ReadFile("BACKUPS/SAVE/ORIGIN.TXT"), ".\\SAVE.DAT\r\n" + s.Directory() + "/SAVE.DAT\r\n")
        << "the DOS path, then the host path to look for";
}

// The game saves while the module screen is open, first in place, then by a
// new copy renamed over the file: the new values appear without a key, and
// a change made afterwards goes into the new file.
TEST(SaveGuard, ValuesTheGameWritesAppearWithoutAKeyAndAChangeGoesIntoTheNewFile) {
    TmuxSession s;
    OpenQuest(s, {"--no-backup"});
    ASSERT_TRUE(s.WaitFor([&] { return RowShows(s, 2, "Hp                    7"); })) << s.Screen();
    std::string rewritten = QuestSave();
    rewritten[4] = 42;
    s.WriteFile("SAVE.DAT", rewritten);
    ASSERT_TRUE(s.WaitFor([&] { return RowShows(s, 2, "Hp                    42"); })) << s.Screen();
    EXPECT_TRUE(s.WaitForText("The SAVED GAME FILE changed")) << s.Screen();

    std::string replaced = rewritten + std::string(16, 'z');
    replaced[4] = 43;
    s.WriteFile("NEW.TMP", replaced);
    std::filesystem::rename(std::filesystem::path(s.Directory()) / "NEW.TMP",
                            std::filesystem::path(s.Directory()) / "SAVE.DAT");
    ASSERT_TRUE(s.WaitFor([&] { return RowShows(s, 2, "Hp                    43"); })) << s.Screen();
    ChangeValue(s, "5");
    replaced[4] = 5;
    EXPECT_TRUE(s.WaitFor([&] { return s.ReadFile("SAVE.DAT") == replaced; })) << s.Screen();
    Leave(s);
    EXPECT_FALSE(s.HasFile("BACKUPS")) << "--no-backup";
}

// A saved game file of mode 0444 opens for viewing; a change is refused with
// a message and the program goes on.
TEST(SaveGuard, AReadOnlySaveIsShownAndNeverChanged) {
    TmuxSession s;
    s.WriteFile("SAVE.DAT", QuestSave());
    std::filesystem::permissions(std::filesystem::path(s.Directory()) / "SAVE.DAT",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
    s.WriteFile("GAMEDAT.TSL", QuestList);
    s.WriteFile("GAME.MDL", RecordBytes({Var("Hp", 4, SignedWord), Var("Gold", 8, SignedLong)}));
    s.Start();
    ASSERT_TRUE(s.WaitForText("Games Screen Help Window")) << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("read-only: its values are")) << s.Screen();
    EXPECT_TRUE(RowShows(s, 2, "Hp                    7")) << s.Screen();
    s.Press("Enter");
    ASSERT_TRUE(s.WaitForText("viewed, not changed.")) << s.Screen();
    s.Press("x");
    ASSERT_TRUE(s.WaitForText("Module Screen Help Window")) << s.Screen();
    s.Press("z");
    ASSERT_TRUE(s.WaitForText("viewed, not changed.")) << s.Screen();
    s.Press("x");
    ASSERT_TRUE(s.WaitForText("Module Screen Help Window")) << s.Screen();
    Leave(s);
    EXPECT_EQ(s.ReadFile("SAVE.DAT"), QuestSave());
    EXPECT_FALSE(s.HasFile("BACKUPS"));
}
