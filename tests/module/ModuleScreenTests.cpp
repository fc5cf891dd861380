// The module screen on the headless console, and the listing report it
// writes.
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <filesystem>

#include "fs/HostIo.h"
#include "module/ModuleScreen.h"
#include "support/ModuleTest.h"
#include "module/WriteListing.h"
#include "picker/Country.h"
#include "tools/ToolsState.h"
#include "ui/ScreenKit.h"
#include "text/Text.h"

namespace {
// The module list as its rows show it: the first variable shown, the bar's
// row and the rows in use. How the bar moves and where it goes after a
// delete, in this list as in every other, is in ListCursorTests.
struct ModuleListState {
    // BarRow counts from ListTop, not from the first variable: the bar's variable is ListTop +
    // BarRow. ListRows is how many rows the list uses.
    int ListTop, BarRow, ListRows;
};
// Builds the cursor from the rows. Sel is the absolute index ListTop + BarRow; count is taken
// separately because the rows do not hold it. Example: {7, 18, 23} with 30 variables gives Top 7,
// Sel 25, Shown 23.
ListCursor AsCursor(const ModuleListState& l, int count) { return {l.ListTop, l.ListTop + l.BarRow, l.ListRows, count}; }
// Undoes AsCursor by taking BarRow back as Sel - Top. Count is dropped, so only these three fields
// are compared.
ModuleListState AsRows(const ListCursor& c) { return {c.Top, c.Sel - c.Top, c.Shown}; }

// Joins the three fields into one string so that a failing EXPECT_EQ prints all of them at once,
// e.g. "top 7 bar 18 rows 23".
std::string Show(const ModuleListState& l) {
    return "top " + std::to_string(l.ListTop) + " bar " + std::to_string(l.BarRow) + " rows " +
           std::to_string(l.ListRows);
}
} // namespace

