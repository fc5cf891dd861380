// V on the headless console: rules and types on small pairs of files,
// values across blocks, stepping and narrowing the places.
#include <random>

#include "support/ChangeReference.h"
#include "tools/ChangeRule.h"
#include "support/ToolsTest.h"
#include "tools/ValueChanges.h"

namespace {
// The changes in the order of the dialog's list.
enum ChangeEntry { FromToEntry, WentUpEntry, WentDownEntry, UpByEntry, DownByEntry, ChangedEntry, UnchangedEntry };

int TypeEntry(int code) { return code - SignedLong; }

// Moves a list's bar from one entry to another and takes it.
void PickEntry(int from, int to) {
    for (int e = from; e > to; --e) PushScan(ScanUp);
    for (int e = from; e < to; ++e) PushScan(ScanDown);
    PushKey(KeyEnter);
}


// size bytes of 7, with the given values little-endian at their offsets.
FileBytes Planted(size_t size, std::initializer_list<std::pair<size_t, FileBytes>> values) {
    FileBytes bytes(size, 7);
    for (const auto& [at, value] : values) std::copy(value.begin(), value.end(), bytes.begin() + long(at));
    return bytes;
}
} // namespace

class ValueChangesTest : public ToolsTest {
protected:
    // Every place of the rule in the files on screen, as a new search finds them.
    std::vector<int32_t> Search(const ChangeRule& rule) {
        std::vector<int32_t> places;
        PlaceCollector out;
        out.Places = &places;
        SearchPlaces(*game, rule, out);
        return places;
    }
    bool ShowsNoMoreMatches() { return TextAt(25, 21, 29) == "No more MATCHES were found..."; }
    bool ShowsInvalidValue() { return TextAt(21, 21, 36) == "INVALID VALUE or VALUE OUT OF RANGE."; }
    // The bottom edge of the help window.
    std::string BottomEdge() { return RowText(25, 2, 78); }

    // V with no rule kept: the type and the change, from the unsigned byte
    // and "from x to y" that are offered.
    static void NewSearch(int type, int change) {
        PushKey('V');
        PickEntry(TypeEntry(UnsignedByte), TypeEntry(type));
        PickEntry(FromToEntry, change);
    }
    static void Repeat() { Push({{'V', 0}, {'R', 0}}); }
};

