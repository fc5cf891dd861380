// K)sums on the headless console: the rules listed with what is stored and
// computed, a failing rule fixed by Enter, rules added by typing, the
// search offered, and the status on the help window.
#include "game/GameChecksums.h"
#include "support/ToolsTest.h"

namespace {
class ChecksumWindowTest : public ToolsTest {
protected:
    // The file 1..9 with its byte sum at 9 (45, or `stored`), and the rule.
    void OpenWithRule(uint8_t stored = 45, const std::string& more = "") {
        FileBytes bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, stored};
        OpenSave(bytes);
        WriteHostFile("GAME.RUL", "; test\nchecksum total sum8 over 0..8 store 1 at 9\n" + more);
        EXPECT_TRUE(LoadChecksumRules(*game).empty());
    }
};
} // namespace

TEST_F(ChecksumWindowTest, ListsEachRuleWithItsStoredAndComputedValue) {
    OpenWithRule();
    PushKey('k');
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(4, 4, "NAME               STORED    COMPUTED   HOLDS")) << ScreenDump();
    EXPECT_TRUE(Shows(4, 5, "total              45        45         ok    ")) << ScreenDump();
    EXPECT_TRUE(Shows(60, 23, "K)sums"));
    EXPECT_TRUE(Shows(56, 19, "\xB5 SUMS OK \xC6")) << ScreenDump();
}

TEST_F(ChecksumWindowTest, EnterFixesAFailingRuleAndOneUndoTakesItBack) {
    OpenWithRule(99);
    EXPECT_TRUE(Shows(1, 1, RowText(1))); // the screen is drawn
    Push({{'k', 0}, {KeyEnter, 0}});
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(SaveBytes().back(), 45);
    EXPECT_TRUE(Shows(4, 5, "total              45        45         ok    ")) << ScreenDump();
    PushKey('z'); // the tools screen afresh
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(SaveBytes().back(), 99);
    EXPECT_TRUE(Shows(56, 19, "\xB5 BAD total \xC6")) << ScreenDump();
}

TEST_F(ChecksumWindowTest, ATypedRuleIsCheckedAndAddedToTheRulesFile) {
    OpenWithRule();
    PushKey('k');
    PushKey('a');
    Type("checksum x xor9 over 0..8 store 1 at 9");
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(3, 24, "\"xor9\" is not an algorithm this build knows")) << ScreenDump();
    Push({{'k', 0}, {'a', 0}}); // the tools screen afresh
    Type("checksum x xor8 over 0..8 store 1 at 9");
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_EQ(ReadHostFile("GAME.RUL"),
              "; test\nchecksum total sum8 over 0..8 store 1 at 9\nchecksum x xor8 over 0..8 store 1 at 9\r\n");
    EXPECT_TRUE(Shows(4, 6, "x                  45        1          FAILS ")) << ScreenDump();
}

TEST_F(ChecksumWindowTest, WhileSplitTheSecondFileIsShownBeside) {
    OpenWithRule();
    WriteHostFile("GAME.RUL", "checksum total sum8 over 0..8 store 1 at 9\n");
    LoadChecksumRules(*game);
    CloseGameFiles(*game);
    SplitOn(FileBytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 45}, FileBytes{2, 2, 3, 4, 5, 6, 7, 8, 9, 45});
    PushKey('k');
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(4, 5, "total              45        45         ok      45        46         FAILS ")) << ScreenDump();
}

TEST_F(ChecksumWindowTest, ASearchThatFindsNothingSaysSo) {
    OpenWithRule();
    Push({{'k', 0}, {'f', 0}});
    EXPECT_TRUE(ToolsStillRunning());
    EXPECT_TRUE(Shows(3, 22, "No rule stored at the cursor holds in this file.")) << ScreenDump();
}
