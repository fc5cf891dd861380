// Reading definitions into a module: the three forms, each row checked as a
// definition, rows already there skipped, damaged files refused whole.
#include <gtest/gtest.h>

#include <memory>

#include "cli/ExportModule.h"
#include "cli/ImportModule.h"
#include "game/ValueCodec.h"
#include "support/ModuleRecords.h"

namespace {
// Table starts empty; Report holds what ImportIntoTable said about the text.
struct Imported {
    std::unique_ptr<VariableTable> Table = std::make_unique<VariableTable>();
    ImportReport Report;
};

// The existing records go in first, as a module that already holds them. saveFileSize bounds the
// offsets a row may take, 1000 bytes unless given.
Imported Import(std::string_view text, std::vector<VariableRecord> existing = {}, int32_t saveFileSize = 1000) {
    Imported i;
    for (const VariableRecord& r : existing) i.Table->Records[i.Table->VariableCount++] = r;
    i.Report = ImportIntoTable(text, *i.Table, saveFileSize);
    return i;
}

// The used records as raw bytes, so a comparison covers every field and the order of the rows.
std::string Records(const VariableTable& table) {
    return std::string(reinterpret_cast<const char*>(table.Records), size_t(table.VariableCount) * sizeof(VariableRecord));
}
} // namespace

TEST(ImportModule, EachFormReadsTheSameModule) {
    // Expected in offset order, with Name at 2 first, though each form lists Food first, so the
    // import sorts what it adds.
    const std::string expected = RecordBytes({Var("Name", 2, 8), Var("Food", 514, UnsignedWord), Var("Gold", 516, UnsignedWord)});
    // The same three rows in four shapes: tab text with labels or short names; blank-separated
    // text with a comment line, CRLF, a blank line and a numeric type code; CSV with an extra
    // column and "$" and "0x" hex offsets; and a table where "@ 514" places Food and Gold follows
    // at 516, after Food's two bytes.
    const std::string_view forms[] = {
        "514\t2 bytes (0 thru 65,535)\tFood\n516\tu16\tGold\n2\t8 letters (TEXT)\tName\n",
        "# blanks for the tabs\n514 u16 Food\r\n516 -3 Gold\r\n\r\n2 char[8] Name\r\n",
        "name,offset,type,value\r\nFood,514,\"2 bytes (0 thru 65,535)\",211\r\nGold,$204,u16,\r\nName,0x2,char[8],x\r\n",
        "@ 514\nu16 Food\nword Gold\n@2\nchar[8] Name\n",
    };
    for (std::string_view form : forms) {
        const Imported i = Import(form);
        EXPECT_EQ(i.Report.Damage, "") << form;
        EXPECT_TRUE(i.Report.Refusals.empty()) << form << i.Report.Refusals.front();
        EXPECT_EQ(i.Report.Added, 3) << form;
        EXPECT_EQ(Records(*i.Table), expected) << form;
    }
}

TEST(ImportModule, BadRowsAreRefusedByLineAndTheOthersAdded) {
    // A u16 at 999 needs bytes 999 and 1000, one past the 1000-byte file. Twenty letters at 990
    // would end at 1010. 99999999999 is too large to be an offset.
    struct Case {
        std::string_view Line;
        std::string_view Why; // a part of the refusal
    } cases[] = {
        {"10\tquad\tX", "'quad' is no type"},
        {"ten\tu8\tX", "'ten' is no offset"},
        {"-1\tu8\tX", "'-1' is no offset"},
        {"999\tu16\tX", "past the end of the saved game file (1000 bytes)"},
        {"1000\tu8\tX", "past the end"},
        {"990\t20 letters (TEXT + ZEROS)\tX", "past the end"},
        {"10\tu8\tTwentyOneLettersLong!", "longer than 20 letters"},
        {"10\tu8\t\xE4\xB8\xAD", "character the PC character set lacks"},
        {"99999999999\tu8\tX", "is no offset"},
    };
    for (const Case& c : cases) {
        // A good row comes first, so each case checks that only the bad second row is refused and
        // the first is still added.
        const Imported i = Import("5\tu8\tGood\n" + std::string(c.Line) + "\n");
        ASSERT_EQ(i.Report.Refusals.size(), 1u) << c.Line;
        EXPECT_EQ(i.Report.Refusals[0].rfind("line 2: refused: ", 0), 0u) << i.Report.Refusals[0];
        EXPECT_NE(i.Report.Refusals[0].find(c.Why), std::string::npos) << i.Report.Refusals[0];
        EXPECT_EQ(i.Report.Added, 1) << c.Line;
        EXPECT_EQ(Records(*i.Table), RecordBytes({Var("Good", 5, UnsignedByte)}));
    }
}