// Each case starts from some list state and checks where CentreListOn leaves it for the given
// count and current index.
TEST(ModuleList, TheToolsLeaveTheListCentredOnTheCurrentVariable) {
    struct Case {
        int count, current;
        ModuleListState from, to;
    };
    // Worked cases. With 30 variables and current 25, the top is 30 - 23 = 7 and the bar row is 25
    // - 7 = 18. With 100 variables and current 50, the bar row is 11, the middle of 23 rows, so
    // the top is 50 - 11 = 39. With 40 variables, a 5-row list grows to 23 rows, the top is 40 -
    // 23 = 17 and the bar row is 39 - 17 = 22. With no variables, everything stays zero.
    const Case cases[] = {
        {30, 25, {0, 0, 23}, {7, 18, 23}},  // near the end: the last page
        {100, 50, {0, 0, 23}, {39, 11, 23}}, // centred
        {30, 3, {7, 22, 23}, {0, 3, 23}},   // near the start: the first page
        {1, 0, {0, 0, 0}, {0, 0, 1}},       // the first variable of an empty module
        {40, 39, {0, 4, 5}, {17, 22, 23}},  // a short list grows
        {0, 0, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        ListCursor list = AsCursor(c.from, c.count);
        // CentreListOn changes the cursor in place, so the result is read back from the same
        // object.
        CentreListOn(list, c.current);
        EXPECT_EQ(Show(AsRows(list)), Show(c.to)) << c.count << " variables, current " << c.current;
    }
}

// Builds a table by hand and checks the fixed-width columns of single listing lines and the
// header.
TEST(Listing, LinesStandInFixedColumns) {
    auto table = std::make_unique<VariableTable>();
    // Var takes a name, an offset and a type. As the lines below show, type 5 is text of 5 letters
    // and type 99 has no known entry.
    table->Records[0] = Var("Gold", 120, SignedLong);
    table->Records[1] = Var("Hero name", 1234567890, 5);
    table->Records[2] = Var("A name of twenty-two", 0, UnsignedByte);
    table->Records[3] = Var("Damaged", -7, 99);
    // The number is right-aligned in four columns and followed by two spaces. The offset is
    // right-aligned so that its last digit is in column 37. For example, "Gold" ends at column 10,
    // then 24 spaces, then "120" in columns 35 to 37.
    EXPECT_EQ(ListingLine(*table, 0), "   1  Gold                        120  4 bytes     +/- 2,147,483,648");
    EXPECT_EQ(ListingLine(*table, 1), "   2  Hero name             1234567890  5 letters         TEXT       ");
    EXPECT_EQ(ListingLine(*table, 2), "   3  A name of twenty-two          0  1 byte         0 thru 255    ");
    // An unknown type such as 99 prints "?" in both the type column and the range column. A
    // negative offset is printed as it is.
    EXPECT_EQ(ListingLine(*table, 3), "   4  Damaged                      -7  ?           ?                ");
    const std::string header = ListingHeaderLine();
    EXPECT_EQ(header, "Num.  Variable name            OFFSET  VAR.TYPE         RANGE");
    // find gives a 0-based index, so adding the word's length gives the 1-based column of its last
    // letter. This ties the header to the offset column checked above.
    EXPECT_EQ(header.find("OFFSET") + 6, 37u) << "OFFSET ends in column 37";
    EXPECT_EQ(header.find("RANGE") + 1, 57u);
}

// The listing takes the module's name up to the first dot and adds ".LST". "A.B.C" shows that the
// cut is at the first dot, and "GAME" shows that a name without a dot simply gets the extension.
TEST(Listing, IsNamedAfterTheModule) {
    const std::pair<const char*, const char*> cases[] = {
        {"GAME001.MDL", "GAME001.LST"},
        {"A.B.C", "A.LST"},
        {"GAME", "GAME.LST"},
    };
    for (auto [module, listing] : cases) {
        // Value-initialised, so only ModuleFileName differs between cases.
        GameRecord record{};
        record.ModuleFileName.Set(module);
        EXPECT_EQ(ListingFileName(OpenGame(record)), listing) << module;
    }
}

// Adds to ModuleTest helpers that run the module screen on the fixture's game and cluster and
// queue keys by character or scan code.
class ModuleScreenTest : public ModuleTest {
protected:
    // Runs the module screen on the queued keys; true when it returned.
    bool RunModuleScreen() {
        // A handle of zero or more means the file is open. The tests expect -1 after the screen
        // has been left, so a run that stopped early must not hand an open file to the next run.
        if (game->SaveFile.Handle >= 0) CloseFile(game->SaveFile); // left open by a run that ran out of keys
        // Returns false when the queued keys ran out while the screen was still showing. This lets
        // a test look at the screen in the middle of an action.
        return RunScreen([&] { ModuleScreen(*game, cluster); });
    }
    // A non-zero character is pushed as a key; otherwise the scan code is pushed. A character of 0
    // therefore cannot be queued this way.
    static void Keys(std::initializer_list<std::pair<uint8_t, uint8_t>> keys) {
        for (auto [c, scan] : keys) c ? PushKey(c) : PushScan(scan);
    }
    // Key and Scan each leave the other half zero, which is what Keys uses to choose between
    // PushKey and PushScan.
    static std::pair<uint8_t, uint8_t> Key(uint8_t c) { return {c, 0}; }
    static std::pair<uint8_t, uint8_t> Scan(uint8_t s) { return {0, s}; }
    // Makes 30 unsigned bytes named "Byte 1" to "Byte 30" at offsets 0 to 29. That is more than
    // the 23 list rows, so the list must scroll.
    static std::vector<VariableRecord> ThirtyBytes() {
        std::vector<VariableRecord> records;
        for (int i = 0; i < 30; ++i) records.push_back(Var("Byte " + std::to_string(i + 1), i, UnsignedByte));
        return records;
    }
};

TEST_F(ModuleScreenTest, ShowsEveryVariableWithItsValue) {
    // Bytes 0 to 3 are 1234 as a little-endian long, bytes 4 to 15 are "Conan" padded with zeros,
    // and byte 16 is 0xFF, which reads as -1 when signed. The file is 17 bytes long, so offset 17
    // is just past its end.
    WriteHostFile("SAVE.DAT", Bytes({0xD2, 0x04, 0x00, 0x00, 'C', 'o', 'n', 'a', 'n', 0, 0, 0, 0, 0, 0, 0, 0xFF}));
    // "Beyond" sits at offset 17, past the file's last byte, so its row shows the name without a
    // value.
    WriteModule({Var("Gold", 0, SignedLong), Var("Hero", 4, 12), Var("A twenty letter name", 16, SignedByte),
                 Var("Beyond", 17, UnsignedByte)});
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(2, 1, 15), "\xB5Variable name\xC6");
    EXPECT_EQ(TextAt(24, 1, 7), "\xB5Value\xC6");
    EXPECT_EQ(AttrAt(1, 1), Attr(Yellow, Blue));
    // Names start in column 3 and values in column 25.
    EXPECT_EQ(TextAt(3, 2, 42), "Gold                  1234                ");
    EXPECT_EQ(TextAt(3, 3, 42), "Hero                  Conan               ");
    EXPECT_EQ(TextAt(3, 4, 42), "A twenty letter name  -1                  ");
    EXPECT_EQ(TextAt(3, 5, 42), "Beyond                                    ");
    EXPECT_EQ(TextAt(3, 6, 42), std::string(42, ' '));
    // The bar: name on blue, the value on cyan as wide as the type's entry.
    EXPECT_EQ(AttrAt(3, 2), Attr(White, Blue));
    // A SignedLong's entry is 11 columns wide, so columns 25 to 35 are cyan and column 36 is back
    // to the list's colours.
    EXPECT_EQ(AttrAt(25, 2), Attr(White, Cyan));
    EXPECT_EQ(AttrAt(35, 2), Attr(White, Cyan));
    EXPECT_EQ(AttrAt(36, 2), Attr(LightGrey, Blue));
    EXPECT_EQ(AttrAt(3, 3), Attr(LightGrey, Blue));

    EXPECT_EQ(TextAt(57, 1, 13), "EDITOR STATUS");
    EXPECT_EQ(TextAt(59, 2, 9), "Test Game");
    EXPECT_EQ(TextAt(48, 3, 27), "SAVED GAME FILE -> SAVE.DAT");
    EXPECT_EQ(TextAt(48, 4, 27), "MODULE NAME -----> GAME.MDL");
    EXPECT_EQ(TextAt(48, 5, 23), "Variable Type : NUMERIC");
    EXPECT_EQ(TextAt(48, 6, 25), "Range : +/- 2,147,483,647");
    EXPECT_EQ(TextAt(48, 7, 10), "OFFSET : 0");
    // Both numbers are right-aligned in four columns.
    EXPECT_EQ(TextAt(48, 8, 25), "Showing line    1 of    4");
    EXPECT_EQ(AttrAt(48, 8), Attr(DarkGrey, LightGrey));

    EXPECT_EQ(TextAt(49, 9, 29), "\xB5 Module Screen Help Window \xC6");
    // The listing's file name is shown in the help window before any listing is written.
    EXPECT_EQ(TextAt(58, 24, 8), "GAME.LST");
    EXPECT_EQ(AttrAt(58, 24), Attr(White, Black));
    EXPECT_EQ(TextAt(53, 25, 23), "\xB5 <ESC> when finished \xC6");
    EXPECT_EQ(AttrAt(55, 25), Attr(Cyan, Black));
}

