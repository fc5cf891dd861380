// The type chooser: where it opens, its position mark, its entries, and
// what it returns.
#include "tools/ChooseType.h"

#include <set>
#include <tuple>
#include <vector>

#include "game/ValueCodec.h"
#include "support/ScreenTest.h"
#include "ui/ScreenKit.h"

namespace {
// A chooser by its entries, 1-based as the type list numbers them.
ListCursor Chooser(int top, int selected, int rows) { return {top - 1, selected - 1, rows, TypeEntries}; }
} // namespace

TEST(TypeChooser, OpensWithTheInitialCodeInView) {
    struct Case {
        int rows, code;
        int top, selected;
    };
    const Case cases[] = {
        {10, 20, 16, 25}, {10, -4, 1, 1}, {10, 7, 7, 12}, {10, 0, 1, 5},
        {10, 21, 1, 5},   {10, -5, 1, 5}, // no such code: entry 5, code 0
        {4, -1, 2, 4},    {4, 20, 22, 25}, {4, 1, 4, 6}, {30, 5, 1, 10},
    };
    for (const auto& c : cases) {
        const ListCursor chooser = OpenTypeChooser(c.rows, c.code);
        EXPECT_EQ(chooser.Top + 1, c.top) << c.rows << " rows on " << c.code;
        EXPECT_EQ(chooser.Sel + 1, c.selected) << c.rows << " rows on " << c.code;
        EXPECT_LE(chooser.Top + chooser.Shown, TypeEntries);
    }
}

TEST(TypeChooser, PositionMarkFollowsTheSelection) {
    struct Case {
        int rows, selected, row;
    };
    for (const auto& c : {Case{10, 1, 0}, {10, 13, 4}, {10, 25, 9}, {4, 1, 0}, {4, 25, 3}, {10, 24, 8}}) {
        const ListCursor chooser = Chooser(1, c.selected, c.rows);
        EXPECT_EQ(PositionMarkRow(chooser), c.row) << c.rows << " rows, entry " << c.selected;
    }
}

TEST(TypeChooser, EntryTexts) {
    EXPECT_EQ(TypeEntryText(1), " 4-byte  +/- 2,147,483,648 ");
    EXPECT_EQ(TypeEntryText(6), "  1 letter                 ");
    EXPECT_EQ(TypeEntryText(7), "  2 letters                ");
    EXPECT_EQ(TypeEntryText(15), " 10 letters                ");
    for (int e = 1; e <= TypeEntries; ++e) EXPECT_EQ(TypeEntryText(e).size(), 27u) << e;
}

class ChooseTypeTest : public ScreenTest {};

TEST_F(ChooseTypeTest, DrawsOnBrownAndReturnsTheChosenCode) {
    PushScan(ScanDown);
    PushKey(KeyEnter);
    std::optional<int> code;
    ASSERT_TRUE(RunScreen([&] { code = ChooseType(49, 15, 10, 7); }));
    EXPECT_EQ(code, 8);
    EXPECT_EQ(TextAt(49, 15, 27), "  2 letters                ");  // entries 7..16
    EXPECT_EQ(AttrAt(49, 15), Attr(Yellow, Brown));
    EXPECT_EQ(TextAt(49, 21, 27), "  8 letters                ");
    EXPECT_EQ(AttrAt(49, 21), Attr(White, Brown));
    EXPECT_EQ(TextAt(77, 15, 1), "\xB1");
    EXPECT_EQ(TextAt(77, 19, 1), "\x04"); // entry 13: (9 * 100) div (2500 div 13) = 4
}

TEST_F(ChooseTypeTest, EscChoosesNothing) {
    PushScan(ScanEnd);
    PushKey(KeyEsc);
    std::optional<int> code = 99;
    ASSERT_TRUE(RunScreen([&] { code = ChooseType(40, 21, 4, -1); }));
    EXPECT_FALSE(code.has_value());
}

TEST_F(ChooseTypeTest, AnInvalidCodeOpensOnTheSignedByte) {
    PushKey(KeyEnter);
    std::optional<int> code;
    ASSERT_TRUE(RunScreen([&] { code = ChooseType(49, 15, 10, 77); }));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(TextAt(49, 19, 27), " 1-byte            +/- 127 ");
    EXPECT_EQ(AttrAt(49, 19), Attr(White, Brown));
}

