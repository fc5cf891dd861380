// The demo game as a new user meets it: `make run` makes the working folder
// and the demo once, and the demo opens, changes, splits and compares.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/support/RunProgram.h"
#include "e2e/support/TmuxSession.h"
#include "support/ScratchDir.h"

namespace {
const std::vector<std::string> DemoFiles = {"CROWN.MDL", "CROWN.SAV", "GAMEDAT.TSL",
                                            "OLDCROWN.SAV"};

ProgramRun MakeDemo(const std::string& folder) {
    ProgramStart start;
    start.Arguments = {TESSALY_MAKE_DEMO, folder};
    return RunProgram(start);
}

::testing::AssertionResult Shown(const TmuxSession& s, std::string_view text) {
    if (s.WaitForText(text)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << text << "\" on the screen:\n" << s.Screen();
}

// The tools screen's header row names the cursor's offset.
::testing::AssertionResult CursorAt(const TmuxSession& s, int offset) {
    return Shown(s, "OFFSET=" + std::to_string(offset) + " ");
}

// scripts/run-tessaly as `make run` starts it, with its data folder in the
// session's directory.
void StartRunScript(TmuxSession& s) {
    s.Start({"XDG_DATA_HOME=" + s.Directory() + "/data"},
            {TESSALY_SOURCE_DIR "/scripts/run-tessaly", TESSALY_BUILD_DIR});
}
} // namespace

TEST(Demo, TheDemoMakerNeverReplacesAFile) {
    ScratchDir folder;
    folder.MakeFile("CROWN.SAV", "the user's own");
    ProgramRun run = MakeDemo(folder.Path());
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("CROWN.SAV exists; nothing was written"), std::string::npos) << run.Err;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"CROWN.SAV"});
    EXPECT_EQ(MakeDemo(folder / "MISSING").Status, 1);
}

// The road a newcomer takes: open the game, change a value, split with the
// older copy the picker offers, and step through the differences.
TEST(Demo, TheDemoOpensChangesSplitsAndCompares) {
    TmuxSession s;
    ASSERT_EQ(MakeDemo(s.Directory()).Status, 0);
    ASSERT_EQ(s.Files(), DemoFiles);
    const std::string oldCopy = s.ReadFile("OLDCROWN.SAV");
    s.Start();
    ASSERT_TRUE(Shown(s, "Copper Crown (demo)"));
    s.Press("Enter");
    for (const char* value : {"Aldric", "-250", "15230", "48211", "Tamsin", "112"})
        ASSERT_TRUE(Shown(s, value));
    for (int i = 0; i < 5; ++i)
        s.Press("Down"); // to Gold
    s.Press("Enter");
    s.Type("16000");
    s.Press("Enter");
    ASSERT_TRUE(Shown(s, "16000"));
    // Written after the backup, which takes its moment.
    EXPECT_TRUE(s.WaitFor([&] { return s.ReadFile("CROWN.SAV").substr(34, 4) == std::string("\x80\x3E\0\0", 4); }))
        << s.Screen();

    s.Press("t");
    ASSERT_TRUE(Shown(s, "Tools Help Window"));
    s.Press("s");
    ASSERT_TRUE(Shown(s, "Split Screen Help Window"));
    s.Press("Enter"); // the file offered: the older copy
    ASSERT_TRUE(Shown(s, "OLDCROWN.SAV"));
    // From the gold, where the module screen's bar left the cursor, to the
    // gold's other byte, the experience, the flags, the day, and the byte
    // no variable names.
    ASSERT_TRUE(CursorAt(s, 34));
    for (int offset : {35, 38, 39, 72, 73, 101}) {
        s.Press("c");
        ASSERT_TRUE(CursorAt(s, offset));
    }
    for (int i = 0; i < 3; ++i)
        s.Press("Escape");
    ASSERT_EQ(s.WaitForExit(), 0) << s.Screen();
    EXPECT_EQ(s.ReadFile("OLDCROWN.SAV"), oldCopy) << "the second file is only read";
}

TEST(Demo, MakeRunMakesTheFolderAndTheDemoOnlyTheFirstTime) {
    TmuxSession s("/bin/sh");
    StartRunScript(s);
    ASSERT_TRUE(Shown(s, "Copper Crown (demo)"));
    s.Press("Escape");
    ASSERT_EQ(s.WaitForExit(), 0);
    for (const std::string& name : DemoFiles)
        EXPECT_TRUE(s.HasFile("data/tessaly/" + name)) << name;

    // A folder that is there already is the user's: no demo goes into it.
    TmuxSession again("/bin/sh");
    again.WriteFile("data/tessaly/NOTES.TXT", "mine");
    StartRunScript(again);
    ASSERT_TRUE(Shown(again, "Games Screen Help Window"));
    EXPECT_EQ(again.Screen().find("Copper Crown"), std::string::npos);
    again.Press("Escape");
    ASSERT_EQ(again.WaitForExit(), 0);
    EXPECT_FALSE(again.HasFile("data/tessaly/GAMEDAT.TSL"));
    EXPECT_EQ(again.ReadFile("data/tessaly/NOTES.TXT"), "mine");
}