// The second file holds the values before, the saved game file after; a
// place is the offset of a value that lies wholly inside both files.
TEST_F(ValueChangesTest, RulesAndTypesOnSmallPairs) {
    const struct {
        const char* what;
        ChangeRule rule;
        FileBytes before, after;
        std::vector<int32_t> places;
    } cases[] = {
        {"x to y", MakeFromTo(UnsignedByte, 25, 100), {1, 25, 25, 9}, {1, 100, 25, 9}, {1}},
        {"any to y", MakeFromTo(UnsignedByte, std::nullopt, 100), {100, 25, 7, 9}, {100, 100, 7, 100}, {0, 1, 3}},
        {"x to any", MakeFromTo(UnsignedByte, 25, std::nullopt), {25, 25, 7}, {25, 1, 25}, {0, 1}},
        {"any to any: every value inside both files", MakeFromTo(UnsignedWord, std::nullopt, std::nullopt),
         {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, {0, 1, 2, 3}},
        {"x to x: unchanged at that value", MakeFromTo(SignedByte, -1, -1), {0xFF, 0xFF, 1}, {0xFF, 0, 1}, {0}},
        {"255 to 1 went up read signed", MakeRule(SignedByte, ChangeWentUp), {0xFF, 5}, {1, 5}, {0}},
        {"and went down read unsigned", MakeRule(UnsignedByte, ChangeWentDown), {0xFF, 5}, {1, 5}, {0}},
        {"the same bytes as words", MakeRule(SignedWord, ChangeWentUp), {0xFF, 0xFF, 0}, {1, 0, 0}, {0}},
        {"up by 255 at the byte's limits", MakeRule(UnsignedByte, ChangeUpBy, 255), {0, 255, 3}, {255, 0, 3}, {0}},
        {"down by 1 round the top is no match", MakeRule(UnsignedByte, ChangeDownBy, 1), {0, 5}, {255, 4}, {1}},
        {"signed: 127 to -128 is not up by 1", MakeRule(SignedByte, ChangeUpBy, 1), {0x7F, 4}, {0x80, 5}, {1}},
        {"long down by 1200", MakeRule(SignedLong, ChangeDownBy, 1200), {0x14, 0x05, 0, 0, 0}, {100, 0, 0, 0, 0}, {0}},
        {"long round its top", MakeRule(SignedLong, ChangeUpBy, 1), {0xFF, 0xFF, 0xFF, 0x7F}, {0, 0, 0, 0x80}, {}},
        {"changed words overlap a changed byte", MakeRule(UnsignedWord, ChangeChanged), {1, 2, 3, 4}, {1, 2, 9, 4}, {1, 2}},
        {"unchanged", MakeRule(UnsignedWord, ChangeUnchanged), {1, 2, 3, 4}, {1, 2, 9, 4}, {0}},
        {"past the end of a shorter second file", MakeRule(UnsignedWord, ChangeChanged), {0, 0, 5}, {0, 0, 6, 0}, {1}},
        {"past the end of a shorter saved game", MakeRule(UnsignedWord, ChangeChanged), {0, 0, 5, 0}, {0, 0, 6}, {1}},
        {"a value longer than both files", MakeRule(SignedLong, ChangeChanged), {1, 2, 3}, {3, 2, 1}, {}},
    };
    for (const auto& c : cases) {
        SetUpToolsAgain();
        SplitOn(c.after, c.before);
        EXPECT_EQ(Search(c.rule), c.places) << c.what;
        EXPECT_EQ(ReferencePlaces(c.after, c.before, c.rule), c.places) << c.what << " (the reference)";
    }
}

// The files are read in blocks of 256 KiB: values that straddle a block's
// end are found once, and random files of several blocks give the places of
// the byte rule.
TEST_F(ValueChangesTest, ValuesAcrossBlockEnds) {
    constexpr size_t Block = 256 << 10;
    const FileBytes before = Planted(600000, {{Block - 1, {100, 0}}, {2 * Block - 2, {0x14, 0x05, 0, 0}}});
    const FileBytes after = Planted(600000, {{Block - 1, {25, 0}}, {2 * Block - 2, {100, 0, 0, 0}}});
    SplitOn(after, before);
    EXPECT_EQ(Search(MakeFromTo(UnsignedWord, 100, 25)), std::vector<int32_t>{int32_t(Block - 1)});
    EXPECT_EQ(Search(MakeRule(SignedLong, ChangeDownBy, 1200)), std::vector<int32_t>{int32_t(2 * Block - 2)});

    std::mt19937 random(5);
    FileBytes a(700001), b;
    for (auto& x : a) x = static_cast<uint8_t>(random() % 4 == 0 ? random() : 0);
    b = a;
    for (int k = 0; k < 3000; ++k) b[random() % b.size()] = static_cast<uint8_t>(random());
    SetUpToolsAgain();
    SplitOn(a, b);
    for (const ChangeRule& rule : {MakeRule(SignedWord, ChangeWentUp), MakeRule(SignedLong, ChangeChanged),
                                   MakeFromTo(UnsignedByte, std::nullopt, 0), MakeRule(UnsignedByte, ChangeDownBy, 3)})
        EXPECT_EQ(Search(rule), ReferencePlaces(a, b, rule)) << TypeName(rule.Type) << " " << RuleText(rule);
}

// A new search from the cursor, stepping on with R, the rule and its places
// on the help window's bottom edge, and the end of the places.
TEST_F(ValueChangesTest, SearchStepAndSeeTheRule) {
    const FileBytes before = Planted(80, {{10, {100, 0}}, {30, {100, 0}}, {50, {100, 0}}, {60, {100, 0}}});
    const FileBytes after = Planted(80, {{10, {25, 0}}, {30, {25, 0}}, {50, {26, 0}}, {60, {25, 0}}});
    SplitOn(after, before);
    tools->View.CursorOffset = 20;

    PushKey('V');
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(31, 19, "\xB5 Value Changes \xC6"));
    EXPECT_TRUE(Shows(40, 20, "Choose TYPE of the value."));
    EXPECT_TRUE(Shows(40, 23, " 1-byte         0 thru 255 ")) << ScreenDump();
    EXPECT_EQ(AttrAt(41, 23), Attr(White, Brown));

    NewSearch(SignedWord, FromToEntry);
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(3, 21, "TYPE : signed word"));
    EXPECT_TRUE(Shows(40, 21, "Enter the value BEFORE (lower file),"));
    EXPECT_TRUE(Shows(40, 22, "or leave it empty for any value."));

    NewSearch(SignedWord, FromToEntry);
    Type("100");
    Type("25");
    EXPECT_TRUE(RunTools());
    EXPECT_EQ(tools->View.CursorOffset, 30) << "the first place after the cursor";
    EXPECT_EQ(game->ValueChanges.Places, (std::vector<int32_t>{10, 30, 60}));
    EXPECT_TRUE(Shows(22, 25, "\xCD\xB5 signed word 100 \x1A 25: 3 places \xC6\xCD")) << ScreenDump();

    Repeat();
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(tools->View.CursorOffset, 60);
    EXPECT_FALSE(ShowsNoMoreMatches());
    Push({{'v', 0}, {KeyEnter, 0}}); // Enter on the prompt repeats too
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(ShowsNoMoreMatches());
    EXPECT_TRUE(Shows(27, 24, "Hit any key to continue."));
    EXPECT_EQ(tools->View.CursorOffset, 60);
}

