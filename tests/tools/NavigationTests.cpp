// Display width, Goto offset and Alter a byte, on the headless console.
#include "support/ToolsTest.h"

class NavigationTest : public ToolsTest {
protected:
    // Runs one command on the tools screen: its key, then the text typed and
    // Enter; a refusal's box is closed with one more key.
    void RunCommand(char key, std::string_view typed) {
        // Cast to uint8_t first, so a char with the high bit set is not pushed as a negative key.
        PushKey(static_cast<uint8_t>(key));
        Type(typed);
        PushKey('x');   // closes an error box, or does nothing on the screen
        ASSERT_TRUE(RunTools());
    }
};

TEST_F(NavigationTest, DisplayWidth) {
    const struct {
        const char* typed;
        int width;
    } cases[] = {
        {"", 12},
        {"\x08\x08", 12}, // Backspace does nothing at the start; Enter on the offered 12
        {"2", 2},
        {"255", 255},
        {"$10", 16},
        {"1", 20},
        {"256", 20},
        {"12x", 20},
        {"-5", 20},
    };
    for (const auto& c : cases) {
        SetUpToolsAgain();
        OpenSave(1000);
        // Starting from 20 rather than the offered 12 lets a refused entry, which keeps 20, be
        // told apart from an accepted default.
        tools->View.RowWidth = 20;
        RunCommand('d', c.typed);
        EXPECT_EQ(tools->View.RowWidth, c.width) << c.typed;
        // At most 12 columns are drawn whatever the row width, so 255 shows 12 and 2 shows 2.
        EXPECT_EQ(tools->View.ColumnsShown, std::min(c.width, 12)) << c.typed;
    }
}

TEST_F(NavigationTest, DisplayWidthEmptiedFieldGivesTheDefault) {
    OpenSave(1000);
    tools->View.RowWidth = 20;
    // The two Dels empty the offered two-digit "12", and Enter on an empty field still gives 12.
    Push({{'D', 0}, Scan(ScanDel), Scan(ScanDel), {KeyEnter, 0}});
    ASSERT_TRUE(RunTools());
    EXPECT_EQ(tools->View.RowWidth, 12);
}

TEST_F(NavigationTest, DisplayWidthRefusalShowsMessageThree) {
    OpenSave(1000);
    PushKey('D');
    Type("256");
    // With no key to close it, the error box stays on the screen.
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(21, 21, "INVALID VALUE or VALUE OUT OF RANGE."));
}

TEST_F(NavigationTest, DisplayWidthKeepsAVisibleCursorAndDoesNotRealignTheView) {
    OpenSave(5000);
    tools->View.ViewTop = 100;
    tools->View.CursorOffset = 105;
    PushKey('d');
    Type("100");
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(tools->View.ViewTop, 100);
    EXPECT_EQ(tools->View.CursorOffset, 105);
    // With 100 bytes to a row, the second row of the view starts at 100 + 100 = 200; the view is
    // not moved to put the cursor on its first row.
    EXPECT_TRUE(Shows(1, 3, "     200\xCD\x10"));
    EXPECT_TRUE(Shows(70, 1, "SCREEN=100"));
    EXPECT_TRUE(Shows(29, 19, "\xB5 Tools Help Window \xC6"));
}

TEST_F(NavigationTest, DisplayWidthClearsCellsANarrowerRowNoLongerShows) {
    OpenSave(5000);
    PushKey('d');
    Type("4");
    EXPECT_TRUE(ToolsStillRunning());
    // Row 2 shows the bytes at offsets 0..3, whose values are 0..3, and the cells of the former 12
    // columns past them are blanked.
    EXPECT_TRUE(Shows(13, 2, "  0   1   2   3                                "));
    // The length 12 is given because the string holds a '\0', which would otherwise end it early.
    EXPECT_TRUE(Shows(68, 2, std::string("\x00\x01\x02\x03        ", 12)));
}

TEST_F(NavigationTest, GotoOffset) {
    const struct {
        const char* what;
        const char* typed;
        int32_t cursor, top;
        bool refused;
    } cases[] = {
        {"the last byte", "999", 999, 999, false},
        {"the file size is refused", "1000", 50, 48, true},
        {"a negative offset is refused", "-1", 50, 48, true},
        {"a letter is refused", "x", 50, 48, true},
        {"an empty entry changes nothing", "", 50, 48, false},
        {"a target on screen leaves the view", "60", 60, 48, false},
        {"a target off screen becomes the top-left cell", "500", 500, 500, false},
        {"hexadecimal", "$20", 32, 32, false},
    };
    for (const auto& c : cases) {
        SetUpToolsAgain();
        OpenSave(1000);
        tools->View.ViewTop = 48;
        tools->View.CursorOffset = 50;
        PushKey('g');
        Type(c.typed);
        EXPECT_TRUE(ToolsStillRunning()) << c.what;
        EXPECT_EQ(tools->View.CursorOffset, c.cursor) << c.what;
        EXPECT_EQ(tools->View.ViewTop, c.top) << c.what;
        // A refusal is recognised by the first 13 characters of the error box's first row.
        EXPECT_EQ(TextAt(21, 21, 13) == "INVALID VALUE", c.refused) << c.what;
    }
}

