// The cluster of variables: the numbered names, the dialog, its refusals, and
// what the next cluster offers.
#include "tools/ClusterNames.h"
#include "support/ToolsTest.h"

// The # chosen by NumberMarkerPosition, at place 5 in A#B##C, is replaced by the number
// zero-padded to the digits of the quantity: q=12 gives 01 and q=150 gives 001. Other # signs
// stay, and the result is cut to 20 characters, as the Twenty letters and Monster cases show.
TEST(ClusterNames, TheNumberTakesThePlaceOfTheMarker) {
    const struct {
        const char* name;
        int q;
        std::vector<std::string> names; // of variables 1, 2, ... (and q)
    } cases[] = {
        {"Variable ##", 3, {"Variable #1", "Variable #2", "Variable #3"}},
        {"Variable ##", 12, {"Variable #01", "Variable #02", "Variable #12"}},
        {"Slot#", 150, {"Slot001", "Slot002", "Slot150"}},
        {"A#B##C", 2, {"A#B#1C", "A#B#2C"}},
        {"#", 255, {"001", "002", "255"}},
        {"Hero # level", 9, {"Hero 1 level", "Hero 2 level", "Hero 9 level"}},
        {"Gold", 3, {"Gold", "Gold", "Gold"}},
        {"Twenty letters here#", 100, {"Twenty letters here0", "Twenty letters here0", "Twenty letters here1"}},
        {"Monster ### strength", 20, {"Monster #01# strengt", "Monster #02# strengt", "Monster #20# strengt"}},
    };
    for (const auto& c : cases) {
        for (size_t k = 0; k < c.names.size(); ++k) {
            // The last expected name in each case is for i = q; the ones before it are for 1, 2
            // and so on.
            const int i = k + 1 == c.names.size() ? c.q : static_cast<int>(k) + 1;
            EXPECT_EQ(ClusterVariableName(c.name, i, c.q), c.names[k]) << c.name << " " << i;
        }
    }
    EXPECT_EQ(NumberMarkerPosition("A#B##C"), 5);
    EXPECT_EQ(NumberMarkerPosition("Slot#"), 5);
    // 0 means the name has no marker, so every variable gets the same name, as Gold shows.
    EXPECT_EQ(NumberMarkerPosition("Gold"), 0);
}

class MakeVariableClusterTest : public ToolsTest {
protected:
    // Quantity, name, first and second offset as typed ("" keeps the offer),
    // then the type.
    static void EnterCluster(std::string_view q, std::string_view name, std::string_view first,
                             std::string_view second, int type) {
        // Ins opens the cluster dialog, and each Type answers one field in order; an empty answer
        // takes the value offered.
        PushScan(ScanIns);
        Type(q);
        Type(name);
        Type(first);
        Type(second);
        // 99 leaves the type chooser unanswered, either to test a refusal that comes before it or
        // to act in the chooser afterwards.
        if (type != 99) ChooseTypeCode(type);
    }
};

TEST_F(MakeVariableClusterTest, FiveLongsFourBytesApart) {
    OpenSave(120);
    AddVariable("Zero", 0, UnsignedByte);
    AddVariable("End", 119, UnsignedByte);
    // Five longs from 100 with stride 4 stand at 100 to 116, between the existing variables at 0
    // and 119.
    EnterCluster("5", "", "100", "104", SignedLong);
    ASSERT_TRUE(RunTools());
    ASSERT_EQ(table->VariableCount, 7);
    const char* names[] = {"Zero", "Variable #1", "Variable #2", "Variable #3", "Variable #4", "Variable #5", "End"};
    const int32_t offsets[] = {0, 100, 104, 108, 112, 116, 119};
    const auto records = ModuleFileRecords();
    ASSERT_EQ(records.size(), 7u);
    // The new records are ordered by offset between Zero and End, both in memory and in the saved
    // module file.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(table->Records[i].Name.Str(), names[i]);
        EXPECT_EQ(int32_t(table->Records[i].Offset), offsets[i]);
        EXPECT_EQ(records[static_cast<size_t>(i)].Name.Str(), names[i]);
        EXPECT_EQ(int32_t(records[static_cast<size_t>(i)].Offset), offsets[i]);
    }
    EXPECT_EQ(table->Records[1].Type, SignedLong);
    // In this save the bytes at 100 to 103 hold 100 to 103, read little-endian as one signed long.
    EXPECT_EQ(table->ValueTexts[1].Str(), std::to_string(100 | 101 << 8 | 102 << 16 | 103 << 24));
    // Index 1 is the first new variable, just after Zero.
    EXPECT_EQ(tools->MadeVariable, 1) << "the first new variable";
    // The blank name took the offered template, and the stride is 104 - 100.
    EXPECT_EQ(cluster.NameTemplate, "Variable ##");
    EXPECT_EQ(cluster.Quantity, 5);
    EXPECT_EQ(cluster.Stride, 4);
}

