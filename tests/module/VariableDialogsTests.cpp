/*
 * Checks the type chooser, the module error box and the Edit Variable dialog by queuing keys on
 * the headless screen. The chooser's state functions are tested alone first, then ChooseType,
 * which draws those states and reads keys. EditVariableDialog reads a name, an offset and then a
 * type, and checks the offset against Module.SaveFileSize; its result is read back from
 * Module.EditedVariable, Module.ModuleChanged and LastKey. A RunScreen that returns false means
 * the screen is still waiting for a key.
 */
#include "module/ModuleTest.h"
#include "module/VariableDialogs.h"
#include "ui/ScreenKit.h"

// Entries run from 1 to 25, and each entry is its code plus 5, so code 0 is entry 5; a code with
// no entry also opens on entry 5. Top puts the selection rows/2 below the first row, kept between
// 1 and the start of the last full page. On 10 rows, code 7 is entry 12 with top 12 - 5 = 7, and
// code 20 is entry 25 with top 25 - 10 + 1 = 16.
TEST(TypeChooser, OpensWithTheInitialCodeInView) {
    struct Case {
        int rows, code;
        int top, selected;
    };
    const Case cases[] = {
        {10, 20, 16, 25}, {10, -4, 1, 1}, {10, 7, 7, 12}, {10, 0, 1, 5},
        {10, 21, 1, 5},   {10, -5, 1, 5}, // no such code: entry 5, code 0
        {4, -1, 2, 4},    {4, 20, 22, 25}, {4, 1, 4, 6}, {30, 5, 1, 10},
    };
    for (const auto& c : cases) {
        TypeChooserState chooser = OpenTypeChooser(c.rows, c.code);
        EXPECT_EQ(chooser.Top, c.top) << c.rows << " rows on " << c.code;
        EXPECT_EQ(chooser.Selected, c.selected) << c.rows << " rows on " << c.code;
        // In the 30-row case this passes only if the chooser cuts Rows down to the 25 entries.
        EXPECT_LE(chooser.Top + chooser.Rows - 1, TypeEntries);
    }
}

TEST(TypeChooser, PositionMarkFollowsTheSelection) {
    struct Case {
        int rows, selected, row;
    };
    // The mark row is ((Rows - 1) * 100) div (2500 div Selected). For entry 24 on 10 rows that is
    // 900 div 104 = 8, and entry 25 lands on the bottom row for both 10 and 4 rows.
    for (const auto& c : {Case{10, 1, 0}, {10, 13, 4}, {10, 25, 9}, {4, 1, 0}, {4, 25, 3}, {10, 24, 8}}) {
        TypeChooserState chooser{1, c.selected, c.rows};
        EXPECT_EQ(PositionMarkRow(chooser), c.row) << c.rows << " rows, entry " << c.selected;
    }
}

TEST(TypeChooser, MovesNeverLeaveTheList) {
    struct Case {
        int rows;
        TypeChooserState from;
        int scan;
        int top, selected;
    };
    // Up and Down scroll Top only when the selection leaves the page. PgUp first goes to the top
    // row of the page and only then a page back, so {7,12} goes to 7 and {12,12} to 2; PgDn does
    // the same from the bottom row. Both stop at the ends, so {11,20} stops at 25 with top 16.
    // Left changes nothing.
    const Case cases[] = {
        {10, {1, 3, 10}, ScanUp, 1, 2},         {10, {5, 5, 10}, ScanUp, 4, 4},
        {10, {1, 1, 10}, ScanUp, 1, 1},         {10, {7, 12, 10}, ScanPgUp, 7, 7},
        {10, {12, 12, 10}, ScanPgUp, 2, 2},     {10, {7, 7, 10}, ScanPgUp, 1, 1},
        {10, {16, 25, 10}, ScanDown, 16, 25},   {10, {1, 10, 10}, ScanDown, 2, 11},
        {10, {1, 4, 10}, ScanPgDn, 1, 10},      {10, {1, 10, 10}, ScanPgDn, 11, 20},
        {10, {11, 20, 10}, ScanPgDn, 16, 25},   {10, {9, 12, 10}, ScanHome, 1, 1},
        {10, {1, 1, 10}, ScanEnd, 16, 25},      {4, {20, 23, 4}, ScanPgDn, 22, 25},
        {10, {7, 12, 10}, ScanLeft, 7, 12},
    };
    for (const auto& c : cases) {
        TypeChooserState chooser = c.from;
        MoveTypeChooser(chooser, c.scan);
        EXPECT_EQ(chooser.Top, c.top) << "from " << c.from.Top << "/" << c.from.Selected << " scan " << c.scan;
        EXPECT_EQ(chooser.Selected, c.selected) << "from " << c.from.Top << "/" << c.from.Selected << " scan " << c.scan;
    }
}

