/*
 * Checks the variable table in Module: loading the module file against the open saved game file,
 * keeping it sorted by offset, writing it back after a change, and deciding which variables lie
 * inside the saved game file. The file tests write SAVE.DAT and GAME.MDL in the scratch directory
 * and compare bytes. With "0123456789" as the saved game file, a byte variable at offset n reads
 * as the code of digit n, so offset 0 reads 48.
 */
#include "module/ModuleTest.h"

namespace {
// These read only the first VariableCount records.
std::vector<int32_t> Offsets() {
    std::vector<int32_t> offsets;
    for (int i = 0; i < Module.VariableCount; ++i) offsets.push_back(Module.Records[i].Offset);
    return offsets;
}
std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < Module.VariableCount; ++i) names.push_back(Module.Records[i].Name.Str());
    return names;
}
// Variable i is an unsigned byte at offset i, so every value loads only from a file of at least
// count bytes.
std::vector<VariableRecord> Numbered(int count) {
    std::vector<VariableRecord> records;
    for (int i = 0; i < count; ++i) records.push_back(Var("V" + std::to_string(i), i, UnsignedByte));
    return records;
}
} // namespace

TEST(SortByOffset, IsStableAndKeepsTheCurrentRecord) {
    struct Case {
        std::vector<int32_t> offsets;
        int current;
        std::vector<std::string> sortedNames; // names are the original indices
        int currentAfter;
    };
    // Equal offsets keep their order, so records 1 and 4, both at 3, stay 1 then 4. The current
    // index follows its record: record 2 ends at index 4. Offsets compare as signed, so INT32_MIN
    // and -1 come before 2147483647.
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
        VariableRecord records[8];
        ValueText values[8];
        int n = static_cast<int>(c.offsets.size());
        for (int i = 0; i < n; ++i) {
            records[i] = Var(std::to_string(i), c.offsets[static_cast<size_t>(i)], UnsignedByte);
            values[i].Set("value " + std::to_string(i));
        }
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

// A missing module loads empty and does not create GAME.MDL. It also resets slot 0 to an unnamed
// unsigned byte, so the stale record is cleared.
TEST_F(VariableTableTest, AMissingOrEmptyModuleLoadsEmptyAndWritesNothing) {
    WriteHostFile("SAVE.DAT", "0123456789");
    OpenSaveFile();
    Module.Records[0] = Var("stale", 9, 5);
    EXPECT_EQ(LoadModule(), ModuleFileSound);
    EXPECT_EQ(Module.VariableCount, 0);
    EXPECT_EQ(Module.Records[0].Type, UnsignedByte);
    EXPECT_EQ(Module.Records[0].Name.Size(), 0);
    EXPECT_FALSE(HostPathExists("GAME.MDL"));

    WriteHostFile("GAME.MDL", "");
    EXPECT_EQ(LoadModule(), ModuleFileSound);
    EXPECT_EQ(Module.VariableCount, 0);
    EXPECT_EQ(ReadHostFile("GAME.MDL"), "");
}

TEST_F(VariableTableTest, LoadsInFileOrderWithTheValuesThatLieInside) {
    // Out of order, as another program may write it: kept as it stands.
    LoadGame("0123456789", {Var("c", 8, 2), Var("a", 0, UnsignedByte), Var("past", 9, UnsignedWord),
                            Var("far", 1000, SignedByte)});
    EXPECT_EQ(Offsets(), (std::vector<int32_t>{8, 0, 9, 1000}));
    // Type 2 at offset 8 reads two letters, "89". The word at 9 ends past the 10 bytes, so it
    // loads no value.
    EXPECT_EQ(Module.ValueTexts[0].Str(), "89");
    EXPECT_EQ(Module.ValueTexts[1].Str(), "48");
    EXPECT_EQ(Module.ValueTexts[2].Str(), "");
    EXPECT_EQ(Module.ValueTexts[3].Str(), "");
    // The next append sorts the table.
    AppendVariable(Var("b", 5, UnsignedByte));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c", "past", "far"}));
    EXPECT_EQ(Module.CurrentVariable, 1);
}

TEST_F(VariableTableTest, ADamagedModuleIsNotLoadedAndNotTouched) {
    struct Case {
        const char* what;
        std::string bytes;
        ModuleFileCheck check;
    };
    // Too many records, or a byte count that is not a whole number of records, gives its own
    // check; the table stays empty and the file is unchanged. Exactly 1000 records load, and V999
    // reads 'x', which is 120.
    const Case cases[] = {
        {"1001 records", RecordBytes(Numbered(1001)), ModuleFileTooLong},
        {"a partial last record", RecordBytes(Numbered(2)) + "partial", ModuleFilePartialRecord},
        {"less than one record", "x", ModuleFilePartialRecord},
    };
    WriteHostFile("SAVE.DAT", std::string(2000, 'x'));
    OpenSaveFile();
    for (const auto& c : cases) {
        WriteHostFile("GAME.MDL", c.bytes);
        EXPECT_EQ(LoadModule(), c.check) << c.what;
        EXPECT_EQ(Module.VariableCount, 0) << c.what;
        EXPECT_EQ(ReadHostFile("GAME.MDL"), c.bytes) << c.what;
    }
    WriteModule(Numbered(1000));
    EXPECT_EQ(LoadModule(), ModuleFileSound);
    EXPECT_EQ(Module.VariableCount, 1000);
    EXPECT_EQ(Module.ValueTexts[999].Str(), "120");
}

TEST_F(VariableTableTest, SavesTheRecordsByteForByte) {
    // Bytes after a name's last character are kept as the file had them.
    VariableRecord odd = Var("Hp", 4, SignedWord);
    // Q sits after the end of "Hp" and must still be in the file after the other record is
    // replaced.
    odd.Name.Chars[5] = 'Q';
    std::vector<VariableRecord> records = {Var("Gold", 0, SignedLong), odd};
    LoadGame("0123456789", records);
    Module.CurrentVariable = 0;
    Module.EditedVariable = Var("Cash", 0, UnsignedWord);
    ReplaceVariable();
    records[0] = Var("Cash", 0, UnsignedWord);
    EXPECT_EQ(ReadHostFile("GAME.MDL"), RecordBytes(records));
    // Cash reads '0' then '1', low byte first: 48 + 256 * 49 = 12592.
    EXPECT_EQ(Module.ValueTexts[0].Str(), std::to_string('0' + 256 * '1'));
    EXPECT_FALSE(Module.ModuleChanged);
}

TEST_F(VariableTableTest, ReplaceMovesTheRecordToItsPlace) {
    LoadGame("0123456789", {Var("a", 1, UnsignedByte), Var("b", 2, UnsignedByte), Var("c", 3, UnsignedByte)});
    Module.CurrentVariable = 0;
    Module.EditedVariable = Var("a", 20, UnsignedByte); // now past the end: empty value
    ReplaceVariable();
    // At offset 20, a sorts last and CurrentVariable follows it to 2. The value of b, '2' = 50,
    // moves to slot 0 with its record.
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(Module.CurrentVariable, 2);
    EXPECT_EQ(Module.ValueTexts[2].Str(), "");
    EXPECT_EQ(Module.ValueTexts[0].Str(), "50");
}

TEST_F(VariableTableTest, DeletingTheLastVariableErasesTheFileAndAnAppendBringsItBack) {
    LoadGame("0123456789", {Var("a", 1, UnsignedByte), Var("b", 2, UnsignedByte), Var("c", 3, UnsignedByte)});
    Module.CurrentVariable = 1;
    DeleteVariable();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Module.ValueTexts[1].Str(), "51");
    EXPECT_EQ(ReadHostFile("GAME.MDL"), RecordBytes({Var("a", 1, UnsignedByte), Var("c", 3, UnsignedByte)}));
    for (int i : {1, 0}) {
        Module.CurrentVariable = i;
        DeleteVariable();
    }
    // Deleting the last record removes GAME.MDL instead of leaving an empty file, and the next
    // append writes it again.
    EXPECT_EQ(Module.VariableCount, 0);
    EXPECT_FALSE(HostPathExists("GAME.MDL"));
    AppendVariable(Var("new", 9, UnsignedByte));
    EXPECT_EQ(ReadHostFile("GAME.MDL"), RecordBytes({Var("new", 9, UnsignedByte)}));
    EXPECT_EQ(Module.ValueTexts[0].Str(), "57");
}