namespace {
struct ChooserKey {
    uint8_t Char, Scan;
};
std::vector<ChooserKey> EveryChooserKey() {
    std::vector<ChooserKey> keys;
    for (uint8_t scan : {ScanHome, ScanUp, ScanPgUp, ScanEnd, ScanDown, ScanPgDn, ScanLeft, ScanRight})
        keys.push_back({0, scan});
    for (char c : std::string("LBFDNSZP0123456789")) keys.push_back({static_cast<uint8_t>(c), 0});
    return keys;
}
} // namespace

// However the chooser opens, every type is at most four keys away.
TEST(TypeChooser, EveryTypeIsWithinFourKeys) {
    const std::vector<ChooserKey> keys = EveryChooserKey();
    for (int rows : {4, 10}) {
        for (int i = 0; i < TypeCount(); ++i) {
            std::vector<TypeChooser> frontier{OpenTypeChooserAt(rows, TypeCodeAt(i))};
            std::set<std::tuple<int, int, int, int>> seen;
            std::set<int> reached{ChosenCode(frontier[0])};
            for (int depth = 0; depth < 4; ++depth) {
                std::vector<TypeChooser> next;
                for (const TypeChooser& from : frontier)
                    for (ChooserKey k : keys) {
                        TypeChooser c = from;
                        MoveTypeChooser(c, rows, k.Char, k.Scan);
                        if (!seen.insert({c.Group, c.List.Top, c.List.Sel, c.Typed}).second) continue;
                        reached.insert(ChosenCode(c));
                        next.push_back(c);
                    }
                frontier = std::move(next);
            }
            EXPECT_EQ(static_cast<int>(reached.size()), TypeCount()) << rows << " rows, opened on " << TypeCodeAt(i);
        }
    }
}

TEST(TypeChooser, JumpKeysAndDigits) {
    struct Case {
        int opening;
        const char* keys; // letters and digits as typed
        int code;
    };
    const Case cases[] = {
        {UnsignedByte, "L", UnsignedLong},    {UnsignedByte, "B", SignedWordBe},  {UnsignedByte, "F", Float32},
        {UnsignedByte, "D", Bcd8},            {UnsignedByte, "N5", BitType(5)},   {UnsignedByte, "Z13", ZeroFilledText(13)},
        {UnsignedByte, "S", SpacePaddedText(1)}, {7, "P", CountedText(7)},         {UnsignedByte, "13", 13},
        {SpacePaddedText(4), "0", SpacePaddedText(4)}, {BitType(2), "9", BitType(2)}, {Float64, "0", SignedByte},
        {UnsignedByte, "25", 5},              {CountedText(20), "z", ZeroFilledText(20)},
    };
    for (const auto& c : cases) {
        TypeChooser chooser = OpenTypeChooserAt(4, c.opening);
        for (const char* k = c.keys; *k; ++k) MoveTypeChooser(chooser, 4, static_cast<uint8_t>(*k), 0);
        EXPECT_EQ(ChosenCode(chooser), c.code) << "opened on " << c.opening << ", typed " << c.keys;
    }
}

TEST(TypeChooser, OpensInTheGroupOfAFurtherType) {
    const TypeChooser chooser = OpenTypeChooserAt(10, ZeroFilledText(20));
    EXPECT_EQ(chooser.Group, TypeGroupOf(ZeroFilledText(1)));
    EXPECT_EQ(chooser.List.Count, 20);
    EXPECT_EQ(chooser.List.Top, 10);
    EXPECT_EQ(ChosenCode(chooser), ZeroFilledText(20));
    EXPECT_EQ(TypeGroupEntryText(TypeGroupOf(SignedLongBe), 2), " 4-byte BE  +/- 2147483648 ");
}

TEST_F(ChooseTypeTest, ASmallerGroupLeavesTheRestOfThePlaceBlank) {
    PushKey('B');
    PushScan(ScanDown);
    PushScan(ScanDown);
    PushKey(KeyEnter);
    std::optional<int> code;
    ASSERT_TRUE(RunScreen([&] { code = ChooseType(49, 15, 10, 7); }));
    EXPECT_EQ(code, SignedLongBe);
    EXPECT_EQ(TextAt(49, 17, 27), " 4-byte BE  +/- 2147483648 ");
    EXPECT_EQ(AttrAt(49, 17), Attr(White, Brown));
    EXPECT_EQ(TextAt(49, 19, 30), std::string(30, ' '));
    EXPECT_EQ(AttrAt(49, 19), Attr(LightGrey, Black));
}