// Narrowing tests only the places kept, against the files on screen now:
// the game wrote a newer save and the older one is the second file.
TEST_F(ValueChangesTest, NarrowingOverThreeSavesLeavesThePlantedPlace) {
    // The gold at 40 goes 300, 250, 200; other bytes change on the way.
    const FileBytes s0 = Planted(64, {{40, {0x2C, 0x01}}, {8, {50}}, {20, {50}}, {50, {9}}});
    const FileBytes s1 = Planted(64, {{40, {0xFA, 0x00}}, {8, {49}}, {20, {10}}, {50, {8}}});
    const FileBytes s2 = Planted(64, {{40, {0xC8, 0x00}}, {8, {49}}, {20, {60}}, {50, {8}}});
    SplitOn(s1, s0);
    NewSearch(UnsignedWord, WentDownEntry);
    ASSERT_TRUE(RunTools());
    const std::vector<int32_t> first = ReferencePlaces(s1, s0, MakeRule(UnsignedWord, ChangeWentDown));
    ASSERT_GT(first.size(), 3u);
    EXPECT_EQ(game->ValueChanges.Places, first);

    SplitOn(s2, s1);
    tools->View.CursorOffset = 0;
    Push({{'V', 0}, {'P', 0}});
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(3, 20, "PLACES : " + std::to_string(first.size())));
    Push({{'V', 0}, {'P', 0}});
    PickEntry(WentDownEntry, WentDownEntry); // the change kept is offered
    ASSERT_TRUE(RunTools());
    EXPECT_EQ(game->ValueChanges.Places, std::vector<int32_t>{40});
    EXPECT_EQ(tools->View.CursorOffset, 40);
    EXPECT_NE(BottomEdge().find("unsigned word went down: 1 place "), std::string::npos) << BottomEdge();
}