TEST_F(VariableTableTest, ANewVariableBelowAllOthersBecomesTheFirst) {
    LoadGame("0123456789", {Var("a", 3, UnsignedByte), Var("b", 3, UnsignedByte)});
    // A new record goes after others at the same offset and first if it is below them all, and
    // CurrentVariable follows it.
    AppendVariable(Var("low", 2, UnsignedByte));
    AppendVariable(Var("same", 3, UnsignedByte));
    EXPECT_EQ(Names(), (std::vector<std::string>{"low", "a", "b", "same"}));
    EXPECT_EQ(Module.CurrentVariable, 3);
    AppendVariable(Var("lowest", 0, UnsignedByte));
    EXPECT_EQ(Module.CurrentVariable, 0);
    EXPECT_EQ(Module.ValueTexts[0].Str(), "48");
}

TEST_F(VariableTableTest, TheTableIsNeverFilledBeyondItsLimit) {
    LoadGame(std::string(2000, 'x'), Numbered(1000));
    AppendVariable(Var("one too many", 5, UnsignedByte));
    EXPECT_EQ(Module.VariableCount, MaxVariables);
    EXPECT_EQ(ReadHostFile("GAME.MDL"), RecordBytes(Numbered(1000)));
}

TEST_F(VariableTableTest, OnlyVariablesWhollyInsideTheFileLieInside) {
    // A variable lies inside when its offset plus its type's size is at most SaveFileSize: a long
    // at 6 ends at exactly 10, one at 7 does not. Negative offsets and unknown types lie outside.
    // So does a long at 2147483647, whose end would pass the largest int32.
    Module.SaveFileSize = 10;
    struct Case {
        int32_t offset;
        int type;
        bool inside;
    };
    const Case cases[] = {
        {9, UnsignedByte, true}, {9, UnsignedWord, false}, {8, UnsignedWord, true}, {6, SignedLong, true},
        {7, SignedLong, false},  {0, 10, true},            {1, 10, false},         {-1, UnsignedByte, false},
        {0, 21, false},          {0, -5, false},           {2147483647, SignedLong, false},
    };
    for (const auto& c : cases) EXPECT_EQ(LiesInsideSaveFile(Var("v", c.offset, c.type)), c.inside) << c.offset << " " << c.type;
}
