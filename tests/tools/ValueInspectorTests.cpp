#include <fstream>
#include <optional>

#include "support/ToolsTest.h"
#include "tools/ValueInspector.h"

namespace {
// Where the inspector shows its values: the whole numbers by width (rows 20
// to 24 for 8 to 64 bits) in four columns, the rest on the right.
constexpr int LeSigned = 5, LeUnsigned = 17, BeSigned = 28, BeUnsigned = 40, RightValues = 58;
constexpr int Row8 = 20, Row16 = 21, Row24 = 22, Row32 = 23, Row64 = 24;

int NumberCellColumn(int col) { return 13 + 4 * col; }

FileBytes Planted(size_t size, size_t at, std::initializer_list<uint8_t> bytes) {
    FileBytes file(size, 0);
    std::copy(bytes.begin(), bytes.end(), file.begin() + std::ptrdiff_t(at));
    return file;
}

void Tabs(int count) {
    for (int i = 0; i < count; ++i) PushKey(KeyTab);
}

// The picks by Tab from none: the readings in the window's order.
constexpr int U8 = 1, U16 = 7, S32Be = 20, Text = 28;

std::optional<FileBytes> RealSave(const char* path) {
    std::ifstream in(std::string("/work/shared/realsaves/") + path, std::ios::binary);
    if (!in) return std::nullopt;
    return FileBytes(std::istreambuf_iterator<char>(in), {});
}
} // namespace

class ValueInspectorTest : public ToolsTest {
protected:
    // The save with these bytes, the tools screen's cursor at offset.
    void OpenAt(const FileBytes& bytes, int32_t offset) {
        OpenSave(bytes);
        tools = std::make_unique<ToolsSession>(*game, *table, cluster, offset);
    }
};

// Ultima V's SAVED.GAM holds CC 23 at 516.
TEST_F(ValueInspectorTest, IShowsEveryReadingOfTheBytesAtTheCursor) {
    OpenAt(Planted(600, 516, {0xCC, 0x23, 0x40, 0x01}), 516);
    PushKey('i');
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(56, 19, "\xB5 Value Inspector \xC6"));
    EXPECT_TRUE(Shows(LeSigned, Row8, "-52 "));
    EXPECT_TRUE(Shows(LeUnsigned, Row8, "204 "));
    EXPECT_TRUE(Shows(BeSigned, Row8, "11001100"));
    EXPECT_TRUE(Shows(37, Row8, "hi 12 lo 12"));
    EXPECT_TRUE(Shows(LeUnsigned, Row16, "9164 "));
    EXPECT_TRUE(Shows(BeSigned, Row16, "-13277 "));
    EXPECT_TRUE(Shows(BeUnsigned, Row16, "52259 "));
    EXPECT_TRUE(Shows(LeUnsigned, Row32, "20980684 "));
    EXPECT_TRUE(Shows(2, Row64, "64"));
    EXPECT_EQ(AttrAt(2, Row64), Attr(Cyan, Black));
    EXPECT_EQ(AttrAt(LeUnsigned, Row16), Attr(LightGrey, Black));
    EXPECT_TRUE(Shows(3, 25, "\xB5 text \xCC#@\x01"));
    EXPECT_TRUE(Shows(4, 19, " LE signed \xCD unsigned \xCD BE signed \xCD unsigned "));
}

// The window follows the cursor whichever way it moves.
TEST_F(ValueInspectorTest, TheReadingsFollowTheCursor) {
    const FileBytes bytes = Planted(600, 516, {0xCC, 0x23, 0x40, 0x01});
    const struct {
        const char* what;
        std::vector<Key> keys;
        const char* u8;
    } cases[] = {
        {"Right", {Scan(ScanRight)}, "35 "},
        {"Right and Left", {Scan(ScanRight), Scan(ScanLeft)}, "204"},
        {"Down", {Scan(ScanDown)}, "0  "},
        {"Goto", {{'g', 0}, {'5', 0}, {'1', 0}, {'8', 0}, {KeyEnter, 0}}, "64 "},
        {"Home", {Scan(ScanHome)}, "0  "},
    };
    for (const auto& c : cases) {
        SetUpToolsAgain();
        OpenAt(bytes, 516);
        PushKey('I');
        for (Key k : c.keys) Push({k});
        EXPECT_TRUE(ToolsStillRunning()) << c.what;
        EXPECT_TRUE(Shows(LeUnsigned, Row8, c.u8)) << c.what << "\n" << ScreenDump();
    }
}