// A new search offers no "unchanged", which holds nearly everywhere; a
// narrowing does.
TEST_F(ValueChangesTest, UnchangedOnlyNarrows) {
    const FileBytes before = Planted(32, {{4, {1}}, {9, {1}}}), after = Planted(32, {{4, {2}}, {9, {2}}});
    SplitOn(after, before);
    NewSearch(UnsignedByte, ChangedEntry + 1); // Down once more stays on the last entry
    EXPECT_TRUE(RunTools());
    EXPECT_EQ(game->ValueChanges.Rule.Kind, ChangeChanged);
    EXPECT_EQ(game->ValueChanges.Places, (std::vector<int32_t>{4, 9}));

    SplitOn(Planted(32, {{4, {2}}, {9, {3}}}), after);
    tools->View.CursorOffset = 0;
    Push({{'V', 0}, {'P', 0}});
    PickEntry(ChangedEntry, UnchangedEntry);
    EXPECT_TRUE(RunTools());
    EXPECT_EQ(game->ValueChanges.Places, std::vector<int32_t>{4});
}

TEST_F(ValueChangesTest, ValuesTheTypeCannotHoldAreRefused) {
    const struct {
        const char* what;
        int type, change;
        std::vector<std::string> typed;
    } cases[] = {
        {"256 as an unsigned byte", UnsignedByte, FromToEntry, {"256"}},
        {"-1 as an unsigned byte, after", UnsignedByte, FromToEntry, {"", "-1"}},
        {"128 as a signed byte", SignedByte, FromToEntry, {"128"}},
        {"65536 as an unsigned word", UnsignedWord, FromToEntry, {"65536"}},
        {"not a number", SignedLong, FromToEntry, {"12x"}},
        {"up by 0", SignedWord, UpByEntry, {"0"}},
        {"down by 256 for a byte", SignedByte, DownByEntry, {"256"}},
    };
    for (const auto& c : cases) {
        SetUpToolsAgain();
        SplitOn(FileBytes(20, 1), FileBytes(20, 2));
        NewSearch(c.type, c.change);
        for (const std::string& text : c.typed) Type(text);
        EXPECT_TRUE(ToolsStillRunning()) << c.what;
        EXPECT_TRUE(ShowsInvalidValue()) << c.what << "\n" << ScreenDump();
        EXPECT_FALSE(game->ValueChanges.RuleDefined) << c.what;
    }

    SetUpToolsAgain();
    SplitOn(FileBytes(20, 1), FileBytes(20, 2));
    NewSearch(SignedByte, DownByEntry);
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(40, 21, "Enter n: how much the value went DOWN."));
    EXPECT_TRUE(Shows(40, 22, "A whole number from 1 to 255."));
    NewSearch(SignedByte, DownByEntry);
    Type("255");
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(ShowsNoMoreMatches()) << "the widest change a byte can make is searched for";
    EXPECT_TRUE(game->ValueChanges.RuleDefined);
}

// Above the cap the places are counted and the user is told; R steps on by
// scanning, and there is nothing to narrow.
TEST_F(ValueChangesTest, TooManyPlacesAreCountedNotKept) {
    const size_t size = size_t(MaxKeptPlaces) + 10;
    SplitOn(FileBytes(size, 0), FileBytes(size, 0));
    NewSearch(UnsignedByte, FromToEntry);
    PushKey(KeyEnter); // any value before
    PushKey(KeyEnter); // and after
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_NE(RowText(21).find("1000010 places found: too many to keep, up to 1000000 are."), std::string::npos)
        << ScreenDump();
    EXPECT_FALSE(game->ValueChanges.PlacesKept);
    EXPECT_TRUE(game->ValueChanges.Places.empty());
    EXPECT_EQ(game->ValueChanges.PlaceCount, int64_t(size));

    PushKey('V');
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(3, 20, "N)ew search or R)epeat: next place?")) << ScreenDump();
    Push({{'V', 0}, {'P', 0}, {'R', 0}}); // P is not offered
    EXPECT_TRUE(RunTools());
    EXPECT_EQ(tools->View.CursorOffset, 1) << "found by a scan";
}

