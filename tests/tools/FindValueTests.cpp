// Find: texts, numbers and byte groups sought as the byte rule seeks them,
// across blocks, repeated, and stopped by a key.
#include <random>

#include "support/FindReference.h"
#include "support/ToolsTest.h"

// The fixture adds helpers that plant a remembered search in game->Search, run the F, R repeat
// through the tools screen, and turn a direct scan's outcome into a cursor position that can be
// compared with ReferenceFind.
class FindValueTest : public ToolsTest {
protected:
    // Writes the pattern into the game's search state as a completed Find would, so a test can
    // start from a remembered search without typing it; LastSearchDefined is what makes R
    // acceptable, as RepeatIsNotAcceptedBeforeASearchIsDefined shows.
    void Remember(const FileBytes& pattern, uint8_t kind) {
        std::copy(pattern.begin(), pattern.end(), game->Search.Pattern);
        game->Search.Length = static_cast<int>(pattern.size());
        game->Search.Kind = kind;
        game->Search.LastSearchDefined = true;
    }
    // Compares 29 characters of row 21 from column 25, exactly the length of the message, so
    // nothing else on the row affects the result.
    bool ShowsNoMoreMatches() { return TextAt(25, 21, 29) == "No more MATCHES were found..."; }
    // F, then R: the remembered search, scanned as the tools screen runs it.
    // Returns true when the screen shows NoMoreMatches (and waits on it).
    // The box waits for a key: the Find is run once to see it, and again
    // with a key that closes it, to see where the cursor is left.
    bool RepeatFind() {
        Push({{'F', 0}, {'R', 0}});
        EXPECT_TRUE(ToolsStillRunning());
        const bool noMore = ShowsNoMoreMatches();
        // Only the box needs the second run: when a match is found no box waits, and the cursor
        // already stands where the first run moved it.
        if (noMore) {
            Push({{'F', 0}, {'R', 0}, {KeyEnter, 0}});
            EXPECT_TRUE(ToolsStillRunning());
        }
        return noMore;
    }
    // Where a scan leaves the cursor.
    static int32_t CursorAfter(const ScanOutcome& outcome, int32_t cursor) {
        // A scan that finds nothing leaves the cursor where it started, so from cursor 5 a miss
        // gives 5 while a match at 12 gives 12, the same form as ReferenceResult's Cursor.
        return outcome.Found ? static_cast<int32_t>(outcome.FoundAt) : cursor;
    }
};

// Each case goes through the whole screen path and is checked against ReferenceFind from the same
// cursor, which is asked to fold case only for text searches.
TEST_F(FindValueTest, ScansLikeTheByteRuleOnATable) {
    // The file's first byte is often a filler such as x or a dot, because the scan starts at the
    // byte after the cursor and could never find a match beginning at offset 0 from cursor 0.
    const struct {
        const char* what;
        std::string file;
        int32_t cursor;
        std::string pattern;
        uint8_t kind;
    } cases[] = {
        {"AAB in AAAB", "xAAAB", 0, "AAB", SearchText},
        {"ABAB in ABAABAB is lost by the refeed", "xABAABAB", 0, "ABAB", SearchGroup},
        {"overlapping matches, the first", "xABABAB", 0, "ABAB", SearchGroup},
        {"overlapping matches, the second, ending on the last byte", "xABABAB", 1, "ABAB", SearchGroup},
        {"a match ending on the last byte", "xxGOLD", 0, "GOLD", SearchText},
        {"a match at the cursor itself is not found", "GOLDxGOLD", 0, "GOLD", SearchText},
        {"the cursor on the last byte reads only that byte", "ABA", 2, "A", SearchGroup},
        {"the cursor on the last byte, no match", "ABA", 2, "B", SearchGroup},
        {"text folds a-z", "..gOlD..", 0, "GOLD", SearchText},
        {"a group does not fold", "..gold..GOLD", 0, "GOLD", SearchGroup},
        {"letters above 127 must match exactly", "\x84\x8E\x84", 0, "\x84", SearchText},
        {"a one-byte file", "A", 0, "A", SearchGroup},
        {"an empty file", "", 0, "A", SearchGroup},
    };
    for (const auto& c : cases) {
        SetUpToolsAgain();
        // The file and the pattern are built from the strings' bytes, so the bytes above 127 in
        // the folding case stay as written.
        const FileBytes file(c.file.begin(), c.file.end()), pattern(c.pattern.begin(), c.pattern.end());
        OpenSave(file);
        tools->View.CursorOffset = c.cursor;
        Remember(pattern, c.kind);
        const bool noMore = RepeatFind();
        // The reference sees the same file, cursor and pattern as the screen, so any difference is
        // in the scan itself.
        const ReferenceResult want = ReferenceFind(file, c.cursor, pattern, c.kind == SearchText);
        EXPECT_EQ(tools->View.CursorOffset, want.Cursor) << c.what;
        EXPECT_EQ(noMore, want.NoMoreMatches) << c.what;
    }
}

