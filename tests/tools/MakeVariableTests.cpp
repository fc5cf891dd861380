// Make a new variable: from the cursor to the module file, with what is
// offered, refused and cancelled.
#include <fcntl.h>
#include <sys/stat.h>

#include "support/ToolsTest.h"

class MakeVariableTest : public ToolsTest {
protected:
    // The error box puts its first row at column 21 for the invalid-value message and at column 12
    // for the past-end message, so either start counts as the error being shown.
    bool ShowsError(std::string_view text) { return Shows(12, 21, text) || Shows(21, 21, text); }
};

// Each stage runs the tools screen afresh on the keys so far.
TEST_F(MakeVariableTest, FoundOffsetBecomesAVariableInTheModuleFile) {
    // Each call rebuilds the session and the game, then replays the first `stage` answers: 0 only
    // opens the dialog, 1 types the name, 2 accepts the offered offset, 3 also picks the type.
    // Each block below then checks the screen after exactly that many answers.
    auto start = [&](int stage) {
        SetUpToolsAgain();
        FileBytes file(200, 0);
        // Read as a little-endian word, the bytes 0xDC, 0x05 give 220 + 5*256 = 1500, which is the
        // value text checked for the new variable.
        file[50] = 0xDC;
        file[51] = 0x05;
        OpenSave(file);
        // These two variables sit at offsets 10 and 100, so the new one at 50 has to be sorted in
        // between them, at index 1.
        AddVariable("Early", 10, UnsignedByte);
        AddVariable("Late", 100, 3);
        // The offset question offers the cursor, so an Enter at stage 2 answers 50.
        tools->View.CursorOffset = 50;
        PushKey('M');
        if (stage > 0) Type("Gold");
        if (stage > 1) PushKey(KeyEnter);
        if (stage > 2) ChooseTypeCode(UnsignedWord);
    };
    start(0);
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(23, 19, "\xB5 Make A New Variable \xC6"));
    EXPECT_TRUE(Shows(40, 21, "Enter a name or description for this"));
    EXPECT_TRUE(Shows(40, 22, "variable.  Enter up to 20 letters."));
    // The offered name numbers the variable one past the count, so two existing variables give
    // 0003.
    EXPECT_TRUE(Shows(40, 23, "Variable 0003       "));

    start(1);
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(3, 21, "NAME : Gold"));
    // The label keeps grey on black; the typed name, starting after the seven characters of "NAME
    // : ", is grey on blue.
    EXPECT_EQ(AttrAt(3, 21), Attr(LightGrey, Black));
    EXPECT_EQ(AttrAt(10, 21), Attr(LightGrey, Blue));
    EXPECT_TRUE(Shows(40, 21, "Enter the OFFSET (start position)    "));
    EXPECT_TRUE(Shows(40, 22, "for this variable.                   "));
    EXPECT_TRUE(Shows(40, 23, "50     "));

    start(2);
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(3, 22, "OFFSET : 50"));
    EXPECT_TRUE(Shows(40, 20, "Choose TYPE of variable."));

    start(3);
    ASSERT_TRUE(RunTools());
    ASSERT_EQ(table->VariableCount, 3);
    EXPECT_EQ(tools->MadeVariable, 1) << "sorted into place, and current";
    EXPECT_EQ(table->Records[1].Name.Str(), "Gold");
    EXPECT_EQ(int32_t(table->Records[1].Offset), 50);
    EXPECT_EQ(table->Records[1].Type, UnsignedWord);
    EXPECT_EQ(table->ValueTexts[1].Str(), "1500");
    // The module file is written in the same sorted order as the table, by offset 10, 50, 100.
    const auto records = ModuleFileRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].Name.Str(), "Early");
    EXPECT_EQ(records[1].Name.Str(), "Gold");
    EXPECT_EQ(records[2].Name.Str(), "Late");
}

TEST_F(MakeVariableTest, EmptyEntriesKeepWhatIsOffered) {
    OpenSave(100);
    tools->View.CursorOffset = 7;
    // The three Enters take the offered name, the cursor's offset 7 and the offered unsigned byte.
    Push({{'m', 0}, {KeyEnter, 0}, {KeyEnter, 0}, {KeyEnter, 0}});
    ASSERT_TRUE(RunTools());
    ASSERT_EQ(table->VariableCount, 1);
    EXPECT_EQ(table->Records[0].Name.Str(), "Variable 0001");
    EXPECT_EQ(int32_t(table->Records[0].Offset), 7);
    EXPECT_EQ(table->Records[0].Type, UnsignedByte);
    EXPECT_EQ(ModuleFileRecords().size(), 1u);
}