// A key pressed during a long scan stops it and is used up; the rule kept
// stays as it was. A key typed ahead of a scan that ends by itself is left
// for the tools screen (here D, which opens its dialog).
TEST_F(ValueChangesTest, AKeyStopsAScanAndOnlyThenIsUsedUp) {
    FileBytes before(3 << 20, 9), after(3 << 20, 9);
    after[(3 << 20) - 5] = 10;
    SplitOn(after, before);
    NewSearch(UnsignedByte, WentUpEntry);
    PushWaitingKey('D');
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(QueuedKeys(), 0);
    EXPECT_FALSE(game->ValueChanges.RuleDefined);
    EXPECT_EQ(tools->View.CursorOffset, 0);
    EXPECT_TRUE(Shows(29, 19, "\xB5 Tools Help Window \xC6"));

    SetUpToolsAgain();
    SplitOn(Planted(100, {{50, {10}}}), FileBytes(100, 7));
    NewSearch(UnsignedByte, WentUpEntry);
    PushWaitingKey('D');
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(tools->View.CursorOffset, 50);
    EXPECT_TRUE(Shows(24, 19, "\xB5 Change Screen Width \xC6")) << ScreenDump();
}

// V only while split; its help line and the R of F and V only in free room.
TEST_F(ValueChangesTest, HelpAndKeyOnlyWhileSplit) {
    OpenSave(FileBytes(50, 1));
    PushKey('V');
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(29, 19, "\xB5 Tools Help Window \xC6"));
    EXPECT_TRUE(Shows(66, 20, "   F R)epeat "));
    EXPECT_EQ(AttrAt(69, 20), Attr(Cyan, Black));
    EXPECT_EQ(AttrAt(72, 20), Attr(LightGrey, Black));
    EXPECT_TRUE(Shows(60, 22, std::string(19, ' ')));
    EXPECT_TRUE(Shows(3, 24, "S)plit screen.  View 2 files."));
    EXPECT_TRUE(Shows(46, 24, "S: C)ompare, V)alue TEXT")) << "what S leads to, in the blank cells";
    EXPECT_EQ(AttrAt(49, 24), Attr(Cyan, Black));
    EXPECT_EQ(AttrAt(59, 24), Attr(Cyan, Black));

    DrawToolsHelp(true);
    EXPECT_TRUE(Shows(46, 20, "<ESC> to exit TOOLS. F/V R)epeat "));
    EXPECT_EQ(AttrAt(71, 20), Attr(Cyan, Black));
    EXPECT_TRUE(Shows(46, 22, "G)o to offset.   V)alue changes. "));
    EXPECT_EQ(AttrAt(63, 22), Attr(Cyan, Black));
    EXPECT_EQ(AttrAt(64, 22), Attr(LightGrey, Black));
    EXPECT_TRUE(Shows(46, 21, "<INSERT> Cluster of variables."));
    EXPECT_TRUE(Shows(46, 24, "C)ompare files.     TEXT"));
}

// R alone repeats whichever of F and V searched last: after V it steps
// through the kept places and then says there are no more; after F it
// finds the next match.
TEST_F(ValueChangesTest, RAloneRepeatsTheLastOfFindAndValueChanges) {
    const FileBytes before = Planted(80, {{10, {100}}, {30, {100}}, {50, {100}}});
    const FileBytes after = Planted(80, {{10, {25}}, {30, {25}}, {50, {25}}});
    SplitOn(after, before);

    PushKey('R');
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(tools->View.CursorOffset, 0) << "nothing searched yet: R does nothing";

    NewSearch(UnsignedByte, FromToEntry);
    Type("100");
    Type("25");
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(tools->View.CursorOffset, 10);
    for (int32_t place : {30, 50}) {
        PushKey('R');
        EXPECT_TRUE(ToolsStillRunning());
        EXPECT_EQ(tools->View.CursorOffset, place);
        EXPECT_FALSE(ShowsNoMoreMatches());
    }
    PushKey('r');
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(tools->View.CursorOffset, 50);
    EXPECT_TRUE(ShowsNoMoreMatches()) << ScreenDump();

    // A Find made since is what R repeats now: 25 lies at 10, 30 and 50.
    tools->View.CursorOffset = 0;
    PushKey('F');
    PushKey('N');
    Type("25");
    PushKey('R');
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(tools->View.CursorOffset, 30);
}