// A number typed in decimal or with $ for hexadecimal becomes the fewest little-endian bytes that
// hold it: 1500 is 0x05DC, sought as DC 05, and 65536 needs three bytes, 00 00 01.
TEST_F(FindValueTest, NumbersAreSoughtInTheirFewestLittleEndianBytes) {
    const struct {
        const char* typed;
        FileBytes bytes;
    } cases[] = {
        {"0", {0x00}},
        {"255", {0xFF}},
        {"$FF", {0xFF}},
        {"256", {0x00, 0x01}},
        {"1500", {0xDC, 0x05}},
        {"65535", {0xFF, 0xFF}},
        {"65536", {0x00, 0x00, 0x01}},
        {"16777216", {0x00, 0x00, 0x00, 0x01}},
        {"2147483647", {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        SetUpToolsAgain();
        // Decoys first: the number's bytes in a longer or other order, then
        // the bytes themselves at offset 20.
        FileBytes file(40, 0x55);
        // A decoy at offset 3, behind the cursor: for a one-byte number such as 255 it is the
        // whole pattern, yet it must not be found because the scan starts after offset 4.
        file[3] = c.bytes.back();
        std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + 20);
        // The filler is 0x55 and the byte after the number is 0x56, so a pattern padded with extra
        // zero bytes, or with any other byte, could not match at offset 20.
        file[20 + c.bytes.size()] = 0x56;
        OpenSave(file);
        // Cursor 4 is past the decoy and before the planted bytes, so offset 20 is the only place
        // the scan can stop.
        tools->View.CursorOffset = 4;
        Push({{'F', 0}, {'n', 0}});
        Type(c.typed);
        EXPECT_TRUE(ToolsStillRunning()) << c.typed;
        EXPECT_EQ(tools->View.CursorOffset, 20) << c.typed;
        // The typed number is stored as the remembered search, with its length, its bytes and the
        // numeric kind.
        EXPECT_EQ(game->Search.Length, static_cast<int>(c.bytes.size())) << c.typed;
        EXPECT_EQ(FileBytes(game->Search.Pattern, game->Search.Pattern + game->Search.Length), c.bytes) << c.typed;
        EXPECT_EQ(game->Search.Kind, SearchNumeric);
        EXPECT_TRUE(game->Search.LastSearchDefined);
    }
}

TEST_F(FindValueTest, ScansLikeTheByteRuleOnRandomFiles) {
    // The fixed seed 7 makes all 300 rounds repeat exactly from run to run.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        FileBytes file(random() % 200), pattern(1 + random() % 4);
        // The file uses a, A and b, but the pattern uses only A and b, so a text search matches a
        // where a group search does not; with so few letters, partial and overlapping matches are
        // common.
        const uint8_t letters[] = {'a', 'A', 'b'};
        for (auto& b : file) b = letters[random() % 3];
        for (auto& b : pattern) b = letters[1 + random() % 2];
        const uint8_t kind = random() % 2 ? SearchText : SearchGroup;
        // The empty-file check guards the modulo, which would divide by zero when file.size() is
        // 0.
        const int32_t cursor = file.empty() ? 0 : static_cast<int32_t>(random() % file.size());
        OpenSave(file);
        tools->View.CursorOffset = cursor;
        Remember(pattern, kind);
        // ScanSaveFile is called directly, so no box waits for a key; ReachedEnd stands for the
        // box that the screen would show.
        const ScanOutcome outcome = ScanSaveFile(*game, cursor);
        const ReferenceResult want = ReferenceFind(file, cursor, pattern, kind == SearchText);
        // ASSERT ends the test at the first round that differs, and the round number lets that
        // file be rebuilt from the seed.
        ASSERT_EQ(CursorAfter(outcome, cursor), want.Cursor) << "round " << round;
        ASSERT_EQ(outcome.Found, want.Found) << "round " << round;
        ASSERT_EQ(outcome.ReachedEnd, want.NoMoreMatches) << "round " << round;
    }
}

