// The line input editor: its keys, the field's look and cursor, and the
// number field.
#include "support/ScreenTest.h"
#include "ui/LineEditor.h"
#include "ui/ScreenKit.h"

// Each test queues keys and then runs one edit at (10, 5) through Edit; the two fields below keep
// what that edit returned.
class LineEditorTest : public ScreenTest {
protected:
    // Has a value only when the edit ended with Enter, as the key table checks against each case's
    // end character.
    std::optional<std::string> answer; // nothing after Esc
    std::string result;                 // the answer, or "" after Esc
    // Edits a field of the given width at (10, 5) over the initial text.
    void Edit(int width, std::string_view initial) {
        // RunScreen gives false when the key queue runs dry before the editor returns, so a case
        // whose keys never reach Enter or Esc fails here. An ASSERT in a helper only leaves Edit,
        // not the test that called it.
        ASSERT_TRUE(RunScreen([&] { answer = EditLine(10, 5, width, initial); })) << "the edit did not end";
        // Esc and an unchanged Enter both leave "" here, so cases that must tell them apart also
        // look at answer.
        result = answer.value_or("");
    }
};

TEST_F(LineEditorTest, KeyTable) {
    struct Case {
        const char* what;
        // A nonzero char is queued as an ordinary key; otherwise the scan code is queued as an
        // extended key.
        std::vector<std::pair<uint8_t, uint8_t>> keys; // (char, scan)
        const char* expected;
        uint8_t endChar;
    };
    auto text = [](const char* s) {
        std::vector<std::pair<uint8_t, uint8_t>> k;
        for (; *s; ++s) k.push_back({static_cast<uint8_t>(*s), 0});
        return k;
    };
    auto plus = [](std::vector<std::pair<uint8_t, uint8_t>> a, std::vector<std::pair<uint8_t, uint8_t>> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Enter is 13, Esc 27 and Backspace 8.
    const std::pair<uint8_t, uint8_t> enter{13, 0}, esc{27, 0}, right{0, ScanRight}, left{0, ScanLeft},
        home{0, ScanHome}, end{0, ScanEnd}, del{0, ScanDel}, ins{0, ScanIns}, bs{8, 0};
    // Every case edits "Variable 0001" in a 20-wide field. In "End after typing", "ab" replaces
    // the offered text, yet End still jumps to position 13, the initial text's length. So 'c'
    // lands at index 13, and the gap between "ab" and 'c' comes back as 11 blanks.
    const std::vector<Case> cases = {
        {"typing replaces the offered text", plus(text("Gold"), {enter}), "Gold", 13},
        {"moving right first edits inside", {right, {'X', 0}, enter}, "VXriable 0001", 13},
        {"Enter at once keeps the old value", {enter}, "", 13},
        {"Esc after typing gives nothing", plus(text("Gold"), {esc}), "", 27},
        {"Del at the first position", {del, enter}, "ariable 0001", 13},
        {"a leading space only moves on but counts as a change", {{' ', 0}, enter}, "Variable 0001", 13},
        {"End goes to the end of the initial text", {end, {'!', 0}, enter}, "Variable 0001!", 13},
        {"End after typing still goes to the end of the initial text",
         plus(text("ab"), {end, {'c', 0}, enter}), "ab           c", 13},
        {"Home and Left stop at the start", {right, right, home, left, {'Z', 0}, enter}, "Z", 13},
        {"Backspace blanks to the left without moving the rest", {right, right, right, bs, enter},
         "Va iable 0001", 13},
        {"Backspace at the first position does nothing", {bs, enter}, "", 13},
        {"Ins and unknown keys are ignored", {ins, {0, 0x3B}, {1, 0}, enter}, "", 13},
    };
    for (const auto& c : cases) {
        HeadlessReset();
        // A pair such as {1, 0} is therefore a key with character 1, while {0, 0x3B} is an
        // extended key.
        for (auto [ch, scan] : c.keys) ch ? PushKey(ch) : PushScan(scan);
        Edit(20, "Variable 0001");
        EXPECT_EQ(result, c.expected) << c.what;
        EXPECT_EQ(answer.has_value(), c.endChar == KeyEnter) << c.what;
    }
}

// Once the cursor sits on the third and last cell, it stays there. 'd' and then 'e' each overwrite
// that cell: "abc" becomes "abd" and then "abe".
TEST_F(LineEditorTest, ShortFieldStopsAtItsLastPosition) {
    PushText("abcde");
    PushKey(KeyEnter);
    Edit(3, "");
    EXPECT_EQ(result, "abe");
    EXPECT_EQ(TextAt(10, 5, 3), "abe");
}

// With "ABCD" in four cells, Backspace on cell 4 blanks cells 3 and 4. The result comes back as
// "AB", with no trailing blanks.
TEST_F(LineEditorTest, BackspaceAtTheLastPositionBlanksTwoCells) {
    PushScan(ScanEnd); // a full field: End is its last position
    PushKey(KeyBackspace);
    PushKey(KeyEnter);
    Edit(4, "ABCD");
    EXPECT_EQ(result, "AB");
}

// The whole field, cells 10 to 14, is drawn white on red. Afterwards the caller's yellow on blue
// is back and the cursor is hidden.
TEST_F(LineEditorTest, FieldIsWhiteOnRedAndColoursComeBack) {
    SetTextBackground(Blue);
    SetTextColor(Yellow);
    PushText("x");
    PushKey(KeyEsc);
    Edit(5, "old");
    EXPECT_EQ(AttrAt(10, 5), Attr(White, Red));
    EXPECT_EQ(AttrAt(14, 5), Attr(White, Red));
    EXPECT_EQ(TextAt(10, 5, 5), "x    ") << "after Esc the field still shows what was typed";
    EXPECT_EQ(GetTextAttr(), Attr(Yellow, Blue));
    EXPECT_FALSE(IsCursorVisible());
}

// The queue runs out after two Rights, so RunScreen returns false with the editor still open and
// its cursor can be inspected: column 10 plus two moves gives 12.
TEST_F(LineEditorTest, CursorFollowsThePositionWhileEditing) {
    PushScan(ScanRight);
    PushScan(ScanRight);
    bool visible = false;
    EXPECT_FALSE(RunScreen([&] { EditLine(10, 5, 8, "abc"); }));
    visible = IsCursorVisible();
    EXPECT_TRUE(visible);
    EXPECT_EQ(CursorColumn(), 12);
    EXPECT_EQ(CursorRow(), 5);
}

// The \r and \xFF cells, columns 11 and 13, show \xDB in blinking white on red; 'b' at column 12
// keeps the plain field colours.
TEST_F(LineEditorTest, UnprintableCharactersShowAsBlinkingBlocks) {
    PushKey(KeyEnter);
    Edit(6, std::string("a\rb\xFF", 4));
    EXPECT_EQ(TextAt(10, 5, 4), "a\xDB" "b\xDB");
    EXPECT_EQ(AttrAt(11, 5), Attr(White + Blinking, Red));
    EXPECT_EQ(AttrAt(12, 5), Attr(White, Red));
}

// Two Dels empty the field, so the result is "", while the cells show "ab" again, padded to the
// width of 5.
TEST_F(LineEditorTest, EmptiedFieldShowsTheInitialTextAgain) {
    PushScan(ScanDel);
    PushScan(ScanDel);
    PushKey(KeyEnter);
    Edit(5, "ab");
    EXPECT_EQ(result, "");
    EXPECT_EQ(TextAt(10, 5, 5), "ab   ");
}

// The initial "5" is not returned: Enter at once gives Empty. "$FF" is read as 255, and a value
// beyond the int32_t range is NotANumber. Value is 0 in every case except Typed.
TEST_F(LineEditorTest, ANumberFieldSaysHowItWasLeft) {
    const struct {
        const char* typed;
        NumberEntry::Ending how;
        int32_t value;
    } cases[] = {
        {"42\r", NumberEntry::Typed, 42},       {"$FF\r", NumberEntry::Typed, 255},
        {"-7\r", NumberEntry::Typed, -7},       {"\r", NumberEntry::Empty, 0},
        {"4x\r", NumberEntry::NotANumber, 0},   {"12\x1b", NumberEntry::Cancelled, 0},
        {"99999999999\r", NumberEntry::NotANumber, 0},
    };
    for (const auto& c : cases) {
        HeadlessReset();
        PushText(c.typed);
        // No case expects this starting value, so an entry the editor never set would not pass.
        NumberEntry entry{NumberEntry::Typed, -1};
        ASSERT_TRUE(RunScreen([&] { entry = EditNumber(10, 5, 11, "5"); })) << c.typed;
        EXPECT_EQ(entry.How, c.how) << c.typed;
        EXPECT_EQ(entry.Value, c.value) << c.typed;
    }
}
