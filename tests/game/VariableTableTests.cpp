// The variable table: the sort by offset, loading and saving the module
// file, and reading and writing values in the saved game file.
#include "support/ModuleTest.h"

namespace {
std::vector<int32_t> Offsets(const VariableTable& table) {
    std::vector<int32_t> offsets;
    for (int i = 0; i < table.VariableCount; ++i) offsets.push_back(table.Records[i].Offset);
    return offsets;
}
std::vector<std::string> Names(const VariableTable& table) {
    std::vector<std::string> names;
    for (int i = 0; i < table.VariableCount; ++i) names.push_back(table.Records[i].Name.Str());
    return names;
}
std::vector<VariableRecord> Numbered(int count) {
    std::vector<VariableRecord> records;
    for (int i = 0; i < count; ++i) records.push_back(Var("V" + std::to_string(i), i, UnsignedByte));
    return records;
}
} // namespace

// Equal offsets keep their original order. For the first case, offsets {5,3,5,1,3} sort to indices
// 3 (offset 1), 1 and 4 (offset 3), then 0 and 2 (offset 5), so current 2 ends at position 4.
TEST(SortByOffset, IsStableAndKeepsTheCurrentRecord) {
    struct Case {
        std::vector<int32_t> offsets;
        int current;
        std::vector<std::string> sortedNames; // names are the original indices
        int currentAfter;
    };
    const Case cases[] = {
        {{5, 3, 5, 1, 3}, 2, {"3", "1", "4", "0", "2"}, 4},
        {{5, 3, 5, 1, 3}, 0, {"3", "1", "4", "0", "2"}, 3},
        {{10, 20, 30, 5}, 3, {"3", "0", "1", "2"}, 0},  // an append below all others
        {{10, 20, 30, 5}, 1, {"3", "0", "1", "2"}, 2},
        {{7, 7, 7}, 1, {"0", "1", "2"}, 1},
        {{-1, 2147483647, INT32_MIN}, 0, {"2", "0", "1"}, 1},  // signed comparison
        {{3, 2, 1}, 5, {"2", "1", "0"}, 5},  // a current past the records is left alone
    };
    for (const auto& c : cases) {
        // Eight slots hold the longest case, which has five records.
        VariableRecord records[8];
        ValueText values[8];
        int n = static_cast<int>(c.offsets.size());
        for (int i = 0; i < n; ++i) {
            records[i] = Var(std::to_string(i), c.offsets[static_cast<size_t>(i)], UnsignedByte);
            // Each value carries its record's original index, so the check below can see that a
            // value moved together with its record.
            values[i].Set("value " + std::to_string(i));
        }
        // SortByOffset updates current in place to the new position of the same record. The first
        // case checks this and the last case, a current past the records, shows it left unchanged.
        int current = c.current;
        SortByOffset(records, values, n, current);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(records[i].Name.Str(), c.sortedNames[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(values[i].Str(), "value " + records[i].Name.Str()) << "values move with their records";
        }
        EXPECT_EQ(current, c.currentAfter);
    }
}

class VariableTableTest : public ModuleTest {};

// No module file: the load reports it sound and leaves the table empty. The first record is reset
// to an empty-named UnsignedByte, and GAME.MDL is not created.
TEST_F(VariableTableTest, AMissingOrEmptyModuleLoadsEmptyAndWritesNothing) {
    WriteHostFile("SAVE.DAT", "0123456789");
    OpenSaveFile();
    // A leftover record, so the test can see that the load clears it.
    table->Records[0] = Var("stale", 9, 5);
    EXPECT_EQ(LoadModule(*table, *game), ModuleFileSound);
    EXPECT_EQ(table->VariableCount, 0);
    EXPECT_EQ(table->Records[0].Type, UnsignedByte);
    EXPECT_EQ(table->Records[0].Name.Size(), 0);
    EXPECT_FALSE(HostPathExists("GAME.MDL"));

    WriteHostFile("GAME.MDL", "");
    EXPECT_EQ(LoadModule(*table, *game), ModuleFileSound);
    EXPECT_EQ(table->VariableCount, 0);
    EXPECT_EQ(ReadHostFile("GAME.MDL"), "");
}

TEST_F(VariableTableTest, LoadsInFileOrderWithTheValuesThatLieInside) {
    // Out of order, as another program may write it: kept as it stands.
    LoadGame("0123456789", {Var("c", 8, 2), Var("a", 0, UnsignedByte), Var("past", 9, UnsignedWord),
                            Var("far", 1000, SignedByte)});
    // Load order is file order, not offset order.
    EXPECT_EQ(Offsets(*table), (std::vector<int32_t>{8, 0, 9, 1000}));
    EXPECT_EQ(table->ValueTexts[0].Str(), "89");
    // Offset 0 holds '0', read as an unsigned byte: 48. The two-letter text at offset 8 above
    // reads "89".
    EXPECT_EQ(table->ValueTexts[1].Str(), "48");
    // An UnsignedWord at offset 9 needs bytes 9 and 10, but the file has ten bytes, so no value is
    // read. The same holds for offset 1000.
    EXPECT_EQ(table->ValueTexts[2].Str(), "");
    EXPECT_EQ(table->ValueTexts[3].Str(), "");
    // The next append sorts the table.
    EXPECT_EQ(AppendVariable(*table, *game, Var("b", 5, UnsignedByte)).Index, 1);
    EXPECT_EQ(Names(*table), (std::vector<std::string>{"a", "b", "c", "past", "far"}));
}

TEST_F(VariableTableTest, ADamagedModuleIsNotLoadedAndNotTouched) {
    struct Case {
        const char* what;
        std::string bytes;
        ModuleFileCheck check;
    };
    const Case cases[] = {
        {"1001 records", RecordBytes(Numbered(1001)), ModuleFileTooLong},
        {"a partial last record", RecordBytes(Numbered(2)) + "partial", ModuleFilePartialRecord},
        {"less than one record", "x", ModuleFilePartialRecord},
    };
    // 2000 bytes, so every Numbered variable (offsets 0 to 999) lies inside the save.
    WriteHostFile("SAVE.DAT", std::string(2000, 'x'));
    OpenSaveFile();
    for (const auto& c : cases) {
        WriteHostFile("GAME.MDL", c.bytes);
        EXPECT_EQ(LoadModule(*table, *game), c.check) << c.what;
        EXPECT_EQ(table->VariableCount, 0) << c.what;
        // A rejected module file is left byte for byte as it was.
        EXPECT_EQ(ReadHostFile("GAME.MDL"), c.bytes) << c.what;
    }
    // 1000 records is the most a module file may hold. Record 999 sits at offset 999 and reads
    // 'x', 120.
    WriteModule(Numbered(1000));
    EXPECT_EQ(LoadModule(*table, *game), ModuleFileSound);
    EXPECT_EQ(table->VariableCount, 1000);
    EXPECT_EQ(table->ValueTexts[999].Str(), "120");
}

TEST_F(VariableTableTest, SavesTheRecordsByteForByte) {
    // Bytes after a name's last character are kept as the file had them.
    VariableRecord odd = Var("Hp", 4, SignedWord);
    // Bytes past "Hp" in the name field still come back out when the file is saved.
    odd.Name.Chars[5] = 'Q';
    std::vector<VariableRecord> records = {Var("Gold", 0, SignedLong), odd};
    LoadGame("0123456789", records);
    EXPECT_EQ(ReplaceVariable(*table, *game, 0, Var("Cash", 0, UnsignedWord)).Index, 0);
    records[0] = Var("Cash", 0, UnsignedWord);
    EXPECT_EQ(ReadHostFile("GAME.MDL"), RecordBytes(records));
    // An UnsignedWord at offset 0 reads '0' then '1', least significant first: 48 + 256 * 49 =
    // 12592.
    EXPECT_EQ(table->ValueTexts[0].Str(), std::to_string('0' + 256 * '1'));
}

TEST_F(VariableTableTest, ReplaceMovesTheRecordToItsPlace) {
    LoadGame("0123456789", {Var("a", 1, UnsignedByte), Var("b", 2, UnsignedByte), Var("c", 3, UnsignedByte)});
    // Now past the end: an empty value.
    EXPECT_EQ(ReplaceVariable(*table, *game, 0, Var("a", 20, UnsignedByte)).Index, 2);
    // Offset 20 is past b (2) and c (3), so the replaced record moves to the end.
    EXPECT_EQ(Names(*table), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(table->ValueTexts[2].Str(), "");
    // b, now first, reads '2' at offset 2, which is 50.
    EXPECT_EQ(table->ValueTexts[0].Str(), "50");
}

TEST_F(VariableTableTest, DeletingTheLastVariableErasesTheFileAndAnAppendBringsItBack) {
    LoadGame("0123456789", {Var("a", 1, UnsignedByte), Var("b", 2, UnsignedByte), Var("c", 3, UnsignedByte)});
    DeleteVariable(*table, *game, 1);
    EXPECT_EQ(Names(*table), (std::vector<std::string>{"a", "c"}));
    // c moves down into index 1 and keeps its value, '3' = 51.
    EXPECT_EQ(table->ValueTexts[1].Str(), "51");
    EXPECT_EQ(ReadHostFile("GAME.MDL"), RecordBytes({Var("a", 1, UnsignedByte), Var("c", 3, UnsignedByte)}));
    // Index 1 first, then 0, so each index still names a record when it is deleted.
    for (int i : {1, 0}) DeleteVariable(*table, *game, i);
    EXPECT_EQ(table->VariableCount, 0);
    EXPECT_FALSE(HostPathExists("GAME.MDL"));
    AppendVariable(*table, *game, Var("new", 9, UnsignedByte));
    // The first append after the file was erased writes it again with just that record. Offset 9
    // reads '9', 57.
    EXPECT_EQ(ReadHostFile("GAME.MDL"), RecordBytes({Var("new", 9, UnsignedByte)}));
    EXPECT_EQ(table->ValueTexts[0].Str(), "57");
}

TEST_F(VariableTableTest, ANewVariableBelowAllOthersBecomesTheFirst) {
    LoadGame("0123456789", {Var("a", 3, UnsignedByte), Var("b", 3, UnsignedByte)});
    AppendVariable(*table, *game, Var("low", 2, UnsignedByte));
    // A new record whose offset equals existing ones goes after them: low (2), a (3), b (3), then
    // same (3) at index 3.
    EXPECT_EQ(AppendVariable(*table, *game, Var("same", 3, UnsignedByte)).Index, 3);
    EXPECT_EQ(Names(*table), (std::vector<std::string>{"low", "a", "b", "same"}));
    EXPECT_EQ(AppendVariable(*table, *game, Var("lowest", 0, UnsignedByte)).Index, 0);
    EXPECT_EQ(table->ValueTexts[0].Str(), "48");
}

TEST_F(VariableTableTest, TheTableIsNeverFilledBeyondItsLimit) {
    LoadGame(std::string(2000, 'x'), Numbered(1000));
    // The table already holds MaxVariables records. The append changes neither the table nor the
    // module file.
    AppendVariable(*table, *game, Var("one too many", 5, UnsignedByte));
    EXPECT_EQ(table->VariableCount, MaxVariables);
    EXPECT_EQ(ReadHostFile("GAME.MDL"), RecordBytes(Numbered(1000)));
}

TEST_F(VariableTableTest, OnlyVariablesWhollyInsideTheFileLieInside) {
    const int32_t size = 10;
    struct Case {
        int32_t offset;
        int type;
        bool inside;
    };
    // With a 10-byte file, a variable is inside only if offset + width <= 10. Offset 9 + byte 1 =
    // 10 fits; 9 + word 2 = 11 does not; 6 + long 4 = 10 fits. A ten-letter text fits only at
    // offset 0. Negative offsets, unknown types and an offset whose sum passes INT32_MAX are all
    // outside.
    const Case cases[] = {
        {9, UnsignedByte, true}, {9, UnsignedWord, false}, {8, UnsignedWord, true}, {6, SignedLong, true},
        {7, SignedLong, false},  {0, 10, true},            {1, 10, false},         {-1, UnsignedByte, false},
        {0, 21, false},          {0, -5, false},           {2147483647, SignedLong, false},
    };
    for (const auto& c : cases) EXPECT_EQ(LiesInsideSaveFile(Var("v", c.offset, c.type), size), c.inside) << c.offset << " " << c.type;
}

class ValueFileTest : public ModuleTest {
protected:
    // A 16-byte saved game file of 0xAA with one variable at offset 4.
    void OneVariable(int type, std::string_view saveBytes = std::string(16, '\xAA')) {
        // SetUp runs again before each load, so a loop of cases can use one test body and start
        // each case on fresh files.
        SetUp();
        LoadGame(saveBytes, {Var("V", 4, type)});
    }
    void Store(std::string_view text, int index = 0) { WriteValue(*table, *game, index, text); }
    // Reads the value from the save file, not from the texts cached at load.
    std::string ReadBack(int index) { return ReadValueText(*game, table->Records[index]); }
};

TEST_F(ValueFileTest, WritesNumbersLeastSignificantByteFirstAndReadsThemBack) {
    struct Case {
        int type;
        const char* text;
        std::string bytes;
        const char* readBack;
    };
    const Case cases[] = {
        {SignedLong, "$FFFFFFFF", Bytes({0xFF, 0xFF, 0xFF, 0xFF}), "-1"},
        {SignedLong, "-2", Bytes({0xFE, 0xFF, 0xFF, 0xFF}), "-2"},
        {SignedLong, "305419896", Bytes({0x78, 0x56, 0x34, 0x12}), "305419896"},
        {UnsignedWord, "$1234", Bytes({0x34, 0x12}), "4660"},
        {UnsignedWord, "65535", Bytes({0xFF, 0xFF}), "65535"},
        {SignedWord, "-2", Bytes({0xFE, 0xFF}), "-2"},
        {SignedWord, "-1", Bytes({0xFF, 0xFF}), "-1"},
        {UnsignedByte, "200", Bytes({0xC8}), "200"},
        {UnsignedByte, "$FF", Bytes({0xFF}), "255"},
        {SignedByte, "-128", Bytes({0x80}), "-128"},
        {SignedByte, "007", Bytes({0x07}), "7"},
    };
    for (const auto& c : cases) {
        OneVariable(c.type);
        Store(c.text);
        // Every byte outside the variable must keep the 0xAA fill.
        std::string expected(16, '\xAA');
        expected.replace(4, c.bytes.size(), c.bytes);
        EXPECT_EQ(ReadHostFile("SAVE.DAT"), expected) << c.type << " " << c.text;
        EXPECT_EQ(ReadBack(0), c.readBack) << c.type << " " << c.text;
    }
}

TEST_F(ValueFileTest, TextWritesItsLettersAndOneEndingZero) {
    // A B 0 X Y Z V W shows AB; typing Q leaves the rest of the field alone.
    OneVariable(8, "....AB" + Bytes({0}) + "XYZVW....");
    EXPECT_EQ(table->ValueTexts[0].Str(), "AB");
    Store("Q");
    // Only Q and one ending zero go in at offsets 4 and 5. Offset 6 already held a zero.
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "....Q" + Bytes({0, 0}) + "XYZVW....");

    // A full-length text writes no 0, not even into the next byte.
    OneVariable(4, "....abcd........");
    EXPECT_EQ(ReadBack(0), "abcd");
    Store("WXYZ");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "....WXYZ........");
}