// From the byte after the cursor the file is read in blocks of 16 KiB,
// doubling to 1 MiB: a partial match carried over a block edge, broken
// there, or completed just after it.
TEST_F(FindValueTest, ScansLikeTheByteRuleAcrossBlocks) {
    // The scan starts at byte 1 after cursor 0, so the first edge is at 1 + 16 KiB = 16385 and the
    // fourth comes after 16 + 32 + 64 + 128 = 240 KiB.
    const int64_t first = 1 + (16 << 10);                  // the first edge
    const int64_t fourth = 1 + ((16 + 32 + 64 + 128) << 10); // the fourth
    // 16 + 32 + 64 + 128 + 256 + 512 + 1024 = 2032 KiB: the block sizes up to and including the
    // first 1 MiB block.
    const int64_t full = 1 + (2032 << 10);                  // after the first full block
    const struct {
        const char* what;
        int64_t at;
        const char* placed;
    } cases[] = {
        {"a match across the first edge", first - 2, "ABAB"},
        {"a match ending on the last byte before the edge", first - 4, "ABAB"},
        {"a match beginning on the edge", first, "ABAB"},
        {"a partial match broken across the edge, then the refeed", first - 3, "ABAABAB"},
        {"a match across the fourth edge", fourth - 1, "ABAB"},
        {"a match across an edge between full blocks", full + (1 << 20) - 3, "ABAB"},
    };
    for (const auto& c : cases) {
        SetUpToolsAgain();
        // Zeros never match ABAB, and the 2 MiB after the first full block give room for the case
        // placed on the edge between the next two blocks.
        FileBytes file(static_cast<size_t>(full + (2 << 20)), 0);
        // ABAABAB placed at first - 3 leaves ABA before the edge, broken by the A just after it,
        // with the real match starting exactly at first; the scan has to restart from the breaking
        // byte to find it.
        std::copy(c.placed, c.placed + std::strlen(c.placed), file.begin() + c.at);
        OpenSave(file);
        const FileBytes pattern = BytesOf("ABAB");
        Remember(pattern, SearchGroup);
        // Every case seeks ABAB as a group from cursor 0, so the only thing that changes is where
        // the bytes stand against a block edge.
        const ScanOutcome outcome = ScanSaveFile(*game, 0);
        const ReferenceResult want = ReferenceFind(file, 0, pattern, false);
        EXPECT_EQ(CursorAfter(outcome, 0), want.Cursor) << c.what;
        EXPECT_EQ(outcome.Found, want.Found) << c.what;
        EXPECT_EQ(outcome.ReachedEnd, want.NoMoreMatches) << c.what;
    }
}