TEST_F(MakeVariableClusterTest, TheDialogEchoesEachAnswerAndShowsItsWork) {
    // Each stage replays the dialog from a fresh start up to one more answer; stage 2 gives a
    // blank first offset, so the cursor's 100 is used.
    auto start = [&](int stage) {
        SetUpToolsAgain();
        OpenSave(200);
        tools->View.CursorOffset = 100;
        PushScan(ScanIns);
        if (stage > 0) Type("3");
        if (stage > 1) Type("Slot#");
        if (stage > 2) Type("");
        if (stage > 3) Type("110");
    };
    start(0);
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(30, 19, "\xB5 Variable Cluster \xC6"));
    EXPECT_TRUE(Shows(40, 21, "Enter the quantity of variables to"));
    EXPECT_TRUE(Shows(40, 22, "create in this CLUSTER. (2-255)"));
    // The offers are quantity 2, the name Variable ##, the cursor 100 as first offset, and that
    // offset plus 1 as the second when no stride is remembered.
    EXPECT_TRUE(Shows(40, 23, "2  "));
    start(1);
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(3, 20, "QUANTITY : 3"));
    EXPECT_EQ(AttrAt(14, 20), Attr(LightGrey, Blue));
    EXPECT_TRUE(Shows(40, 21, "Enter a NAME for this variable.   "));
    EXPECT_TRUE(Shows(40, 22, "# in name will number each variable."));
    EXPECT_TRUE(Shows(40, 23, "Variable ##         "));
    start(2);
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(3, 21, "NAME : Slot#"));
    EXPECT_TRUE(Shows(40, 22, "of the FIRST variable in the CLUSTER."));
    EXPECT_TRUE(Shows(40, 23, "100    "));
    start(3);
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(3, 22, "FIRST OFFSET : 100"));
    EXPECT_TRUE(Shows(40, 22, "of the SECOND variable in the CLUSTER."));
    EXPECT_TRUE(Shows(40, 23, "101    "));
    start(4);
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(3, 23, "SECOND OFFSET : 110"));
    EXPECT_TRUE(Shows(40, 20, "Choose TYPE of variable."));

    SetUpToolsAgain();
    OpenSave(200);
    tools->View.CursorOffset = 100;
    PushScan(ScanIns);
    Type("3");
    Type("Slot#");
    Type("");
    Type("110");
    PushKey(KeyEnter);
    ToolOutcome outcome;
    // MakeVariableCluster is run by itself, so its outcome and its last screen can be read.
    ASSERT_TRUE(RunScreen([&] { outcome = MakeVariableCluster(*tools); }));
    EXPECT_EQ(outcome.How, Outcome::Done);
    EXPECT_TRUE(Shows(40, 21, "CREATING VARIABLES..."));
    EXPECT_EQ(AttrAt(40, 21), Attr(White + Blinking, Black));
    EXPECT_TRUE(Shows(40, 23, "Please wait."));
    EXPECT_TRUE(ModuleFileExists()) << "the cluster is saved at once";
    ASSERT_EQ(table->VariableCount, 3);
    EXPECT_EQ(table->Records[2].Name.Str(), "Slot3");
    // The third variable stands at 100 + 2 x 10 = 120, and with a one-digit quantity Slot# becomes
    // Slot3.
    EXPECT_EQ(int32_t(table->Records[2].Offset), 120);
}

// The fields typed stop at the one refused.
TEST_F(MakeVariableClusterTest, RefusalsInTheirOrder) {
    const struct {
        const char* what;
        std::vector<std::string> fields; // quantity, name, first, second
        int type;                        // 99: refused before the type is asked
        const char* error;               // in row 21 of the message
    } cases[] = {
        {"quantity 1", {"1"}, 99, "INVALID VALUE"},
        {"quantity 256", {"256"}, 99, "INVALID VALUE"},
        {"quantity not a number", {"x"}, 99, "INVALID VALUE"},
        {"first offset negative", {"2", "", "-1"}, 99, "INVALID VALUE"},
        {"first offset not a number", {"2", "", "1.5"}, 99, "INVALID VALUE"},
        {"first offset at the end", {"2", "", "100"}, 99, "Variables extend beyond"},
        {"first offset on the last byte: the second cannot start inside", {"2", "", "99", ""}, 99,
         "Variables extend beyond"},
        {"second offset zero", {"2", "", "0", "0"}, 99, "INVALID VALUE"},
        {"second offset not a number", {"2", "", "0", "z"}, 99, "INVALID VALUE"},
        {"second offset not above the first", {"2", "", "50", "50"}, 99, "INVALID OFFSET."},
        {"second offset below the first", {"2", "", "50", "40"}, 99, "INVALID OFFSET."},
        {"the last variable starts past the end", {"11", "", "0", "10"}, 99, "Variables extend beyond"},
        {"the last variable ends past the end", {"10", "", "0", "11"}, SignedWord, "Variables extend beyond"},
        {"the last variable ends on the last byte", {"10", "", "0", "11"}, UnsignedByte, nullptr},
        {"fills the file exactly", {"25", "", "0", "4"}, SignedLong, nullptr},
    };
    for (const auto& c : cases) {
        SetUpToolsAgain();
        OpenSave(100);
        PushScan(ScanIns);
        for (const auto& f : c.fields) Type(f);
        if (c.type != 99) ChooseTypeCode(c.type);
        EXPECT_TRUE(ToolsStillRunning()) << c.what;
        if (c.error) {
            EXPECT_EQ(RowText(19, 35, 43), "\xB5 Error \xC6") << c.what;
            EXPECT_NE(RowText(21).find(c.error), std::string::npos) << c.what << "\n" << ScreenDump();
            EXPECT_EQ(table->VariableCount, 0) << c.what;
        } else {
            EXPECT_GT(table->VariableCount, 0) << c.what;
            EXPECT_TRUE(ModuleFileExists()) << c.what;
        }
    }
}

