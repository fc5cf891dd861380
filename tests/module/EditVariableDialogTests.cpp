// The Edit Variable dialog: what it accepts, refuses and shows, and when the
// module counts as changed.
#include "module/EditVariableDialog.h"
#include "support/ModuleTest.h"
#include "ui/ScreenKit.h"

class EditVariableDialogTest : public ModuleTest {
protected:
    // Each test edits this signed word at offset 10, and expected results are built from the same
    // starting record.
    VariableRecord edited = Var("Gold", 10, SignedWord);
    // This holds Refused and unchanged until a run of the dialog assigns a result to it.
    VariableEdit edit{Outcome::Refused, false};

    bool RunDialog() {
        // The saved game file is given as 100 bytes, so offsets 0 to 99 exist and a word at 99
        // would need byte 100.
        return RunScreen([&] { edit = EditVariableDialog(edited, 100); });
    }
    // Runs the dialog on keys; true when it ended on its own.
    bool Run(std::string_view name, std::string_view offset, std::vector<uint8_t> typeKeys) {
        // A field's text is followed by Enter unless it ends in Esc, so "Cash\x1b" types Cash and
        // then cancels. An empty text sends Enter alone, which keeps the field's current value.
        auto push = [](std::string_view text) {
            PushText(text);
            if (text.empty() || text.back() != KeyEsc) PushKey(KeyEnter);
        };
        push(name);
        push(offset);
        // Esc and Enter go in as character keys, and every other chooser key, such as ScanDown,
        // goes in as a scan code.
        for (uint8_t scan : typeKeys) scan == KeyEsc || scan == KeyEnter ? PushKey(scan) : PushScan(scan);
        return RunDialog();
    }
};

// Any typed field counts as a change, even the same offset 10 typed again; only Enter on every
// field leaves Changed false. "$10" is read as hexadecimal 16, and one step down from SignedWord
// in the chooser gives UnsignedByte, which fits at 99.
TEST_F(EditVariableDialogTest, ModuleChangedOnlyWhenSomethingWasEntered) {
    struct Case {
        const char* what;
        const char* name;
        const char* offset;
        std::vector<uint8_t> typeKeys;
        bool changed;
        VariableRecord result;
    };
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
        // The dialog writes into edited, so each case starts again from the original record.
        edited = Var("Gold", 10, SignedWord);
        ASSERT_TRUE(Run(c.name, c.offset, c.typeKeys)) << c.what;
        EXPECT_EQ(edit.How, Outcome::Done) << c.what;
        EXPECT_EQ(edit.Changed, c.changed) << c.what;
        // The records are compared through their module-file bytes.
        EXPECT_EQ(RecordBytes({edited}), RecordBytes({c.result})) << c.what;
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
        // With an error expected, a first run leaves the last key out, so the dialog must stop at
        // the box, and the box must show the message.
        if (*c.message) {
            HeadlessReset();
            EXPECT_FALSE(Run(c.name, c.offset, c.typeKeys)) << c.what << ": the error box waits for a key";
            EXPECT_NE(ScreenDump().find(c.message), std::string::npos) << c.what << "\n" << ScreenDump();
        }
        HeadlessReset();
        edited = Var("Gold", 10, SignedWord);
        auto keys = c.typeKeys;
        // The second run adds one more key to close the box, so the dialog can return Refused and
        // be checked for not touching the variable.
        if (*c.message) keys.push_back('x'); // closes the error box
        ASSERT_TRUE(Run(c.name, c.offset, keys)) << c.what;
        EXPECT_EQ(edit.How, *c.message ? Outcome::Refused : Outcome::Cancelled) << c.what;
        EXPECT_FALSE(edit.Changed) << c.what;
        EXPECT_EQ(RecordBytes({edited}), RecordBytes({Var("Gold", 10, SignedWord)})) << c.what;
    }
}

// Nothing is typed, yet the kept offset is checked against the 100-byte file: 150 lies past its
// end and -4 before its start. Both are refused, and the stored offset stays as it was.
TEST_F(EditVariableDialogTest, AKeptOffsetMustStillFitTheFile) {
    // Stored before the saved game file shrank, or by a damaged module.
    for (int32_t stored : {150, -4}) {
        HeadlessReset();
        edited = Var("Old", stored, UnsignedByte);
        ASSERT_TRUE(Run("", "", {'x'}));
        EXPECT_EQ(edit.How, Outcome::Refused) << stored;
        EXPECT_EQ(int32_t(edited.Offset), stored);
    }
}

TEST_F(EditVariableDialogTest, ShowsEachAcceptedField) {
    PushText("Cash");
    PushKey(KeyEnter);
    PushText("$20");
    PushKey(KeyEnter);
    // The keys run out in the type chooser, so the screen is read while the dialog is still open.
    EXPECT_FALSE(RunDialog()); // waiting in the chooser
    EXPECT_EQ(TextAt(54, 9, 17), "\xB5 Edit Variable \xC6");
    EXPECT_EQ(TextAt(49, 10, 11), "NAME : Cash");
    EXPECT_EQ(AttrAt(56, 10), Attr(LightGrey, Blue));
    // "$20" was typed, and the accepted field is shown in decimal as 32.
    EXPECT_EQ(TextAt(49, 11, 11), "OFFSET : 32");
    EXPECT_EQ(TextAt(49, 13, 17), "Choose a TYPE for");
    EXPECT_EQ(TextAt(49, 15, 27), " 4-byte  +/- 2,147,483,648 ");
    EXPECT_EQ(AttrAt(49, 17), Attr(White, Brown)) << "the chooser opens on the variable's type";
}

TEST_F(EditVariableDialogTest, TheOffsetFieldTakesEveryOffsetOfALargeFile) {
    PushKey(KeyEnter);
    PushText("98765432");
    PushKey(KeyEnter);
    // For a file of 100,000,000 bytes, the eight-digit offset must be accepted and shown in full.
    EXPECT_FALSE(RunScreen([&] { edit = EditVariableDialog(edited, 100'000'000); })); // in the chooser
    EXPECT_EQ(TextAt(49, 11, 17), "OFFSET : 98765432");
}