TEST_F(FindValueTest, AWaitingKeyStopsALongScan) {
    // A 3 MiB file holding no GOLD keeps the scan running long enough for the waiting key to be
    // seen.
    OpenSave(FileBytes(3 << 20, 0));
    tools->View.CursorOffset = 7;
    Remember(BytesOf("GOLD"), SearchText);
    Push({{'f', 0}, {'r', 0}});
    PushWaitingKey('q');
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(QueuedKeys(), 0) << "the key that stopped the scan is used up";
    // The stopped scan leaves the cursor at 7 and shows no box; the tools screen's help window
    // comes back instead.
    EXPECT_EQ(tools->View.CursorOffset, 7);
    EXPECT_FALSE(ShowsNoMoreMatches());
    EXPECT_TRUE(Shows(29, 19, "\xB5 Tools Help Window \xC6"));
}

// F and R typed ahead are repeats still to come: each pair finds the next
// match, none is thrown away after a scan that no key stopped.
TEST_F(FindValueTest, EveryRepeatTypedAheadFindsTheNextMatch) {
    // 4000 and 4004 sit side by side as GOLDGOLD; 70000 lies past the 16 and 32 KiB blocks and
    // 1000000 far beyond, so the repeats go through several blocks.
    const std::vector<int32_t> matches = {3, 4000, 4004, 70000, 1000000};
    FileBytes file(1100000, '.');
    for (int32_t at : matches) std::copy_n("GOLD", 4, file.begin() + at);
    OpenSave(file);
    Remember(BytesOf("GOLD"), SearchText);
    for (size_t k = 0; k < matches.size(); ++k) {
        // All ten keys are queued before the screen runs, so each scan begins with later pairs
        // already waiting; the scans must not treat those pairs as a key that stops them.
        PushWaitingKey('f');
        PushWaitingKey('r');
    }
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(QueuedKeys(), 0);
    // Five pairs and five matches: the first pair goes to 3, since offset 0 is the cursor itself,
    // and the fifth goes to 1000000.
    EXPECT_EQ(tools->View.CursorOffset, matches.back()) << "one match for each F, R";
    EXPECT_FALSE(ShowsNoMoreMatches());
}

TEST_F(FindValueTest, TheScanShowsThePositionItReads) {
    // ZZ does not occur in the 100-byte save, so the scan reads to the end and the counter shows
    // 99, the last offset.
    OpenSave(100);
    Remember(BytesOf("ZZ"), SearchGroup);
    ScanSaveFile(*game, tools->View.CursorOffset);
    EXPECT_TRUE(Shows(60, 24, "Reading       99"));
    EXPECT_EQ(AttrAt(60, 24), Attr(Blue, LightGrey));
}

// Before any search is remembered the question offers three kinds; once Remember has run it adds
// R)epeat, with the R at column 50 shown in cyan.
TEST_F(FindValueTest, TheQuestionOffersRepeatOnceASearchIsDefined) {
    OpenSave(100);
    PushKey('F');
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(31, 19, "\xB5 Find A Value \xC6"));
    EXPECT_TRUE(Shows(3, 20, "Will this value be T)ext, N)umeric or G)roup? "));
    // Column 22 is the T of T)ext; the samples check that each kind letter has its own colour and
    // that the text between them is light grey.
    EXPECT_EQ(AttrAt(22, 20), Attr(Yellow, Black));
    EXPECT_EQ(AttrAt(29, 20), Attr(LightRed, Black));
    EXPECT_EQ(AttrAt(41, 20), Attr(LightGreen, Black));
    EXPECT_EQ(AttrAt(47, 20), Attr(LightGrey, Black));

    SetUpToolsAgain();
    OpenSave(100);
    Remember(BytesOf("A"), SearchText);
    Push({{'F', 0}, {'x', 0}, {KeyEnter, 0}}); // other keys are ignored
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(3, 20, "Will this value be T)ext, N)umeric, G)roup, or R)epeat last search? "));
    EXPECT_EQ(AttrAt(41, 20), Attr(LightGreen, Black));
    EXPECT_EQ(AttrAt(48, 20), Attr(LightGrey, Black));
    EXPECT_EQ(AttrAt(50, 20), Attr(Cyan, Black));
    EXPECT_EQ(AttrAt(51, 20), Attr(LightGrey, Black));
}