TEST_F(ModuleScreenTest, ControlBytesInStoredNamesCannotBreakTheScreen) {
    // A game list or module from elsewhere may hold any bytes in its names.
    WriteHostFile("SAVE.DAT", "abcd");
    // Each control byte in the stored name is drawn as a space. The value 97 is the byte 'a' at
    // offset 0.
    WriteModule({Var("Bad\nname\r", 0, UnsignedByte)});
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(3, 2, 25), "Bad name              97 ");

    // The same rule applies to the module's file name and to the listing name made from it.
    game->Game.ModuleFileName.Set("GA\rM.MDL");
    HeadlessReset();
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(58, 24, 8), "GA M.LST");
    // Had a carriage return or line feed reached the console, the left frame column would have
    // been broken on some row.
    for (int y = 2; y <= 24; ++y) EXPECT_EQ(TextAt(1, y, 1), "\xBA") << "the list frame is intact on row " << y;
}

TEST_F(ModuleScreenTest, TheBarIsAsWideAsTheTypesEntry) {
    WriteHostFile("SAVE.DAT", std::string(40, 'x'));
    // Type 30 has no known entry.
    WriteModule({Var("b", 0, SignedByte), Var("t", 1, 12), Var("bad", 2, 30)});
    // Each tuple gives the number of Down presses, the bar's width on the value column, and the
    // status line expected. The damaged type gets width 0, so even column 25 keeps the list's
    // colours.
    for (auto [downs, width, status] : {std::tuple{0, 4, "Range : +/- 127"}, {1, 12, "Range : 12 letters"},
                                        {2, 0, "Range : ?"}}) {
        HeadlessReset();
        for (int i = 0; i < downs; ++i) PushScan(ScanDown);
        EXPECT_FALSE(RunModuleScreen());
        // The list's first row is row 2, and each Down moves the bar one row.
        int row = 2 + downs;
        for (int x = 25; x < 25 + width; ++x) EXPECT_EQ(AttrAt(x, row), Attr(White, Cyan)) << x;
        EXPECT_EQ(AttrAt(25 + width, row), Attr(LightGrey, Blue)) << downs;
        // Padding to 18 columns also checks that nothing else is left after the range text.
        EXPECT_EQ(TextAt(48, 6, 18), PadRight(status, 18)) << downs;
    }
}

TEST_F(ModuleScreenTest, AChangedValueReachesTheFileAtOnce) {
    WriteHostFile("SAVE.DAT", Bytes({1, 2, 3, 4, 5, 6}));
    WriteModule({Var("Lives", 0, UnsignedByte), Var("Hp", 2, SignedWord)});
    // Down selects Hp, and Enter opens its field. Without a closing Enter the run ends while the
    // field is still being edited, so the file must be unchanged.
    Keys({Scan(ScanDown), Key(KeyEnter)});
    PushText("-2");
    EXPECT_FALSE(RunModuleScreen()) << "the field is still open";
    EXPECT_EQ(TextAt(49, 9, 28), "\xB5 Change Value Help Window \xC6");
    EXPECT_EQ(TextAt(25, 3, 6), "-2    ");
    // An open field is drawn white on red.
    EXPECT_EQ(AttrAt(25, 3), Attr(White, Red));
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), Bytes({1, 2, 3, 4, 5, 6}));

    HeadlessReset();
    Keys({Scan(ScanDown), Key(KeyEnter)});
    PushText("-2");
    Keys({Key(KeyEnter), Key(KeyEsc)});
    ASSERT_TRUE(RunModuleScreen());
    // -2 as a signed word is 0xFFFE, stored little-endian at offsets 2 and 3.
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), Bytes({1, 2, 0xFE, 0xFF, 5, 6}));

    // The list shows the text as typed until the next load.
    HeadlessReset();
    // The bar starts on Lives, so Enter opens that field. "$0A" is stored as the byte 10.
    Keys({Key(KeyEnter)});
    PushText("$0A");
    Keys({Key(KeyEnter)});
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(3, 2, 42), "Lives                 $0A                 ");
    // Hp shows -2 because the previous run wrote it to the file.
    EXPECT_EQ(TextAt(3, 3, 42), "Hp                    -2                  ");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), Bytes({10, 2, 0xFE, 0xFF, 5, 6}));
}

TEST_F(ModuleScreenTest, EscOrAnEmptyEntryKeepsTheValue) {
    WriteHostFile("SAVE.DAT", Bytes({7}));
    WriteModule({Var("Lives", 0, UnsignedByte)});
    // Enter opens the field and Esc closes it with '9' not stored. The next Enter opens it again,
    // and an Enter on the empty field closes it without storing anything.
    Keys({Key(KeyEnter), Key('9'), Key(KeyEsc), Key(KeyEnter), Key(KeyEnter)});
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), Bytes({7}));
    EXPECT_EQ(TextAt(3, 2, 42), "Lives                 7                   ");
    // The module screen's help is back, so no field is left open.
    EXPECT_EQ(TextAt(49, 9, 29), "\xB5 Module Screen Help Window \xC6");
}

