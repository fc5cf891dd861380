// The Add/Edit game dialog and its module file chooser, on the headless
// console.
#include "fs/FileSystem.h"
#include "games/EditGameDialog.h"
#include "support/GameFixtures.h"
#include "picker/Picker.h"
#include "support/ScratchHome.h"
#include "support/ScreenTest.h"
#include "backend/HeadlessConsole.h"
#include "ui/ScreenKit.h"

// Each test queues keys and then calls Choose, which returns whether ChooseModuleFile ended on
// them; when it ends, its result is stored in outcome for the checks that follow.
class ChooseModuleFileTest : public ScreenTest {
  protected:
    ScratchHome dir;
    GameRecord game;
    // Stays Refused until a run of the chooser ends and assigns it, so a run that never ended
    // leaves this value in place.
    Outcome outcome = Outcome::Refused;
    void SetUp() override {
        ScreenTest::SetUp();
        // GAME001.MDL is the name that Enter on an empty field keeps, and the name every refused
        // entry leaves unchanged.
        game = MakeGame("Quest", "C:", "", "GAME001.MDL");
    }
    // Runs the chooser on the queued keys; true when it ended.
    bool Choose() {
        return RunScreen([&] { outcome = ChooseModuleFile(game); });
    }
};

// The accepted names are upper-cased and their extension replaced by .MDL, so "quest.dat" becomes
// QUEST.MDL and "A." becomes A.MDL. A refused name leaves the chooser running (Choose false),
// leaves the module name as it was, and shows the error line.
TEST_F(ChooseModuleFileTest, NewNameEntry) {
    struct Case {
        const char* typed; // then Enter
        const char* module;
        bool ended, refused;
    };
    const Case cases[] = {
        {"savegame", "SAVEGAME.MDL", true, false},
        {"quest.dat", "QUEST.MDL", true, false},
        {"", "GAME001.MDL", true, false}, // Enter at once keeps the offered name
        {"A.", "A.MDL", true, false},
        {"toolongname", "GAME001.MDL", false, true},
        {".mdl", "GAME001.MDL", false, true},
        {"my game", "GAME001.MDL", false, true},
        {"..\\x", "GAME001.MDL", false, true},
    };
    for (const auto& c : cases) {
        // Called again by hand so that each case starts from a fresh screen, game and outcome.
        SetUp();
        PushKey(KeyEnter); // on " *NEW FILE* "
        PushText(c.typed);
        PushKey(KeyEnter);
        EXPECT_EQ(Choose(), c.ended) << c.typed;
        EXPECT_EQ(game.ModuleFileName.Str(), c.module) << c.typed;
        // The error is read as 32 characters from column 43 of row 10. For a refused name the list
        // is drawn again below it, starting on row 12.
        EXPECT_EQ(TextAt(43, 10, 32) == "ERROR! BAD FILE NAME. TRY AGAIN.", c.refused) << c.typed;
        if (c.refused) {
            EXPECT_EQ(AttrAt(43, 10), Attr(White + Blinking, Brown));
            EXPECT_EQ(TextAt(55, 12, 12), " *NEW FILE* ") << "the list is back";
        }
    }
}

// After the refusal the chooser is back on its list, so a second Enter opens the field again and
// "ok" is stored as OK.MDL.
TEST_F(ChooseModuleFileTest, AnotherTryAfterARefusedName) {
    PushKey(KeyEnter);
    PushText("toolongname");
    PushKey(KeyEnter);
    PushKey(KeyEnter);
    PushText("ok");
    PushKey(KeyEnter);
    EXPECT_TRUE(Choose());
    EXPECT_EQ(game.ModuleFileName.Str(), "OK.MDL");
    EXPECT_EQ(outcome, Outcome::Done);
}

// inField false sends Esc on the list; true sends it after Enter has opened the new-name field.
// Both end with Cancelled.
TEST_F(ChooseModuleFileTest, EscLeavesTheChooser) {
    for (bool inField : {false, true}) {
        SetUp();
        if (inField) PushKey(KeyEnter);
        PushKey(KeyEsc);
        EXPECT_TRUE(Choose()) << inField;
        EXPECT_EQ(outcome, Outcome::Cancelled) << inField;
    }
}