// Neither r nor R is taken as an answer here, so the question stays on screen with nothing echoed
// after it.
TEST_F(FindValueTest, RepeatIsNotAcceptedBeforeASearchIsDefined) {
    OpenSave(100);
    Push({{'F', 0}, {'r', 0}, {'R', 0}});
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(3, 20, "Will this value be T)ext, N)umeric or G)roup?  "));
}

// Keys in both cases are accepted; each kind is echoed in its own colour after the question and
// shows its two rows of help above the white-on-red entry field on row 23.
TEST_F(FindValueTest, KindsAreEchoedAndAskedFor) {
    const struct {
        char key;
        const char* echo;
        uint8_t colour;
        const char* row21;
        const char* row22;
    } cases[] = {
        {'n', " NUMERIC", LightRed, "Enter the value to be searched for.  Enter a positive whole number",
         "(no decimal, commas or minus sign) in the range 0 through 2,147,483,647."},
        {'T', " TEXT", Yellow, "Enter the value to be searched for.  You may enter up to 20 keystrokes.",
         "Uppercase and lowercase letters are treated as the same."},
        {'g', " GROUP", LightGreen, "Enter a group of BYTES to search for.  Each BYTE is number from 0-255.",
         "Hit <ENTER> on a blank entry when finished, or <ESC> to abort this FIND."},
    };
    for (const auto& c : cases) {
        SetUpToolsAgain();
        OpenSave(100);
        Push({{'f', 0}, {static_cast<uint8_t>(c.key), 0}});
        EXPECT_TRUE(ToolsStillRunning());
        EXPECT_TRUE(Shows(48, 20, c.echo)) << c.key;
        EXPECT_EQ(AttrAt(49, 20), Attr(c.colour, Black)) << c.key;
        EXPECT_TRUE(Shows(3, 21, c.row21));
        EXPECT_TRUE(Shows(3, 22, c.row22));
        EXPECT_EQ(AttrAt(3, 23), Attr(White, Red)) << "the entry field";
    }
    // These checks follow the loop, so they read the group case's screen, where <ENTER> starts at
    // column 7 and <ESC> at column 50.
    EXPECT_EQ(AttrAt(7, 22), Attr(Cyan, Black));
    EXPECT_EQ(AttrAt(50, 22), Attr(Cyan, Black));
}

// 2147483648 is one past the largest value offered, and commas or a decimal point are refused the
// same way; a minus sign has its own message.
TEST_F(FindValueTest, NumbersItCannotSeekAreRefusedOnRowTwentyFour) {
    const struct {
        const char* typed;
        const char* error;
    } cases[] = {
        {"2147483648", "ERROR : Value does not convert to NUMERIC!  Hit any key to continue."},
        {"1,000", "ERROR : Value does not convert to NUMERIC!  Hit any key to continue."},
        {"12.5", "ERROR : Value does not convert to NUMERIC!  Hit any key to continue."},
        {"-1", "ERROR : Value may not be a negative number! Hit any key to continue."},
    };
    for (const auto& c : cases) {
        // Each case runs twice: without a key the blinking error is still on row 24, and after a
        // key the Find ends with no scan.
        for (bool keyPressed : {false, true}) {
            SetUpToolsAgain();
            OpenSave(100);
            // A remembered one-byte search, 0x05, that can be seen to survive the refusal.
            Remember(BytesOf("\x05"), SearchGroup);
            Push({{'F', 0}, {'N', 0}});
            Type(c.typed);
            if (keyPressed) PushKey(' ');
            EXPECT_TRUE(ToolsStillRunning());
            if (!keyPressed) {
                EXPECT_TRUE(Shows(3, 24, c.error)) << c.typed;
                EXPECT_EQ(AttrAt(3, 24), Attr(White + Blinking, Black));
                continue;
            }
            EXPECT_EQ(tools->View.CursorOffset, 0) << "no scan";
            EXPECT_EQ(game->Search.Length, 1) << "the last search stays";
            EXPECT_EQ(game->Search.Pattern[0], 5);
            EXPECT_TRUE(Shows(29, 19, "\xB5 Tools Help Window \xC6"));
        }
    }
}