TEST_F(ValueFileTest, NothingIsWrittenThatCouldCorruptTheFile) {
    const std::string before(16, '\xAA');
    // A numeric text that does not convert.
    OneVariable(SignedWord);
    Store("12x");
    // A variable reaching past the end of the file is never written, so the
    // file cannot grow.
    LoadGame(before, {Var("Past", 14, SignedLong), Var("Bad", 2, 33), Var("Neg", -1, UnsignedByte)});
    for (int i = 0; i < 3; ++i) Store("1", i);
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), before);
}

TEST_F(ValueFileTest, ReadsWhatTheBytesHold) {
    // Word 0x1234 at 0, word 0xFFFE at 2, then a text field, a zero, 0xFF and 0x80.
    std::string save = Bytes({0x34, 0x12, 0xFE, 0xFF, 'H', 'i', 13, 0, 'x', 0, 'y', 0xFF, 0x80});
    LoadGame(save, {Var("w", 0, UnsignedWord), Var("sw", 2, SignedWord), Var("t", 4, 6), Var("z", 9, 3),
                    Var("b", 11, UnsignedByte), Var("sb", 12, SignedByte), Var("l", 0, SignedLong)});
    // A text stops at its first 0 byte; one that begins with 0 is empty; a
    // byte 13 stays in the value (the screen shows it as a blank).
    const char* expected[] = {"4660", "-2", "Hi\r", "", "255", "-128", "-126412"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ReadBack(i), expected[i]) << i;
        // The values cached at load agree with what the file holds.
        EXPECT_EQ(table->ValueTexts[i].Str(), expected[i]) << i;
    }
}

TEST_F(ValueFileTest, ReadingPastTheEndOfTheFile) {
    // The file has only five bytes: 1, 2, 3, 'A', 'B'.
    LoadGame(Bytes({1, 2, 3, 'A', 'B'}), {Var("l", 2, SignedLong), Var("t", 3, 6), Var("far", 100, SignedWord)});
    // The missing bytes of a number count as 0; a text ends at the end.
    EXPECT_EQ(ReadBack(0), std::to_string(0x424103));
    EXPECT_EQ(ReadBack(1), "AB");
    EXPECT_EQ(ReadBack(2), "0");
    // The load itself only reads variables that lie wholly inside.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(table->ValueTexts[i].Str(), "") << i;
}

TEST_F(ValueFileTest, DamagedRecordsReadNothing) {
    // An unknown type and a negative offset each read back as an empty value.
    LoadGame("0123456789", {Var("bad type", 0, 21), Var("negative", -2, UnsignedWord)});
    EXPECT_EQ(ReadBack(0), "");
    EXPECT_EQ(ReadBack(1), "");
}