// In a file of more than ten million bytes, the offset fields are as wide as
// its last offset, so that every offset can be typed and offered whole.
TEST_F(NavigationTest, OffsetsOfLargeFilesFitTheirFields) {
    WriteHostFile("SAVE.DAT", "");
    // The last offset, 1234567890, has ten digits, so the fields have to take ten digits.
    std::filesystem::resize_file("SAVE.DAT", 1'234'567'891); // sparse: takes no room
    OpenSaveFile();
    PushKey('g');
    Type("1234567890");
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(tools->View.CursorOffset, 1234567890);
    EXPECT_TRUE(Shows(33, 1, "OFFSET=1234567890 FILESIZE=1234567891SCREEN= 12"))
        << "a size of ten digits shows whole";
    PushKey('m');
    // Enter takes the offered name, so the offset question then shows its offered offset.
    Type("");
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(40, 23, "1234567890")) << "the offered offset shows whole";
}

TEST_F(NavigationTest, GotoZeroOnAViewThatStartsThereLeavesIt) {
    OpenSave(1000);
    tools->View.CursorOffset = 30;
    PushKey('G');
    Type("0");
    ASSERT_TRUE(RunTools());
    EXPECT_EQ(tools->View.CursorOffset, 0);
    EXPECT_EQ(tools->View.ViewTop, 0);
}

TEST_F(NavigationTest, AlterWritesTheByteAtOnce) {
    const struct {
        const char* typed;
        int written; // -1: refused; -2: nothing typed
        const char* shown;
    } cases[] = {{"0", 0, "  0"},     {"255", 255, "255"}, {"$7F", 127, "127"}, {"256", -1, "  9"},
                 {"-1", -1, "  9"},   {"z", -1, "  9"},    {"", -2, "  9"}};
    for (const auto& c : cases) {
        SetUpToolsAgain();
        OpenSave(FileBytes(40, 9));
        // With 12 bytes to a row, offset 12 starts the view's second row, screen row 3, at column
        // 13, so the view's rereading of it shows there.
        tools->View.CursorOffset = 12;
        PushKey('a');
        Type(c.typed);
        EXPECT_TRUE(ToolsStillRunning()) << c.typed;
        FileBytes want(40, 9);
        // Only an accepted value changes the byte. A refusal (-1) or an empty entry (-2) leaves 9.
        if (c.written >= 0) want[12] = static_cast<uint8_t>(c.written);
        EXPECT_EQ(SaveBytes(), want) << c.typed;
        EXPECT_EQ(TextAt(21, 21, 13) == "INVALID VALUE", c.written == -1) << c.typed;
        EXPECT_TRUE(Shows(13, 3, c.shown)) << "the view reads the byte again";
    }
}

TEST_F(NavigationTest, AlterRefreshesOnlyTheVariablesThatHoldTheByte) {
    OpenSave(FileBytes(40, 0));
    AddVariable("Before", 5, UnsignedByte);
    AddVariable("Gold", 10, SignedLong);   // 10..13
    AddVariable("Word", 12, UnsignedWord); // 12..13
    AddVariable("After", 13, UnsignedByte);
    // The "old" marker shows which value texts were left unrefreshed.
    for (int i = 0; i < 4; ++i) table->ValueTexts[i].Set("old");
    tools->View.CursorOffset = 12;
    PushKey('A');
    Type("1");
    ASSERT_TRUE(RunTools());
    EXPECT_EQ(table->ValueTexts[0].Str(), "old");
    // Byte 12 set to 1 makes Gold's bytes 0, 0, 1, 0, which read little-endian are 1 << 16 =
    // 65536. Word's bytes 1, 0 read as 1. Before and After do not cover byte 12.
    EXPECT_EQ(table->ValueTexts[1].Str(), "65536");
    EXPECT_EQ(table->ValueTexts[2].Str(), "1");
    EXPECT_EQ(table->ValueTexts[3].Str(), "old");
    EXPECT_FALSE(ModuleFileExists()) << "the module file is not touched";
}

TEST_F(NavigationTest, AlterOnAnEmptyFileWritesNothing) {
    OpenSave(FileBytes{});
    PushKey('A');
    // An empty file has no byte at the cursor, so any value is refused.
    Type("7");
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(21, 21, "INVALID VALUE or VALUE OUT OF RANGE."));
    EXPECT_TRUE(SaveBytes().empty());
}