TEST_F(FindValueTest, AnEmptyEntryEndsWithoutAScan) {
    OpenSave(BytesOf("..GOLD.."));
    Remember(BytesOf("GOLD"), SearchText);
    // GOLD at offset 2 would be found by any scan, so a cursor still at 0 shows that none ran, and
    // length 4 shows the remembered search is unchanged.
    Push({{'F', 0}, {'T', 0}, {KeyEnter, 0}});
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(tools->View.CursorOffset, 0);
    EXPECT_EQ(game->Search.Length, 4);
}

TEST_F(FindValueTest, TextIsSoughtUpperCased) {
    // Matches begin at 0, 5, 10 and 15; the one at the starting cursor is skipped, the typed Find
    // moves to 5 and the repeats to 10 and then 15.
    OpenSave(BytesOf("GOLD Gold gOLD gold"));
    Push({{'F', 0}, {'t', 0}});
    Type("gold");
    Push({{'F', 0}, {'r', 0}, {'F', 0}, {'r', 0}});
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(game->Search.Text, "GOLD");
    // The match at 15 ends on the file's last byte, which brings up the box while the cursor still
    // reads 10.
    EXPECT_TRUE(ShowsNoMoreMatches()) << "the last match ends on the last byte";
    EXPECT_EQ(tools->View.CursorOffset, 10) << "the box is shown before the cursor moves on";
    Push({{'F', 0}, {'r', 0}, {KeyEnter, 0}});
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(tools->View.CursorOffset, 15);
}

// Fields are typed one at a time: a blank field or the tenth byte ends the entry, 256 and letters
// are asked for again without being stored, and a blank first field abandons the Find.
TEST_F(FindValueTest, ByteGroupEntry) {
    const struct {
        const char* what;
        std::vector<std::string> fields;
        FileBytes pattern; // empty: abandoned
        const char* errorShown;
    } cases[] = {
        {"two bytes and a blank field", {"1", "2", ""}, {1, 2}, nullptr},
        {"ten bytes end the entry by themselves", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, nullptr},
        {"256 is asked again", {"7", "256", "8", ""}, {7, 8}, nullptr},
        {"a letter is asked again", {"x", "9", ""}, {9}, nullptr},
        {"hexadecimal", {"$FF", ""}, {255}, nullptr},
        {"a blank first field abandons the Find", {""}, {}, nullptr},
        {"the range error stays while the field is asked again", {"300"}, {},
         "ERROR : Bytes must be in the range 0-255!  Try again!"},
        {"the conversion error likewise", {"1", "q"}, {},
         "ERROR : Value does not convert to NUMERIC!  Try again!"},
    };
    for (const auto& c : cases) {
        SetUpToolsAgain();
        OpenSave(300);
        Remember(BytesOf("GOLD"), SearchText);
        // Cleared after Remember so the test can see whether a finished entry sets it; the GOLD
        // bytes stay, so an abandoned entry can be seen to keep them.
        game->Search.LastSearchDefined = false;
        Push({{'F', 0}, {'g', 0}});
        for (const auto& f : c.fields) Type(f);
        EXPECT_TRUE(ToolsStillRunning()) << c.what;
        if (c.errorShown) {
            EXPECT_TRUE(Shows(3, 24, c.errorShown)) << c.what;
            EXPECT_EQ(AttrAt(3, 24), Attr(White + Blinking, Black));
            continue;
        }
        const FileBytes now(game->Search.Pattern, game->Search.Pattern + game->Search.Length);
        // An empty expected pattern stands for an abandoned entry, which leaves GOLD in place.
        EXPECT_EQ(now, c.pattern.empty() ? BytesOf("GOLD") : c.pattern) << c.what;
        EXPECT_EQ(game->Search.LastSearchDefined, !c.pattern.empty()) << c.what;
        // The kind becomes group even when the entry is abandoned, as in
        // AnAbandonedEntryKeepsThePatternButTakesTheNewKind.
        EXPECT_EQ(game->Search.Kind, SearchGroup) << c.what;
        EXPECT_TRUE(Shows(29, 19, "\xB5 Tools Help Window \xC6")) << c.what;
    }
}