TEST_F(ModuleScreenTest, RefusedValuesChangeNothing) {
    struct Case {
        const char* what;
        VariableRecord var;
        const char* typed; // nothing typed: Enter is refused before a field opens
        const char* line;
    };
    // 40000 is more than a signed word holds. A Gold at offset 3 as a word needs bytes 3 and 4,
    // but "abcd" has only bytes 0 to 3. Type 25 and offset -1 are refused when Enter is pressed,
    // before any field opens.
    const Case cases[] = {
        {"out of range", Var("Hp", 0, SignedWord), "40000", "VALUE OUT OF RANGE."},
        {"does not convert", Var("Hp", 0, SignedWord), "12x", "VALUE OUT OF RANGE."},
        {"SignedLong extreme", Var("Gold", 0, SignedLong), "2147483647", "VALUE OUT OF RANGE."},
        {"reaches past the end", Var("Gold", 3, SignedWord), "", "This variable extends beyond"},
        {"a damaged type", Var("Odd", 0, 25), "", "This variable extends beyond"},
        {"a negative offset", Var("Odd", -1, UnsignedByte), "", "This variable extends beyond"},
    };
    for (const auto& c : cases) {
        WriteHostFile("SAVE.DAT", "abcd");
        WriteModule({c.var});
        HeadlessReset();
        PushKey(KeyEnter);
        // Only cases with text type it and press Enter again; the others press Enter once.
        if (*c.typed) {
            PushText(c.typed);
            PushKey(KeyEnter);
        }
        EXPECT_FALSE(RunModuleScreen()) << c.what;
        EXPECT_NE(ScreenDump().find(c.line), std::string::npos) << c.what << "\n" << ScreenDump();
        // Every refusal opens the red-framed error box, whose frame corner is at column 47, row 9.
        EXPECT_EQ(AttrAt(47, 9), Attr(LightGrey, Red)) << c.what;
        if (*c.typed) {
            // For a typed value, the box also gives the variable's range on row 14.
            EXPECT_NE(RowText(14, 48, 78).find("Range : +/- "), std::string::npos) << c.what;
        }

        HeadlessReset();
        PushKey(KeyEnter);
        if (*c.typed) {
            PushText(c.typed);
            PushKey(KeyEnter);
        }
        Keys({Key(KeyEsc), Key(KeyEsc)}); // closes the box, then leaves
        ASSERT_TRUE(RunModuleScreen()) << c.what;
        // Both files must match what was written before the run, down to the byte.
        EXPECT_EQ(ReadHostFile("SAVE.DAT"), "abcd") << c.what;
        EXPECT_EQ(ReadHostFile("GAME.MDL"), RecordBytes({c.var})) << c.what;
    }
}

TEST_F(ModuleScreenTest, DeletingTheOnlyVariableErasesTheModule) {
    WriteHostFile("SAVE.DAT", "abcd");
    WriteModule({Var("Only", 1, UnsignedByte)});
    PushScan(ScanDel);
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(49, 9, 29), "\xB5 Delete Variable from list \xC6");
    EXPECT_EQ(TextAt(49, 13, 28), "this VARIABLE from the list?");
    // While the question waits, the row to be deleted blinks.
    EXPECT_EQ(AttrAt(3, 2), Attr(White + Blinking, Blue));
    // The offset is 1, so the value is 'b', which is 98.
    EXPECT_EQ(TextAt(3, 2, 25), "Only                  98 ");

    HeadlessReset();
    // 'q' is not an answer and is passed over; 'y' confirms the delete.
    Keys({Scan(ScanDel), Key('q'), Key('y')});
    EXPECT_FALSE(RunModuleScreen());
    // With no variables left, the module file is removed rather than left empty.
    EXPECT_FALSE(HostPathExists("GAME.MDL"));
    EXPECT_EQ(TextAt(3, 2, 42), std::string(42, ' '));
    // Only the upper four bits of the attribute are compared, so the blank row's foreground colour
    // does not matter.
    EXPECT_EQ(AttrAt(3, 2) & 0xF0, Attr(Black, Blue));
    EXPECT_EQ(TextAt(54, 4, 17), "No variables have");
    EXPECT_EQ(TextAt(57, 6, 10), "Use T)ools");
    EXPECT_EQ(AttrAt(61, 6), Attr(Cyan, LightGrey));
    // Nothing to delete, modify or change any more.
    Keys({Scan(ScanDel), Key('m'), Key(KeyEnter), Scan(ScanEnd), Scan(ScanDown)});
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(49, 9, 29), "\xB5 Module Screen Help Window \xC6");
}

TEST_F(ModuleScreenTest, DeletingTheLastOfThirtyKeepsTheBarOnTheNewLast) {
    WriteHostFile("SAVE.DAT", std::string(30, 'x'));
    auto records = ThirtyBytes();
    WriteModule(records);
    // End moves the bar to the last variable, and 'n' declines the delete.
    Keys({Scan(ScanEnd), Scan(ScanDel), Key('n')});
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(ReadHostFile("GAME.MDL"), RecordBytes(records)) << "N keeps it";
    // Row 24 is the 23rd and last list row.
    EXPECT_EQ(TextAt(3, 24, 8), "Byte 30 ");

    HeadlessReset();
    // An uppercase 'Y' confirms as well.
    Keys({Scan(ScanEnd), Scan(ScanDel), Key('Y')});
    EXPECT_FALSE(RunModuleScreen());
    records.pop_back();
    EXPECT_EQ(ReadHostFile("GAME.MDL"), RecordBytes(records));
    // 29 variables are left, so the top is 29 - 23 = 6 and row 2 shows "Byte 7". The bar stays on
    // the last row.
    EXPECT_EQ(TextAt(3, 2, 8), "Byte 7  ");
    EXPECT_EQ(TextAt(3, 24, 8), "Byte 29 ");
    EXPECT_EQ(AttrAt(3, 24), Attr(White, Blue));
    EXPECT_EQ(TextAt(48, 8, 25), "Showing line   29 of   29");
}