TEST(TypeChooser, EntryTexts) {
    EXPECT_EQ(TypeEntryText(1), " 4-byte  +/- 2,147,483,648 ");
    EXPECT_EQ(TypeEntryText(6), "  1 letter                 ");
    EXPECT_EQ(TypeEntryText(7), "  2 letters                ");
    EXPECT_EQ(TypeEntryText(15), " 10 letters                ");
    for (int e = 1; e <= TypeEntries; ++e) EXPECT_EQ(TypeEntryText(e).size(), 27u) << e;
}

class ChooseTypeTest : public ScreenTest {};

// Code 7 opens on entry 12 with top 7, so one Down gives entry 13, which is returned as code 8.
// Row 15 shows entry 7. Entry 13 is six rows lower and is drawn white instead of yellow. The
// column after the 27-wide entries holds the position bar.
TEST_F(ChooseTypeTest, DrawsOnBrownAndReturnsTheChosenCode) {
    PushScan(ScanDown);
    PushKey(KeyEnter);
    int code = 99;
    ASSERT_TRUE(RunScreen([&] { code = ChooseType(49, 15, 10, 7); }));
    EXPECT_EQ(code, 8);
    EXPECT_EQ(TextAt(49, 15, 27), "  2 letters                ");  // entries 7..16
    EXPECT_EQ(AttrAt(49, 15), Attr(Yellow, Brown));
    EXPECT_EQ(TextAt(49, 21, 27), "  8 letters                ");
    EXPECT_EQ(AttrAt(49, 21), Attr(White, Brown));
    EXPECT_EQ(TextAt(77, 15, 1), "\xB1");
    EXPECT_EQ(TextAt(77, 19, 1), "\x04"); // entry 13: (9 * 100) div (2500 div 13) = 4
}

// Esc returns the code the chooser opened on, not the entry End moved to, and leaves Esc in
// LastKey.
TEST_F(ChooseTypeTest, EscReturnsTheCodeItOpenedOn) {
    PushScan(ScanEnd);
    PushKey(KeyEsc);
    int code = 99;
    ASSERT_TRUE(RunScreen([&] { code = ChooseType(40, 21, 4, -1); }));
    EXPECT_EQ(code, -1);
    EXPECT_EQ(LastKey.Char, KeyEsc);

    // An invalid code opens on code 0 and gives it back.
    HeadlessReset();
    PushKey(KeyEsc);
    ASSERT_TRUE(RunScreen([&] { code = ChooseType(40, 21, 4, 77); }));
    EXPECT_EQ(code, 0);
}

class ModuleErrorBoxTest : public ScreenTest {};