TEST_F(ValueInspectorTest, ReadingsPastTheEndShowDashes) {
    OpenAt(FileBytes{1, 2, 3, 0x41}, 3);
    PushKey('I');
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(LeUnsigned, Row8, "65 "));
    EXPECT_TRUE(Shows(LeUnsigned, Row16, "-- "));
    EXPECT_TRUE(Shows(BeUnsigned, Row64, "-- "));
    EXPECT_TRUE(Shows(RightValues, Row64, "-- "));
    EXPECT_TRUE(Shows(10, 25, "A "));
}

// I again, or Esc, brings the help back; Esc then leaves the screen.
TEST_F(ValueInspectorTest, IOrEscBringsTheHelpBack) {
    for (const Key back : {Key{'i', 0}, Key{KeyEsc, 0}}) {
        SetUpToolsAgain();
        OpenAt(Planted(100, 0, {}), 0);
        Push({{'I', 0}, back});
        ASSERT_TRUE(ToolsStillRunning());
        EXPECT_TRUE(Shows(29, 19, "\xB5 Tools Help Window \xC6"));
        EXPECT_TRUE(Shows(30, 23, "I)nspect bytes."));
        EXPECT_EQ(AttrAt(30, 23), Attr(Cyan, Black));
    }
    ASSERT_TRUE(RunTools());
}

// Tab and Shift-Tab pick a reading; its bytes after the cursor are marked
// on blue in the view, and its value white on blue.
TEST_F(ValueInspectorTest, TabPicksAReadingAndMarksItsBytes) {
    OpenAt(Planted(100, 20, {'H', 'i', 0}), 20);
    PushKey('I');
    Tabs(U16 + 1);
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_EQ(AttrAt(LeUnsigned, Row16), Attr(White, Blue));
    EXPECT_EQ(AttrAt(NumberCellColumn(8), 3), Attr(LightGrey + Blinking, Magenta)); // the cursor, 20
    EXPECT_EQ(AttrAt(NumberCellColumn(9), 3), Attr(LightGrey, Blue));
    EXPECT_EQ(AttrAt(NumberCellColumn(10), 3), Attr(LightGrey, Black));

    // Shift-Tab from u16 back to s16, then round from the first to the last:
    // the text, which spans its two letters.
    PushScan(ScanShiftTab);
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_EQ(AttrAt(LeSigned, Row16), Attr(White, Blue));
    EXPECT_EQ(AttrAt(LeUnsigned, Row16), Attr(LightGrey, Black));
    for (int i = 0; i < 7; ++i) PushScan(ScanShiftTab);
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_EQ(tools->Inspector.Picked, Text);
    EXPECT_EQ(AttrAt(10, 25), Attr(White, Blue));
    EXPECT_EQ(AttrAt(NumberCellColumn(9), 3), Attr(LightGrey, Blue));
    EXPECT_EQ(AttrAt(NumberCellColumn(10), 3), Attr(LightGrey, Black));

    // Closed, nothing is marked; opened again, the same reading is picked.
    PushKey('I');
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_EQ(AttrAt(NumberCellColumn(9), 3), Attr(LightGrey, Black));
    PushKey('I');
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_EQ(AttrAt(10, 25), Attr(White, Blue));
}

// Tab and Enter do nothing while the help is shown.
TEST_F(ValueInspectorTest, TabAndEnterWaitForTheInspector) {
    OpenAt(Planted(100, 0, {7}), 0);
    Push({{KeyTab, 0}, {KeyEnter, 0}, Scan(ScanShiftTab)});
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_EQ(tools->Inspector.Picked, -1);
    EXPECT_TRUE(Shows(29, 19, "\xB5 Tools Help Window \xC6"));
    EXPECT_EQ(SaveBytes(), Planted(100, 0, {7}));
}