TEST(ImportModule, TheTableNeedsItsStartAndLosesItsPlaceAfterAnUnknownType) {
    const Imported noStart = Import("u8 A\n@ 4\nu8 B\n");
    ASSERT_EQ(noStart.Report.Refusals.size(), 1u);
    EXPECT_NE(noStart.Report.Refusals[0].find("starts with a line '@ OFFSET'"), std::string::npos);

    const Imported lost = Import("@ 10\nu8 A\nquad B\nu8 C\n@ 20\nu16 D\n");
    ASSERT_EQ(lost.Report.Refusals.size(), 2u);
    EXPECT_NE(lost.Report.Refusals[0].find("line 3:"), std::string::npos);
    EXPECT_NE(lost.Report.Refusals[1].find("line 4: refused: it follows a row of unknown size"), std::string::npos);
    EXPECT_EQ(Records(*lost.Table), RecordBytes({Var("A", 10, UnsignedByte), Var("D", 20, UnsignedWord)}));
}

TEST(ImportModule, RowsAlreadyThereAreSkippedAndTheRestSorted) {
    const Imported i = Import("30\tu8\tGold\n2\tu8\tGold\n30\tu8\tGold\n", {Var("Gold", 30, UnsignedByte)});
    EXPECT_EQ(i.Report.Added, 1);
    EXPECT_EQ(i.Report.Skipped, 2) << "the same row twice in the file is skipped the second time";
    EXPECT_EQ(Records(*i.Table), RecordBytes({Var("Gold", 2, UnsignedByte), Var("Gold", 30, UnsignedByte)}));
    EXPECT_NE(i.Report.Lines.find("line 1: skipped 'Gold' at 30"), std::string::npos) << i.Report.Lines;
    EXPECT_NE(i.Report.Lines.find("1 added, 2 skipped, 0 refused"), std::string::npos);
}

TEST(ImportModule, AFullModuleRefusesTheRowsBeyondIt) {
    std::vector<VariableRecord> full;
    // Leaves one free slot. The offsets n % 900 stay inside the 1000-byte file.
    for (int n = 0; n < MaxVariables - 1; ++n) full.push_back(Var("V", n % 900, UnsignedByte));
    // A takes the last slot and B is refused.
    const Imported i = Import("950\tu8\tA\n951\tu8\tB\n", full);
    EXPECT_EQ(i.Report.Added, 1);
    ASSERT_EQ(i.Report.Refusals.size(), 1u);
    EXPECT_NE(i.Report.Refusals[0].find("as many as it may"), std::string::npos);
    EXPECT_EQ(i.Table->VariableCount, MaxVariables);
}

TEST(ImportModule, DamagedFilesAreRefusedWholeAndAddNothing) {
    std::string many;
    // 100000 lines, twenty times the 5000-line limit.
    for (int n = 0; n < 100000; ++n) many += "1\tu8\tX\n";
    // The first case uses the length constructor, so the NUL and the bytes after it stay in the
    // text.
    struct Case {
        std::string Text;
        std::string_view Why;
    } cases[] = {
        {std::string("5\tu8\tGood\n\x00\x01\x02\xFF", 14), "line 2 holds binary bytes"},
        {many, "more than 5000 lines"},
        {"5\tu8\tGood\n" + std::string(10000, 'x') + "\n", "line 2 is longer than 400 characters"},
        {"name,offset,type\nGold,\"516,u16\n", "a quote is left open"},
        {"name,type\nGold,u16\n", "must name the columns name, offset and type"},
    };
    for (const Case& c : cases) {
        // Each damaged text also holds a good row or sits beside the existing record. Refusing the
        // file whole means nothing is added and Kept stays as it was.
        const Imported i = Import(c.Text, {Var("Kept", 1, UnsignedByte)});
        EXPECT_NE(i.Report.Damage.find(c.Why), std::string::npos) << i.Report.Damage;
        EXPECT_EQ(i.Report.Added, 0);
        EXPECT_EQ(Records(*i.Table), RecordBytes({Var("Kept", 1, UnsignedByte)}));
    }
}

TEST(ImportModule, TheTextExportOfEveryTypeReadsBackAsTheSameModule) {
    auto table = std::make_unique<VariableTable>();
    for (int n = 0; n < TypeCount(); ++n)
        table->Records[table->VariableCount++] = Var("T" + std::to_string(n), n * 8, TypeCodeAt(n));
    for (std::string_view format : {"text", "csv"}) {
        // The file size is raised to 4096 so every type at n * 8 fits. The records must come back
        // byte for byte, in the same order, since the offsets already ascend.
        const Imported i = Import(ExportModule(*table, format, "All"), {}, 4096);
        EXPECT_TRUE(i.Report.Refusals.empty()) << format;
        EXPECT_EQ(Records(*i.Table), Records(*table)) << format;
    }
}