TEST_F(ModuleErrorBoxTest, ShowsItsMessageAndSwallowsTheKey) {
    // Message 4 names the last offset, SaveFileSize - 1: a size of 1000 gives OFFSET 999.
    Module.SaveFileSize = 1000;
    PushKey(KeyEsc);
    ASSERT_TRUE(RunScreen([] { ModuleErrorBox(4); }));
    EXPECT_EQ(LastKey.Char, 0);
    EXPECT_EQ(LastKey.Scan, 0);
    // The key that closed it cleared the inside; the red frame stays.
    EXPECT_EQ(TextAt(58, 9, 9), "\xB5 Error \xC6");
    EXPECT_EQ(AttrAt(47, 9), Attr(LightGrey, Red));
    EXPECT_EQ(TextAt(48, 17, 31), std::string(31, ' '));

    // While it waits, every line is in place.
    HeadlessReset();
    EXPECT_FALSE(RunScreen([] { ModuleErrorBox(4); }));
    EXPECT_EQ(TextAt(51, 11, 23), "Variables extend beyond");
    EXPECT_EQ(TextAt(55, 17, 12), "OFFSET 999. ");
    EXPECT_EQ(TextAt(54, 20, 18), "Operation aborted ");
    EXPECT_EQ(TextAt(51, 24, 24), "Hit any key to continue.");
    // Messages 6 to 8 share the line on row 17, and their text must not reach the left border in
    // column 47.
    for (int n : {6, 7, 8}) {
        HeadlessReset();
        EXPECT_FALSE(RunScreen([n] { ModuleErrorBox(n); }));
        for (int y = 10; y <= 24; ++y) EXPECT_EQ(TextAt(47, y, 1), "\xBA") << "message " << n << " stays in its box";
        EXPECT_EQ(TextAt(48, 17, 31), "   The game was not opened;    ");
    }
}

class EditVariableDialogTest : public ModuleTest {
protected:
    // Each case starts from a 100-byte saved game file and Gold, a signed word at offset 10, so
    // offset 99 fits only a one-byte type.
    void SetUp() override {
        ModuleTest::SetUp();
        Module.SaveFileSize = 100;
        Module.EditedVariable = Var("Gold", 10, SignedWord);
    }
    // Runs the dialog on keys; true when it ended on its own.
    bool Run(std::string_view name, std::string_view offset, std::vector<uint8_t> typeKeys) {
        // An empty text means Enter alone, which keeps the old value. A text that ends in Esc gets
        // no Enter, so the Esc cancels that field.
        auto push = [](std::string_view text) {
            PushText(text);
            if (text.empty() || text.back() != KeyEsc) PushKey(KeyEnter);
        };
        push(name);
        push(offset);
        for (uint8_t scan : typeKeys) scan == KeyEsc || scan == KeyEnter ? PushKey(scan) : PushScan(scan);
        return RunScreen(EditVariableDialog);
    }
};

TEST_F(EditVariableDialogTest, ModuleChangedOnlyWhenSomethingWasEntered) {
    struct Case {
        const char* what;
        const char* name;
        const char* offset;
        std::vector<uint8_t> typeKeys;
        bool changed;
        VariableRecord result;
    };
    // Enter on every field counts as no change, but typing the offset Gold already has counts as
    // one: ModuleChanged follows what was entered, not whether the record differs. Down from the
    // signed word picks the unsigned byte.
    const Case cases[] = {
        {"Enter on every field", "", "", {KeyEnter}, false, Var("Gold", 10, SignedWord)},
        {"a new name", "Cash", "", {KeyEnter}, true, Var("Cash", 10, SignedWord)},
        {"the same offset typed again", "", "10", {KeyEnter}, true, Var("Gold", 10, SignedWord)},
        {"an offset in hexadecimal", "", "$10", {KeyEnter}, true, Var("Gold", 16, SignedWord)},
        {"another type", "", "", {ScanDown, KeyEnter}, true, Var("Gold", 10, UnsignedByte)},
        {"the last byte as a byte", "", "99", {ScanDown, KeyEnter}, true, Var("Gold", 99, UnsignedByte)},
    };
    for (const auto& c : cases) {
        HeadlessReset();
        Module.EditedVariable = Var("Gold", 10, SignedWord);
        ASSERT_TRUE(Run(c.name, c.offset, c.typeKeys)) << c.what;
        EXPECT_NE(LastKey.Char, KeyEsc) << c.what;
        EXPECT_EQ(Module.ModuleChanged, c.changed) << c.what;
        EXPECT_EQ(RecordBytes({Module.EditedVariable}), RecordBytes({c.result})) << c.what;
    }
}