// The city's funds, 1,000,000 big-endian at 2980: M offers the picked
// reading's type, and Enter writes a new value as every change is written.
TEST_F(ValueInspectorTest, MMakesAVariableOfThePickedReadingAndEnterChangesIt) {
    const FileBytes city = Planted(4000, 2980, {0x00, 0x0F, 0x42, 0x40});
    OpenAt(city, 2980);
    PushKey('I');
    Tabs(S32Be + 1);
    Push({{'m', 0}, {KeyEnter, 0}, {KeyEnter, 0}, {KeyEnter, 0}});
    ASSERT_TRUE(ToolsStillRunning());
    ASSERT_EQ(table->VariableCount, 1);
    EXPECT_EQ(table->Records[0].Type, SignedLongBe);
    EXPECT_EQ(int32_t(table->Records[0].Offset), 2980);
    EXPECT_EQ(table->ValueTexts[0].Str(), "1000000");
    EXPECT_TRUE(Shows(56, 19, "\xB5 Value Inspector \xC6"));

    // Each run of the screen starts afresh on the queued keys, so the
    // dialog left open here is asked again from the start below.
    PushKey(KeyEnter);
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(3, 21, "Enter the new value of s32 BE at offset 2980."));
    EXPECT_TRUE(Shows(3, 23, "1000000"));
    PushKey(KeyEnter);
    Type("2000000");
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_EQ(SaveBytes(), Planted(4000, 2980, {0x00, 0x1E, 0x84, 0x80}));
    EXPECT_EQ(table->ValueTexts[0].Str(), "2000000");
    EXPECT_TRUE(Shows(BeSigned, Row32, "2000000 "));

    // Z takes it back like any other change; Esc closes the inspector, and
    // the next leaves the screen.
    Push({{'z', 0}, {KeyEsc, 0}});
    ASSERT_TRUE(RunTools());
    EXPECT_EQ(SaveBytes(), city);
}

TEST_F(ValueInspectorTest, AValueOutOfRangeIsRefusedAndNothingWritten) {
    const FileBytes bytes = Planted(100, 10, {5});
    for (const char* typed : {"256", "-1", "x"}) {
        SetUpToolsAgain();
        OpenAt(bytes, 10);
        PushKey('I');
        Tabs(U8 + 1);
        PushKey(KeyEnter);
        Type(typed);
        ASSERT_TRUE(ToolsStillRunning()) << typed;
        EXPECT_TRUE(Shows(21, 21, "INVALID VALUE or VALUE OUT OF RANGE.")) << typed;
        EXPECT_EQ(SaveBytes(), bytes) << typed;
    }
}

// Wolfenstein 3-D's health at 50: 25 in SAVEGAM0, 100 in SAVEGAM3.
TEST_F(ValueInspectorTest, SplitShowsBothFilesAndTheDifference) {
    SplitOn(Planted(200, 50, {25}), Planted(200, 50, {100}));
    tools->View.CursorOffset = 50;
    KeepCursorInView(*tools);
    PushKey('I');
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(LeUnsigned, Row8, "25 "));
    EXPECT_EQ(AttrAt(LeUnsigned, Row8), Attr(Yellow, Black));
    Tabs(U8 + 1);
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_NE(TextAt(1, 25, 80).find("\xB5 u8: 25 / 100  +75 \xC6"), std::string::npos) << TextAt(1, 25, 80);
}

// The examples on the real saves, when they are at hand.
TEST_F(ValueInspectorTest, TheRealSavesReadAsTheirFormatsSay) {
    const auto ultima = RealSave("ultima5-b_frigat/SAVED.GAM");
    const auto wolf = RealSave("wolf3d-savegam0/SAVEGAM0.WL6");
    const auto wolfBefore = RealSave("wolf3d-savegam3/SAVEGAM3.WL6");
    const auto city = RealSave("micropolis-haight/HAIGHT.CTY");
    if (!ultima || !wolf || !wolfBefore || !city) GTEST_SKIP() << "the real saves are not in /work/shared/realsaves";
    const struct {
        const FileBytes& save;
        int32_t at;
        int x, y;
        const char* shown;
    } cases[] = {
        {*ultima, 516, LeUnsigned, Row16, "9164 "},  {*ultima, 516, LeSigned, Row8, "-52 "},
        {*ultima, 516, BeUnsigned, Row16, "52259 "}, {*ultima, 516, BeSigned, Row16, "-13277 "},
        {*wolf, 40, LeSigned, Row32, "1300 "},        {*city, 2980, BeSigned, Row32, "1000000 "},
        {*city, 2980, LeSigned, Row32, "1078071040 "},
    };
    for (const auto& c : cases) {
        SetUpToolsAgain();
        OpenAt(c.save, c.at);
        PushKey('I');
        ASSERT_TRUE(ToolsStillRunning());
        EXPECT_TRUE(Shows(c.x, c.y, c.shown)) << c.at;
    }
    SetUpToolsAgain();
    SplitOn(*wolf, *wolfBefore);
    tools->View.CursorOffset = 50;
    KeepCursorInView(*tools);
    PushKey('I');
    Tabs(U8 + 1);
    ASSERT_TRUE(ToolsStillRunning());
    EXPECT_NE(TextAt(1, 25, 80).find("u8: 25 / 100  +75"), std::string::npos) << TextAt(1, 25, 80);
}
