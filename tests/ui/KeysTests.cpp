// Key tables: which row a key finds, with letters in either case and
// extended keys told apart from characters of the same code.
#include <gtest/gtest.h>

#include "ui/Keys.h"

namespace {
struct Row {
    KeyName Key;
    int Command;
};
constexpr Row Table[] = {
    {LetterKey('M'), 1},
    {LetterKey('t'), 2}, // written in lower case, it still stands for both
    {CharKey(KeyEnter), 3},
    {ScanKey(ScanDel), 4},
    {ScanKey(ScanAltP), 5},
    {LetterKey('M'), 6}, // never reached: the first row wins
};

int CommandOf(KeyEvent key) {
    const Row* row = KeyTableRow(Table, key);
    return row ? row->Command : 0;
}
} // namespace

TEST(KeyTable, FindsTheRowThatNamesTheKey) {
    struct Case {
        KeyEvent key;
        int command; // 0: no row
    };
    const Case cases[] = {
        {{'M', 0}, 1},
        {{'m', 0}, 1},
        {{'T', 0}, 2},
        {{'t', 0}, 2},
        {{KeyEnter, 0}, 3},
        {{0, ScanDel}, 4},
        {{0, ScanAltP}, 5},
        {{'x', 0}, 0},
        {{KeyEsc, 0}, 0},
        {{0, ScanHome}, 0},
        {{ScanDel, 0}, 0}, // the character with the scan code's number
        {{0, 'M'}, 0},     // an extended key with a letter's number
        {{0, KeyEnter}, 0},
        {{'m' + 128, 0}, 0}, // only a..z fold
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandOf(c.key), c.command) << int(c.key.Char) << "/" << int(c.key.Scan);
}

TEST(KeyTable, OnlyTheLettersAToZFold) {
    for (int c = 0; c < 256; ++c) {
        const uint8_t folded = FoldLetter(uint8_t(c));
        if (c >= 'a' && c <= 'z')
            EXPECT_EQ(folded, c - 32) << c;
        else
            EXPECT_EQ(folded, c) << c;
    }
}