TEST_F(EditVariableDialogTest, RefusalsAndCancelsLeaveTheVariable) {
    struct Case {
        const char* what;
        const char* name;
        const char* offset;
        std::vector<uint8_t> typeKeys;
        const char* message; // in the error box, or "" when there is none
    };
    // An offset of 100 is refused with no type keys queued, so the offset is checked before the
    // chooser opens. Offset 99 passes that check and fails only once the two-byte type is kept.
    const Case cases[] = {
        {"Esc on the name", "Cash\x1b", "", {}, ""},
        {"Esc on the offset", "Cash", "5\x1b", {}, ""},
        {"Esc in the chooser", "Cash", "5", {ScanDown, KeyEsc}, ""},
        {"a negative offset", "Cash", "-1", {}, "INVALID VALUE"},
        {"an offset that does not convert", "Cash", "1x", {}, "INVALID VALUE"},
        {"an offset past the end", "Cash", "100", {}, "Variables extend beyond"},
        {"the last byte as a word", "Cash", "99", {KeyEnter}, "Variables extend beyond"},
    };
    for (const auto& c : cases) {
        // Each case with a message runs once with no key, so the box can be read. It then runs
        // again with 'x' to close the box and see how the dialog ends.
        if (*c.message) {
            HeadlessReset();
            EXPECT_FALSE(Run(c.name, c.offset, c.typeKeys)) << c.what << ": the error box waits for a key";
            EXPECT_NE(ScreenDump().find(c.message), std::string::npos) << c.what << "\n" << ScreenDump();
        }
        HeadlessReset();
        Module.EditedVariable = Var("Gold", 10, SignedWord);
        auto keys = c.typeKeys;
        if (*c.message) keys.push_back('x'); // closes the error box
        ASSERT_TRUE(Run(c.name, c.offset, keys)) << c.what;
        EXPECT_EQ(LastKey.Char, KeyEsc) << c.what;
        EXPECT_FALSE(Module.ModuleChanged) << c.what;
        EXPECT_EQ(RecordBytes({Module.EditedVariable}), RecordBytes({Var("Gold", 10, SignedWord)})) << c.what;
    }
}

TEST_F(EditVariableDialogTest, AKeptOffsetMustStillFitTheFile) {
    // Stored before the saved game file shrank, or by a damaged module.
    for (int32_t stored : {150, -4}) {
        HeadlessReset();
        Module.EditedVariable = Var("Old", stored, UnsignedByte);
        ASSERT_TRUE(Run("", "", {'x'}));
        EXPECT_EQ(LastKey.Char, KeyEsc) << stored;
        EXPECT_EQ(int32_t(Module.EditedVariable.Offset), stored);
    }
}

// The offset typed in hexadecimal is shown in decimal, so $20 appears as 32. The chooser opens on
// the signed word, which is entry 3, and with entry 1 on row 15 the selection is on row 17.
TEST_F(EditVariableDialogTest, ShowsEachAcceptedField) {
    PushText("Cash");
    PushKey(KeyEnter);
    PushText("$20");
    PushKey(KeyEnter);
    EXPECT_FALSE(RunScreen(EditVariableDialog)); // waiting in the chooser
    EXPECT_EQ(TextAt(54, 9, 17), "\xB5 Edit Variable \xC6");
    EXPECT_EQ(TextAt(49, 10, 11), "NAME : Cash");
    EXPECT_EQ(AttrAt(56, 10), Attr(LightGrey, Blue));
    EXPECT_EQ(TextAt(49, 11, 11), "OFFSET : 32");
    EXPECT_EQ(TextAt(49, 13, 17), "Choose a TYPE for");
    EXPECT_EQ(TextAt(49, 15, 27), " 4-byte  +/- 2,147,483,648 ");
    EXPECT_EQ(AttrAt(49, 17), Attr(White, Brown)) << "the chooser opens on the variable's type";
}