TEST_F(ModuleScreenTest, DeletingInTheMiddleMovesTheNextUnderTheBar) {
    WriteHostFile("SAVE.DAT", std::string(30, 'x'));
    WriteModule({Var("a", 0, UnsignedByte), Var("b", 1, UnsignedByte), Var("c", 2, UnsignedByte)});
    Keys({Scan(ScanDown), Scan(ScanDel), Key('y')});
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(ReadHostFile("GAME.MDL"), RecordBytes({Var("a", 0, UnsignedByte), Var("c", 2, UnsignedByte)}));
    // The deleted "b" was on row 3, and "c" takes its place under the bar.
    EXPECT_EQ(TextAt(3, 3, 2), "c ");
    EXPECT_EQ(AttrAt(3, 3), Attr(White, Blue));
    EXPECT_EQ(TextAt(3, 4, 42), std::string(42, ' '));
}

TEST_F(ModuleScreenTest, ModifyRewritesTheModuleAndRereadsTheValue) {
    WriteHostFile("SAVE.DAT", "ABCDEFGH");
    WriteModule({Var("First", 0, UnsignedByte), Var("Second", 2, UnsignedByte)});
    // 'm' edits the definition under the bar. The name, the offset and the type are entered in
    // turn.
    PushKey('m');
    PushText("Moved");
    PushKey(KeyEnter);
    PushText("6");
    PushKey(KeyEnter);
    Keys({Scan(ScanDown), Scan(ScanDown), Scan(ScanDown), Key(KeyEnter)}); // 2 letters
    EXPECT_FALSE(RunModuleScreen());
    // The rewritten record follows "Second" in the module file.
    EXPECT_EQ(ReadHostFile("GAME.MDL"), RecordBytes({Var("Second", 2, UnsignedByte), Var("Moved", 6, 2)}));
    // The bar stays on its row, which now shows the other variable.
    EXPECT_EQ(TextAt(3, 2, 42), "Second                67                  ");
    // Two letters from offset 6 are "GH".
    EXPECT_EQ(TextAt(3, 3, 42), "Moved                 GH                  ");
    EXPECT_EQ(AttrAt(3, 2), Attr(White, Blue));

    // Enter through every field stores nothing.
    WriteModule({Var("First", 0, UnsignedByte)});
    const std::string before = ReadHostFile("GAME.MDL");
    HeadlessReset();
    // An uppercase 'M' opens the same fields. An Enter in each field keeps what it held, so the
    // module file is unchanged.
    Keys({Key('M'), Key(KeyEnter), Key(KeyEnter), Key(KeyEnter)});
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(ReadHostFile("GAME.MDL"), before);
}

TEST_F(ModuleScreenTest, AltPWritesTheListingOnceAndNeverOverwritesIt) {
    WriteHostFile("SAVE.DAT", std::string(200, 'x'));
    WriteModule({Var("Gold", 120, SignedLong), Var("Name", 130, 5)});
    PushScan(ScanAltP);
    EXPECT_FALSE(RunModuleScreen());
    // The listing uses CRLF line endings. The header is followed by a rule of 75 '=' signs and
    // then one line per variable, as built by ListingLine.
    const std::string expected =
        "Report for Test Game\r\n"
        "Created by Tessaly\r\n"
        "\r\n"
        "Num.  Variable name            OFFSET  VAR.TYPE         RANGE\r\n" +
        std::string(75, '=') + "\r\n" +
        "   1  Gold                        120  4 bytes     +/- 2,147,483,648\r\n"
        "   2  Name                        130  5 letters         TEXT       \r\n";
    EXPECT_EQ(ReadHostFile("GAME.LST"), expected);
    // Said in the listing's box until the next key, which then acts as usual.
    EXPECT_EQ(TextAt(51, 9, 24), "\xB5 Write A Listing File \xC6");
    // The box has one centred line on row 17, and row 16 is blank.
    EXPECT_EQ(RowText(17, 48, 78), "   Listing written: GAME.LST   ");
    EXPECT_EQ(RowText(16, 48, 78), std::string(31, ' '));
    // The file is removed so that the next Alt-P writes it again instead of finding it.
    std::filesystem::remove("GAME.LST");
    HeadlessReset();
    PushScan(ScanAltP);
    PushScan(ScanDown);
    ASSERT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(49, 9, 29), "\xB5 Module Screen Help Window \xC6");
    EXPECT_EQ(TextAt(48, 8, 25), "Showing line    2 of    2");

    HeadlessReset();
    // The first run writes the listing, and the second must find it already there.
    PushScan(ScanAltP);
    EXPECT_FALSE(RunModuleScreen());
    HeadlessReset();
    PushScan(ScanAltP);
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(55, 11, 15), "The OUTPUT FILE");
    EXPECT_EQ(TextAt(55, 12, 15), "already exists!");
    EXPECT_EQ(ReadHostFile("GAME.LST"), expected);

    // A read-only listing is there all the same: refused, not overwritten.
    WriteHostFile("GAME.LST", "mine");
    // 0444 makes the file read-only for everyone. It must still be reported as existing and left
    // unchanged.
    chmod("GAME.LST", 0444);
    HeadlessReset();
    PushScan(ScanAltP);
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(55, 11, 15), "The OUTPUT FILE");
    EXPECT_EQ(ReadHostFile("GAME.LST"), "mine");
}