TEST_F(MakeVariableClusterTest, TheNextClusterOffersTheLastOnesAnswers) {
    auto start = [&](int stage) {
        SetUpToolsAgain();
        OpenSave(300);
        // Stride 16 - 10 = 6 is remembered; the cursor is moved before the second Ins.
        EnterCluster("12", "Hero ## hp", "10", "16", SignedWord);
        tools->View.CursorOffset = 200;
        Push({{'x', 0}, Scan(ScanIns)});
        if (stage > 0) Type("");
        if (stage > 1) Type("");
        if (stage > 2) Type("");
    };
    start(0);
    EXPECT_TRUE(ToolsStillRunning());
    ASSERT_EQ(table->VariableCount, 12);
    EXPECT_EQ(table->Records[11].Name.Str(), "Hero #12 hp");
    // The quantity and the name come back from the last cluster made, and "Hero #12 hp" shows two
    // digits filling the number's place.
    EXPECT_TRUE(Shows(40, 23, "12 "));
    start(1);
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(40, 23, "Hero ## hp          "));
    start(2);
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(40, 23, "200    ")) << "the first offset is the cursor";
    start(3);
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(40, 23, "206    ")) << "the second: the first plus the last stride";
}

TEST_F(MakeVariableClusterTest, TheStrideIsKeptEvenWhenTheClusterIsAbandoned) {
    OpenSave(100);
    EnterCluster("2", "", "10", "30", 99);
    PushKey(KeyEsc); // in the type chooser
    EXPECT_TRUE(ToolsStillRunning());
    // The stride is taken once both offsets are typed, so Esc in the type chooser still keeps 30 -
    // 10.
    EXPECT_EQ(cluster.Stride, 20);
    // 2 is the quantity offered before any cluster has been made, not the typed 2.
    EXPECT_EQ(cluster.Quantity, 2) << "quantity and name change only with a cluster made";
    EXPECT_EQ(table->VariableCount, 0);
}

// 32 bits cannot hold 2 x 2000000000: the last offset must be refused as
// past the end, not wrapped round to a place inside the file.
TEST_F(MakeVariableClusterTest, AStrideTooLargeForThirtyTwoBitsIsPastTheEnd) {
    OpenSave(1000);
    // The remembered stride makes the blank second field offer 0 + 2000000000, so the third
    // variable would be at 4000000000.
    cluster.Stride = 2000000000;
    EnterCluster("3", "", "0", "", 99);
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_NE(RowText(21).find("Variables extend beyond"), std::string::npos) << ScreenDump();
    EXPECT_EQ(table->VariableCount, 0);
}

TEST_F(MakeVariableClusterTest, AModuleMayReachExactlyAThousandVariables) {
    for (int have : {998, 999}) {
        SetUpToolsAgain();
        OpenSave(100);
        for (int i = 0; i < have; ++i) AddVariable("V", 0, UnsignedByte);
        // 998 + 2 reaches 1000 and is made; from 999 the quantity 2 would pass 1000 and is refused
        // as soon as it is typed.
        if (have == 998)
            EnterCluster("2", "", "50", "51", UnsignedByte);
        else {
            PushScan(ScanIns);
            Type("2");
        }
        EXPECT_TRUE(ToolsStillRunning());
        if (have == 998) {
            EXPECT_EQ(table->VariableCount, 1000);
        } else {
            EXPECT_TRUE(Shows(13, 22, "There are already 999 variables.  Operation aborted.")) << ScreenDump();
            EXPECT_EQ(table->VariableCount, 999);
        }
    }
}