TEST_F(MakeVariableTest, OffsetsAndTypesThatDoNotFitAreRefused) {
    const struct {
        const char* what;
        const char* offset;
        int type; // 99: refused before the type is asked
        const char* error;
        int32_t wantOffset; // of the variable made, or -1
    } cases[] = {
        {"hexadecimal", "$10", UnsignedByte, nullptr, 16},
        {"the last byte as one byte", "99", UnsignedByte, nullptr, 99},
        {"the last byte as two bytes", "99", UnsignedWord, "Variables extend beyond end of SAVEFILE.", -1},
        {"four bytes ending on the last byte", "96", SignedLong, nullptr, 96},
        {"four bytes one past", "97", SignedLong, "Variables extend beyond end of SAVEFILE.", -1},
        {"the file size", "100", 99, "Variables extend beyond end of SAVEFILE.", -1},
        {"negative", "-1", 99, "INVALID VALUE or VALUE OUT OF RANGE.", -1},
        {"not a number", "1x", 99, "INVALID VALUE or VALUE OUT OF RANGE.", -1},
        {"a text of 20 letters up to the end", "80", 20, nullptr, 80},
    };
    // The file holds 100 bytes, so its last offset is 99. A word at 99 would need byte 100, and a
    // long at 97 would need bytes up to 100.
    for (const auto& c : cases) {
        SetUpToolsAgain();
        OpenSave(100);
        PushKey('M');
        Type("Name");
        Type(c.offset);
        // Offsets refused at the offset question never reach the type question, so no type key is
        // pushed for them.
        if (c.type != 99) ChooseTypeCode(c.type);
        EXPECT_TRUE(ToolsStillRunning()) << c.what;
        // A refused entry must leave both the table and the module file as they were.
        if (c.error) {
            EXPECT_TRUE(ShowsError(c.error)) << c.what << "\n" << ScreenDump();
            EXPECT_EQ(table->VariableCount, 0) << c.what;
            EXPECT_FALSE(ModuleFileExists()) << c.what;
        } else {
            ASSERT_EQ(table->VariableCount, 1) << c.what;
            EXPECT_EQ(int32_t(table->Records[0].Offset), c.wantOffset) << c.what;
            EXPECT_EQ(table->Records[0].Type, c.type) << c.what;
        }
    }
}

TEST_F(MakeVariableTest, EscAtAnyQuestionAddsNothing) {
    for (int answered = 0; answered < 3; ++answered) {
        SetUpToolsAgain();
        OpenSave(100);
        PushKey('m');
        if (answered > 0) Type("Gold");
        // After the name and the offset are answered, the Esc lands on the type question.
        if (answered > 1) Type("5");
        PushKey(KeyEsc);
        EXPECT_TRUE(ToolsStillRunning()) << answered;
        EXPECT_EQ(table->VariableCount, 0) << answered;
        EXPECT_FALSE(ModuleFileExists()) << answered;
    }
}

TEST_F(MakeVariableTest, AnEmptyFileTakesNoVariable) {
    OpenSave(FileBytes{});
    Push({{'m', 0}, {KeyEnter, 0}, {KeyEnter, 0}});
    EXPECT_TRUE(ToolsStillRunning());
    // An empty file has no last byte, so the limit given in the message is its size minus one,
    // that is -1.
    EXPECT_TRUE(Shows(10, 22, "variable may extend past OFFSET -1.  Operation aborted"));
    EXPECT_EQ(table->VariableCount, 0);
}

// In a start-up directory that refuses new files the module file cannot be
// written: the user is told, and the variable stays in the table until the
// game is closed. The kernel refuses nothing to root, so the screen runs as an
// ordinary user in a child process.
TEST_F(MakeVariableTest, AModuleThatCannotBeSavedKeepsTheVariableAndSaysSo) {
    OpenSave(200);
    // Takes away write permission on the current directory, so the module file cannot be created
    // there.
    ASSERT_EQ(chmod(".", 0555), 0);
    const int status = RunAsOrdinaryUser([&] {
        // If the probe file can still be created, the check cannot happen, so the child reports 3.
        // Each other nonzero return names the check that failed.
        if (open("PROBE", O_WRONLY | O_CREAT | O_EXCL, 0666) >= 0) return 3; // the directory does not refuse
        PushKey('M');
        Type("Gold");
        // The two Enters take the offered offset and type.
        PushKey(KeyEnter);
        PushKey(KeyEnter);
        if (!ToolsStillRunning()) return 4;
        if (!Shows(15, 21, "The MODULE FILE cannot be saved in this directory:")) return 5;
        if (!Shows(31, 22, "File access denied.")) return 6;
        if (!Shows(14, 23, "The new variables are kept until the game is closed.")) return 7;
        if (table->VariableCount != 1 || table->Records[0].Name.Str() != "Gold") return 8;
        return 0;
    });
    // Restores write permission whatever the child returned, before the skip or the checks below
    // can end the test.
    chmod(".", 0700);
    if (status == -1) GTEST_SKIP() << "cannot run as an ordinary user";
    EXPECT_EQ(status, 0);
    // Checked in the parent after the child has ended: the refused write left no module file
    // behind.
    EXPECT_FALSE(ModuleFileExists());
}