// No module file is written, so there are no variables to list.
TEST_F(ModuleScreenTest, AltPWithoutVariablesSaysSo) {
    WriteHostFile("SAVE.DAT", "x");
    PushScan(ScanAltP);
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(52, 11, 22), "No variables have been");
    EXPECT_FALSE(HostPathExists("GAME.LST"));
}

// A full disk while the listing is written: the box says so, no listing and
// no part of one is left, and the screen goes on; the next try writes it.
TEST_F(ModuleScreenTest, AListingThatCannotBeWrittenIsToldAndTheScreenGoesOn) {
    WriteHostFile("SAVE.DAT", std::string(200, 'x'));
    WriteModule({Var("Gold", 120, SignedLong), Var("Name", 130, 5)});
    // A write call fails with "no space left on device" while the listing is being written.
    InjectFault(HostCall::Write, 1, ENOSPC);
    PushScan(ScanAltP);
    EXPECT_FALSE(RunModuleScreen());
    // Failed shows that the fault was really hit, so the messages below come from it.
    EXPECT_TRUE(Faults.Failed);
    EXPECT_NE(RowText(11, 48, 78).find("The LISTING FILE cannot be"), std::string::npos) << ScreenDump();
    EXPECT_NE(RowText(12, 48, 78).find("saved in this directory:"), std::string::npos);
    // The out-of-space error is reported with the meaning text for a disk-write error.
    EXPECT_NE(RowText(13, 48, 78).find(DosErrorMeaning(ErrDiskWrite) + "."), std::string::npos);
    EXPECT_NE(RowText(16, 48, 78).find("No listing was written."), std::string::npos);
    // Only the two input files may remain, so no listing and no part of one.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_TRUE(entry.path().filename() == "SAVE.DAT" || entry.path().filename() == "GAME.MDL") << entry.path();

    HeadlessReset();
    InjectFault(HostCall::Write, 1, ENOSPC);
    PushScan(ScanAltP);
    PushKey('x'); // takes the box away and does nothing else
    PushScan(ScanDown);
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(49, 9, 29), "\xB5 Module Screen Help Window \xC6");
    EXPECT_EQ(TextAt(48, 8, 25), "Showing line    2 of    2");

    // With the fault cleared, the same key writes the listing.
    ResetFaults();
    HeadlessReset();
    PushScan(ScanAltP);
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_TRUE(HostPathExists("GAME.LST"));
}

TEST_F(ModuleScreenTest, AGameThatCannotBeEditedSafelyIsNotOpened) {
    struct Case {
        const char* what;
        std::string module;
        const char* line;
    };
    // As these cases count it, each record takes 26 bytes. Three extra bytes leave a partial
    // record, and 1001 zero records pass the limit.
    const Case cases[] = {
        {"a partial record", RecordBytes({Var("a", 0, UnsignedByte)}) + "xyz", "it ends in part of a variable."},
        {"too many records", std::string(1001 * 26, '\0'), "more than 1000 variables."},
    };
    WriteHostFile("SAVE.DAT", "abcd");
    for (const auto& c : cases) {
        WriteHostFile("GAME.MDL", c.module);
        HeadlessReset();
        EXPECT_FALSE(RunModuleScreen()) << c.what;
        EXPECT_NE(ScreenDump().find(c.line), std::string::npos) << c.what << "\n" << ScreenDump();
        EXPECT_EQ(TextAt(51, 24, 24), "Hit any key to continue.");
        HeadlessReset();
        PushKey('x');
        // After the box, the module screen returns instead of opening the list.
        ASSERT_TRUE(RunModuleScreen()) << c.what << ": one key returns to the games screen";
            EXPECT_EQ(ReadHostFile("GAME.MDL"), c.module) << c.what;
        EXPECT_EQ(ReadHostFile("SAVE.DAT"), "abcd") << c.what;
        // The saved game file is closed again when the game is refused.
        EXPECT_EQ(game->SaveFile.Handle, -1) << c.what;
    }
}

TEST_F(ModuleScreenTest, ASavedGameFileBeyondThe32BitOffsetsIsRefused) {
    WriteModule({Var("a", 0, UnsignedByte)});
    const std::string module = ReadHostFile("GAME.MDL");
    WriteHostFile("SAVE.DAT", "");
    // 1 << 31 is 2,147,483,648 bytes, one more than INT32_MAX, so it cannot be reached with 32-bit
    // offsets.
    std::filesystem::resize_file("SAVE.DAT", uintmax_t(1) << 31); // sparse: takes no room
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(56, 12, 15), "2 GB or larger.");
    EXPECT_EQ(TextAt(3, 2, 25), std::string(25, ' ')) << "nothing was read";
    // One key closes the box, and the screen returns.
    PushKey(KeyEnter);
    ASSERT_TRUE(RunModuleScreen());
    EXPECT_EQ(ReadHostFile("GAME.MDL"), module);
    EXPECT_EQ(std::filesystem::file_size("SAVE.DAT"), uintmax_t(1) << 31);
    // 2,147,483,647 bytes, which is INT32_MAX, is accepted as the file's size.
    std::filesystem::resize_file("SAVE.DAT", (uintmax_t(1) << 31) - 1); // the largest that fits
    HeadlessReset();
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(game->SaveFileSize, INT32_MAX);
    // A sparse file reads as zeros, so the byte at offset 0 shows 0.
    EXPECT_EQ(TextAt(3, 2, 25), "a                     0  ");
}