// Only regular files ending in .MDL are listed, in lower case and sorted, after " *NEW FILE* ".
// NOTES.TXT and the directory DIR.MDL are left out, which is why row 16 is blank.
TEST_F(ChooseModuleFileTest, ListsModuleFilesWithTheGamesOwnHighlighted) {
    for (const char* name : {"QUEST.MDL", "ALPHA.MDL", "GAME002.MDL", "NOTES.TXT"})
        dir.MakeFile(name);
    dir.MakeDir("DIR.MDL");
    game.ModuleFileName.Set("QUEST.MDL");
    // No keys are queued, so the chooser does not end and its screen stays drawn for the checks.
    EXPECT_FALSE(Choose());
    EXPECT_EQ(TextAt(45, 7, 30), "Choose an existing MODULE file");
    EXPECT_EQ(TextAt(46, 8, 28), "or create a new MODULE file.");
    EXPECT_EQ(TextAt(49, 9, 21), "\x18\x19 PgUp PgDn HOME END");
    const char* rows[] = {" *NEW FILE* ", "alpha.mdl   ", "game002.mdl ", "quest.mdl   ",
                          "            "};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(TextAt(55, 12 + r, 12), rows[r]) << r;
    // quest.mdl, the game's own module, is drawn White on Brown; the other rows are Yellow on
    // Brown.
    EXPECT_EQ(AttrAt(55, 15), Attr(White, Brown));
    EXPECT_EQ(AttrAt(55, 12), Attr(Yellow, Brown));
    EXPECT_EQ(AttrAt(54, 24), Attr(Yellow, Brown)) << "the list box is 14 by 13";
    EXPECT_EQ(AttrAt(67, 24), Attr(Yellow, Brown));

    // One Up from the highlighted quest.mdl reaches game002.mdl, and Enter stores that name
    // upper-cased.
    PushScan(ScanUp);
    PushKey(KeyEnter);
    EXPECT_TRUE(Choose());
    EXPECT_EQ(game.ModuleFileName.Str(), "GAME002.MDL");
}

// No listed file is GAME001.MDL, so the highlight falls on " *NEW FILE* " and blinks.
TEST_F(ChooseModuleFileTest, NewFileBlinksWhenNoModuleIsTheGames) {
    dir.MakeFile("ALPHA.MDL");
    EXPECT_FALSE(Choose());
    EXPECT_EQ(AttrAt(55, 12), Attr(White + Blinking, Brown));
}

// Counting " *NEW FILE* " as 0, M120 is entry 20. The 13-row view (rows 12 to 24) puts it on row
// 18, its seventh row, so the view runs from m114 to m126.
TEST_F(ChooseModuleFileTest, LongListIsCentredOnTheGamesModule) {
    for (int n = 1; n <= 30; ++n)
        dir.MakeFile("M" + std::to_string(100 + n) + ".MDL");
    game.ModuleFileName.Set("M120.MDL");
    EXPECT_FALSE(Choose());
    EXPECT_EQ(TextAt(55, 12, 12), "m114.mdl    ");
    EXPECT_EQ(TextAt(55, 18, 12), "m120.mdl    ");
    EXPECT_EQ(AttrAt(55, 18), Attr(White, Brown));
    EXPECT_EQ(TextAt(55, 24, 12), "m126.mdl    ");
}

// 300 module files exist, but End stops at M1254 on the last row. The second run starts a fresh
// chooser on Home alone.
TEST_F(ChooseModuleFileTest, At254ModuleFilesTheListStops) {
    for (int n = 1; n <= 300; ++n)
        dir.MakeFile("M" + std::to_string(1000 + n) + ".MDL");
    PushScan(ScanEnd);
    EXPECT_FALSE(Choose());
    // End reaches the 254th module file: the list holds it and " *NEW FILE* ".
    EXPECT_EQ(TextAt(55, 24, 12), "m1254.mdl   ");
    PushScan(ScanHome);
    EXPECT_FALSE(Choose());
    EXPECT_EQ(TextAt(55, 12, 12), " *NEW FILE* ");
}