TEST_F(FindValueTest, TheGroupFieldsStandInARow) {
    OpenSave(100);
    Push({{'F', 0}, {'G', 0}});
    Type("1");
    Type("22");
    EXPECT_TRUE(ToolsStillRunning());
    // The fields stand 4 columns apart: 1 at column 3, 22 at column 7, and the next field, still
    // empty, white on red at column 11.
    EXPECT_TRUE(Shows(3, 23, "1   22        "));
    EXPECT_EQ(AttrAt(11, 23), Attr(White, Red));
}

// The kind changes with the key; the pattern only with a completed entry.
TEST_F(FindValueTest, AnAbandonedEntryKeepsThePatternButTakesTheNewKind) {
    OpenSave(BytesOf("..a.."));
    Push({{'F', 0}, {'N', 0}});
    // The first Find stores the pattern {0x61} and moves the cursor to the a at offset 2.
    Type("97");                              // the byte 'a'
    Push({{'F', 0}, {'T', 0}, {KeyEsc, 0}}); // kind now Text
    // Home takes the cursor back to 0, so the repeat scans the whole file again under the text
    // kind.
    Push({Scan(ScanHome), {'F', 0}, {'R', 0}});
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(game->Search.Kind, SearchText);
    EXPECT_TRUE(ShowsNoMoreMatches()) << "a text search reads a as A, which is not 97";
    EXPECT_EQ(tools->View.CursorOffset, 0);
}

TEST_F(FindValueTest, AGroupAbandonedHalfwayKeepsTheLastPattern) {
    OpenSave(BytesOf("...GOLD..gold"));
    Remember(BytesOf("GOLD"), SearchText);
    Push({{'F', 0}, {'G', 0}});
    Type("1");
    Type("2");
    Push({{KeyEsc, 0}, {'F', 0}, {'R', 0}});
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(game->Search.Length, 4);
    // Length 4 shows GOLD survived the half-typed group; GOLD at offset 3 is the first match after
    // cursor 0.
    EXPECT_EQ(tools->View.CursorOffset, 3);
}

TEST_F(FindValueTest, TheSearchOutlivesTheToolsScreenUntilAGameIsOpened) {
    OpenSave(BytesOf("xABxABxAB"));
    Push({{'F', 0}, {'t', 0}});
    Type("ab");
    // The typed ab is sought as AB and found at offset 1.
    ASSERT_TRUE(RunTools());
    EXPECT_EQ(tools->View.CursorOffset, 1);
    // The cursor and the view are set before the second run, so it repeats from the first match
    // and finds the next one at 4.
    tools->View.CursorOffset = 1;
    tools->View.ViewTop = 0;
    Push({{'F', 0}, {'R', 0}});
    ASSERT_TRUE(RunTools());
    EXPECT_EQ(tools->View.CursorOffset, 4);
    // A game opened afresh starts with no search.
    const OpenGame opened(game->Game);
    EXPECT_FALSE(opened.Search.LastSearchDefined);
    EXPECT_EQ(opened.Search.Length, 0);
    EXPECT_EQ(opened.Search.Kind, SearchNumeric);
    // A fresh game has no search: numeric kind, length 0 and the first 20 pattern bytes all zero.
    EXPECT_EQ(FileBytes(opened.Search.Pattern, opened.Search.Pattern + 20), FileBytes(20, 0));
}

TEST_F(FindValueTest, AnEmptyFileHasNoMatches) {
    OpenSave(FileBytes{});
    // Zero is sought as the single byte 00, and an empty file still brings up the box, with the
    // cursor left at 0.
    Push({{'F', 0}, {'N', 0}});
    Type("0");
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(ShowsNoMoreMatches());
    EXPECT_EQ(tools->View.CursorOffset, 0);
}