// No SAVE.DAT is written here, so the screen returns with no key queued.
TEST_F(ModuleScreenTest, AMissingSavedGameFileReturnsAtOnce) {
    WriteModule({Var("a", 0, UnsignedByte)});
    ASSERT_TRUE(RunModuleScreen());
    // The last thing drawn, "Loading...", is still on the screen.
    EXPECT_EQ(TextAt(57, 5, 10), "Loading...");
    EXPECT_EQ(AttrAt(57, 5), Attr(Black + Blinking, LightGrey));
}

TEST_F(ModuleScreenTest, LeavingClosesTheFilesTheToolsLeftOpen) {
    WriteHostFile("SAVE.DAT", "abcd");
    WriteHostFile("SECOND.DAT", "abcd");
    // The second file and the split view are set up as if the tools had left them.
    AssignFile(game->SecondFile, "SECOND.DAT");
    OpenFile(game->SecondFile, 1);
    game->SplitScreen = true;
    PushKey(KeyEsc);
    ASSERT_TRUE(RunModuleScreen());
    // Both handles are -1 after Esc, so leaving closes the second file as well as the saved game
    // file.
    EXPECT_EQ(game->SecondFile.Handle, -1);
    EXPECT_EQ(game->SaveFile.Handle, -1);
}

TEST_F(ModuleScreenTest, ToolsAndBackRedrawsTheScreen) {
    WriteHostFile("SAVE.DAT", std::string(30, 'x'));
    WriteModule(ThirtyBytes());
    // The bar is put on the last variable before going to the tools, so its position can be
    // checked afterwards.
    Keys({Scan(ScanEnd), Key('t'), Key(KeyEsc)}); // Esc leaves the tools screen only
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(49, 9, 29), "\xB5 Module Screen Help Window \xC6");
    EXPECT_EQ(TextAt(3, 24, 8), "Byte 30 ");
    // Back from the tools, the list is drawn again with the bar on the same variable.
    EXPECT_EQ(AttrAt(3, 24), Attr(White, Blue));
}

// Records another program may have written: types outside -4..20 and
// offsets far outside the file. They are shown (without a value), a new
// value or definition is refused for each, the tools show the file around
// them, and neither the saved game file nor the module file changes.
TEST_F(ModuleScreenTest, DamagedRecordsAreShownAndRefusedButNeverWritten) {
    const std::string save = std::string(64, 'x');
    // Types -128 and 127 are outside -4 to 20. Offsets -1, INT32_MIN and INT32_MAX fall outside a
    // 64-byte file.
    const std::vector<VariableRecord> records = {
        Var("Type -128", 0, -128), Var("Type 127", 1, 127),           Var("Negative", -1, UnsignedByte),
        Var("Lowest", INT32_MIN, SignedLong), Var("Highest", INT32_MAX, UnsignedByte),
    };
    WriteHostFile("SAVE.DAT", save);
    WriteModule(records);
    const std::string module = ReadHostFile("GAME.MDL");
    for (size_t row = 0; row < records.size(); ++row) {
        SCOPED_TRACE(records[row].Name.Str());
        HeadlessReset();
        // The Downs put the bar on the record under test.
        for (size_t down = 0; down < row; ++down) PushScan(ScanDown);
        Keys({Key(KeyEnter), Key('x'),                             // a new value: refused
              Key('m'), Key(KeyEnter), Key(KeyEnter), Key('x'),     // its definition: refused
              Key('t'), Scan(ScanEnd), Key(KeyEsc), Key(KeyEsc)}); // the tools, and back out
        // The two Esc presses at the end leave the tools and then the screen, so every run must
        // return.
        ASSERT_TRUE(RunModuleScreen()) << ScreenDump();
        EXPECT_EQ(ReadHostFile("SAVE.DAT"), save);
        EXPECT_EQ(ReadHostFile("GAME.MDL"), module);
    }
    HeadlessReset();
    // A run with no keys only draws the list.
    EXPECT_FALSE(RunModuleScreen());
    // In the file's order, each without a value.
    EXPECT_EQ(TextAt(3, 2, 42), "Type -128                                 ");
    EXPECT_EQ(TextAt(3, 5, 42), "Lowest                                    ");
    EXPECT_EQ(TextAt(3, 6, 42), "Highest                                   ");
}