class EditGameDialogTest : public ScreenTest {
  protected:
    ScratchHome dir;
    GameRecord game;
    Outcome outcome = Outcome::Refused;
    void SetUp() override {
        ScreenTest::SetUp();
        // SAVE1.DAT is created in the home directory, which is the game's save directory, so the
        // picker step has a file to highlight.
        dir.MakeFile("SAVE1.DAT", "data");
        game = MakeGame("Game name", HomeDirectory(), "SAVE1.DAT", "GAME001.MDL");
    }
    // Runs the dialog on the queued keys; true when it ended.
    bool Edit() {
        return RunScreen([&] { outcome = EditGameDialog(game); });
    }
};

// The three Enters pass the name field, the chooser's " *NEW FILE* " and the offered module name.
// That leaves the dialog open on its third step, the saved game picker, with the text of all three
// steps on screen.
TEST_F(EditGameDialogTest, ThreeStepsInOrder) {
    PushText("Quest");
    PushKey(KeyEnter); // the name
    PushKey(KeyEnter); // " *NEW FILE* "
    PushKey(KeyEnter); // the offered module name
    EXPECT_FALSE(Edit());
    EXPECT_EQ(TextAt(49, 3, 22), "\xB5 Add/Edit Game Data \xC6");
    EXPECT_EQ(TextAt(42, 25, 37), "\xB5 <ESC> to abort  <ENTER> to accept \xC6");
    EXPECT_EQ(AttrAt(44, 25), Attr(Cyan, Black));
    EXPECT_EQ(AttrAt(50, 25), Attr(LightGrey, Black));
    EXPECT_EQ(TextAt(43, 4, 10), "GAME:Quest");
    EXPECT_EQ(AttrAt(48, 4), Attr(LightGrey, Blue));
    EXPECT_EQ(TextAt(43, 5, 29), "MODULE FILE NAME: GAME001.MDL");
    EXPECT_EQ(TextAt(43, 7, 33), "Choose a SAVED GAME FILE to edit.");
    EXPECT_EQ(TextAt(43, 8, 30), "Sort by N)ame, S)ize or T)ime.");
    EXPECT_EQ(AttrAt(51, 8), Attr(Cyan, Black));
    EXPECT_EQ(TextAt(43, 9, 14), "C)hange drive.");
    std::string header = HomeDirectory() + "\\";
    // The header is the home directory plus a backslash, compared over exactly that width.
    EXPECT_EQ(TextAt(42, 10, static_cast<int>(header.size())), header) << "the picker's header";
    EXPECT_EQ(AttrAt(42, 11), Attr(LightGrey, Magenta));
    EXPECT_EQ(TextAt(42, 12, 12), "..          ");
    EXPECT_EQ(TextAt(43, 6, 36), "Full name: SAVE1.DAT" + std::string(16, ' '))
        << "the highlighted file's own name, on the row free above the instructions";
    EXPECT_EQ(AttrAt(54, 6), Attr(White, Black));

    // Four Enters, the last choosing the highlighted SAVE1.DAT, end the dialog with Done. Nothing
    // was typed, so every field keeps its set-up value.
    SetUp();
    for (const char* keys : {"\r", "\r", "\r", "\r"})
        PushText(keys);
    EXPECT_TRUE(Edit());
    EXPECT_EQ(outcome, Outcome::Done);
    EXPECT_EQ(game.GameName.Str(), "Game name");
    EXPECT_EQ(game.ModuleFileName.Str(), "GAME001.MDL");
    EXPECT_EQ(game.SaveDirectory.Str(), HomeDirectory());
    EXPECT_EQ(game.SaveFileName.Str(), "SAVE1.DAT");
}

// step counts the Enters before the Esc: 0 is in the name field, 1 on the chooser's list, 2 in its
// name field, and 3 in the picker. Each of them cancels.
TEST_F(EditGameDialogTest, EscAtAnyStepEndsTheDialog) {
    for (int step = 0; step < 4; ++step) {
        SetUp();
        for (int i = 0; i < step; ++i)
            PushKey(KeyEnter);
        PushKey(KeyEsc);
        EXPECT_TRUE(Edit()) << step;
        EXPECT_EQ(outcome, Outcome::Cancelled) << step;
    }
}
