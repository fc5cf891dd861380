// The type M offers after a Find or a V, and only at the place found.
#include "support/ToolsTest.h"

// What M offers as the type of a new variable: the type of the number the
// last Find or V found at the cursor, so that Enter, Enter, Enter makes it.
class OfferedTypeTest : public ToolsTest {
protected:
    // M with the name, offset and type offered: the type of the variable made.
    int TypeMadeByM() {
        Push({{'M', 0}, {KeyEnter, 0}, {KeyEnter, 0}, {KeyEnter, 0}});
        EXPECT_TRUE(RunTools());
        return tools->MadeVariable >= 0 ? table->Records[tools->MadeVariable].Type : 99;
    }
    // The saved game file with these bytes at offset 40.
    void OpenSaveWith(const FileBytes& bytes) {
        FileBytes file(100, 0xEE);
        std::copy(bytes.begin(), bytes.end(), file.begin() + 40);
        OpenSave(file);
    }
};

TEST_F(OfferedTypeTest, AfterANumericFindTheSizeOfTheBytesFound) {
    const struct {
        const char* typed;
        FileBytes bytes;
        int type;
    } cases[] = {
        {"100", {100}, UnsignedByte},
        {"9164", {0xCC, 0x23}, UnsignedWord},
        {"70000", {0x70, 0x11, 0x01}, SignedLong},
        {"16777216", {0, 0, 0, 1}, SignedLong},
    };
    for (const auto& c : cases) {
        SetUpToolsAgain();
        OpenSaveWith(c.bytes);
        Push({{'F', 0}, {'N', 0}});
        Type(c.typed);
        EXPECT_EQ(TypeMadeByM(), c.type) << c.typed;
        EXPECT_EQ(int32_t(table->Records[tools->MadeVariable].Offset), 40) << c.typed;
    }
}

// Only while the cursor is on the number found, then from its first byte;
// a text found offers the usual unsigned byte.
TEST_F(OfferedTypeTest, OnlyOnTheNumberFound) {
    OpenSaveWith({0xCC, 0x23, 'G', 'O', 'L', 'D'});
    Push({{'F', 0}, {'N', 0}});
    Type("9164");
    PushScan(ScanRight);
    EXPECT_EQ(TypeMadeByM(), UnsignedWord) << "on the number's second byte";
    EXPECT_EQ(int32_t(table->Records[tools->MadeVariable].Offset), 40);

    PushScan(ScanRight);
    EXPECT_EQ(TypeMadeByM(), UnsignedByte) << "the cursor left the number";
    EXPECT_EQ(int32_t(table->Records[tools->MadeVariable].Offset), 42);

    PushScan(ScanLeft);
    PushScan(ScanLeft);
    EXPECT_EQ(TypeMadeByM(), UnsignedWord) << "and came back to it";

    Push({{'F', 0}, {'T', 0}});
    Type("gold");
    PushScan(ScanRight);
    EXPECT_EQ(TypeMadeByM(), UnsignedByte);
    EXPECT_EQ(int32_t(table->Records[tools->MadeVariable].Offset), 43) << "a text is no number";
}

// Goto away and back onto what Find or V found: M still offers its type,
// at any kept place of V; elsewhere the unsigned byte.
TEST_F(OfferedTypeTest, AfterGotoOntoTheFoundNumberItsTypeStays) {
    FileBytes before(100, 0xEE), after(100, 0xEE);
    for (int at : {20, 60}) before[at] = 100, before[at + 1] = 0, after[at] = 25, after[at + 1] = 0;
    SplitOn(after, before);
    PushKey('V');
    PushScan(ScanUp); // from the unsigned byte to the signed word
    Push({{KeyEnter, 0}, {KeyEnter, 0}}); // from x to y
    Type("100");
    Type("25");
    PushKey('G');
    Type("5");
    EXPECT_EQ(TypeMadeByM(), UnsignedByte) << "away from the places";
    const struct {
        const char* offset;
        int type;
        int32_t made;
    } cases[] = {{"20", SignedWord, 20}, {"61", SignedWord, 60}, {"62", UnsignedByte, 62}};
    for (const auto& c : cases) {
        PushKey('G');
        Type(c.offset);
        EXPECT_EQ(TypeMadeByM(), c.type) << c.offset;
        EXPECT_EQ(int32_t(table->Records[tools->MadeVariable].Offset), c.made) << c.offset;
    }

    // A Find of 2 bytes, then Goto elsewhere and back.
    Push({{'F', 0}, {'N', 0}});
    Type("61166"); // EE EE
    PushKey('G'); // away from the match at 63, the first EE EE after the cursor
    Type("21");
    PushKey('G');
    Type("64");
    EXPECT_EQ(TypeMadeByM(), UnsignedWord);
    EXPECT_EQ(int32_t(table->Records[tools->MadeVariable].Offset), 63);
}

TEST_F(OfferedTypeTest, AtAPlaceOfValueChangesTheTypeSearchedFor) {
    FileBytes before(100, 0xEE), after(100, 0xEE);
    before[40] = 100, before[41] = 0;
    after[40] = 25, after[41] = 0;
    SplitOn(after, before);
    PushKey('V');
    PushScan(ScanUp); // from the unsigned byte to the signed word
    Push({{KeyEnter, 0}, {KeyEnter, 0}});         // from x to y
    Type("100");
    Type("25");
    EXPECT_EQ(TypeMadeByM(), SignedWord);
    EXPECT_EQ(int32_t(table->Records[tools->MadeVariable].Offset), 40);
}