// A module file that may only be read is loaded for viewing: its variables
// and values are shown and values changed as usual; every change of a
// definition gets a box that names the file.
TEST_F(ModuleScreenTest, AReadOnlyModuleListsItsVariablesAndRefusesDefinitionChanges) {
    WriteHostFile("SAVE.DAT", Bytes({100, 0, 7, 0}));
    WriteModule({Var("Gold", 0, SignedWord), Var("Hp", 2, UnsignedByte)});
    const std::string module = ReadHostFile("GAME.MDL");
    // If chmod failed, the test would not be about a read-only file at all, so it stops here.
    ASSERT_EQ(chmod("GAME.MDL", 0444), 0);
    Keys({Key(KeyEnter)});
    PushText("500");
    // The Enter stores 500. 'm' then asks to change Gold's definition, which brings up the box.
    Keys({Key(KeyEnter), Key('m')});
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(3, 2, 25), "Gold                  500") << ScreenDump();
    EXPECT_EQ(TextAt(3, 3, 25), "Hp                    7  ");
    // 500 is 0x01F4, stored as F4 01.
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), Bytes({0xF4, 0x01, 7, 0}));
    EXPECT_EQ(RowText(11, 48, 78), "        The MODULE FILE        ") << ScreenDump();
    EXPECT_EQ(RowText(12, 48, 78), "           GAME.MDL            ");
    EXPECT_EQ(RowText(13, 48, 78), "    is read-only: variables    ");

    for (const std::vector<std::pair<uint8_t, uint8_t>>& keys :
         {std::vector{Scan(ScanDel)}, std::vector{Key('T'), Key('M')}, std::vector{Key('T'), Scan(ScanIns)}}) {
        HeadlessReset();
        for (auto [c, scan] : keys) c ? PushKey(c) : PushScan(scan);
        EXPECT_FALSE(RunModuleScreen());
        EXPECT_NE(ScreenDump().find("GAME.MDL"), std::string::npos) << ScreenDump();
        EXPECT_NE(ScreenDump().find("read-only"), std::string::npos) << ScreenDump();
    }
    EXPECT_EQ(ReadHostFile("GAME.MDL"), module);
}

// 25 -> 24 -> 25 rows while a value is typed: the list follows each change
// at once, the field and what was typed in it stay, and the value typed is
// the one written.
TEST_F(ModuleScreenTest, ResizesWhileAValueIsTypedAreFollowedAtOnce) {
    WriteHostFile("SAVE.DAT", Bytes({100, 0, 7, 0}));
    WriteModule({Var("Gold", 0, SignedWord), Var("Hp", 2, UnsignedByte)});
    PushKey(KeyEnter);
    PushText("12");
    // When no key comes in time, the console is resized to 24 rows, between two pieces of typing.
    PushNoKeyInTime([] { HeadlessSetRows(24); });
    PushText("3");
    EXPECT_FALSE(RunModuleScreen());
    // The test expects SpareRow to equal ScreenRows at 24 rows and 0 at 25 rows.
    EXPECT_EQ(SpareRow(), ScreenRows) << "laid out for 24 rows at once";
    // The corner character marks where the list frame ends, so its row shows which layout is in
    // use.
    EXPECT_EQ(TextAt(1, 24, 1), "\xC8") << "the list's frame ends on row 24\n" << ScreenDump();
    // "123" shows that what was typed before the resize is still in the field.
    EXPECT_EQ(TextAt(25, 2, 6), "123   ") << ScreenDump();
    EXPECT_EQ(TextAt(56, 11, 14), "CHANGE A VALUE") << "the field's help stays";

    HeadlessReset();
    HeadlessSetRows(25);
    PushKey(KeyEnter);
    PushText("12");
    PushNoKeyInTime([] { HeadlessSetRows(24); });
    PushText("3");
    PushNoKeyInTime([] { HeadlessSetRows(25); });
    PushText("4");
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(SpareRow(), 0);
    EXPECT_EQ(TextAt(1, 25, 1), "\xC8") << ScreenDump();
    EXPECT_EQ(TextAt(1, 24, 1), "\xBA");
    // After growing back to 25 rows, the corner moves to row 25 and row 24 is a plain frame side.
    EXPECT_EQ(TextAt(25, 2, 6), "1234  ");

    HeadlessReset();
    PushKey(KeyEnter);
    PushText("12");
    PushNoKeyInTime([] { HeadlessSetRows(24); });
    PushText("3");
    PushNoKeyInTime([] { HeadlessSetRows(25); });
    PushText("4");
    PushKey(KeyEnter);
    EXPECT_FALSE(RunModuleScreen());
    // 1234 is 0x04D2, stored as D2 04.
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), Bytes({0xD2, 0x04, 7, 0}));
    EXPECT_EQ(TextAt(3, 2, 26), "Gold                  1234");
    EXPECT_EQ(TextAt(53, 25, 23), "\xB5 <ESC> when finished \xC6") << "drawn again whole once the field closed";
}

// The boxes name what they are about: the listing that exists, with its
// folder; the variable the delete question is about.
TEST_F(ModuleScreenTest, TheListingThatExistsAndTheVariableToDeleteAreNamed) {
    WriteHostFile("SAVE.DAT", "abcd");
    WriteModule({Var("Gold", 0, SignedWord), Var("Hp", 2, UnsignedByte)});
    // The listing exists before Alt-P, so the box must report it.
    WriteHostFile("GAME.LST", "mine");
    PushScan(ScanAltP);
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(55, 11, 15), "The OUTPUT FILE");
    EXPECT_NE(RowText(14, 48, 78).find("GAME.LST"), std::string::npos) << ScreenDump();
    const std::string folder = RowText(15, 48, 78);
    EXPECT_NE(folder.find("in "), std::string::npos) << folder;
    // Only the last six characters of the home directory are looked for on the folder row.
    const std::string home = HomeDirectory();
    EXPECT_NE(folder.find(home.substr(home.size() - 6)), std::string::npos) << folder;

    HeadlessReset();
    Keys({Scan(ScanDown), Scan(ScanDel)});
    EXPECT_FALSE(RunModuleScreen());
    EXPECT_EQ(TextAt(52, 12, 21), "Do you wish to remove");
    // The variable's name is centred on row 17 of the question box.
    EXPECT_EQ(TrimRight(RowText(17, 48, 78)), "              Hp") << ScreenDump();
    // The name is drawn white on black.
    EXPECT_EQ(AttrAt(62, 17), Attr(White, Black));
}
