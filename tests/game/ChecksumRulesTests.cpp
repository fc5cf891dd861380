// Checksum rules: each kind of sum against a small reference, the rules
// file's lines read and written back, and the rules of two real saves.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/ChecksumRules.h"

namespace {

// Reads the line as a whole rules file and expects no problems and exactly one rule; when none was
// read it returns a default rule, so the test goes on and fails through its checks instead of
// indexing an empty vector.
ChecksumRule RuleFrom(const std::string& line) {
    const RulesFile file = ReadRulesText(line);
    EXPECT_TRUE(file.Problems.empty()) << line << ": " << (file.Problems.empty() ? "" : file.Problems[0].What);
    EXPECT_EQ(file.Rules.size(), 1u) << line;
    return file.Rules.empty() ? ChecksumRule{} : file.Rules[0];
}

// The check values are over "123456789", stored in the 4 bytes after it.
uint32_t Computed(const std::string& line, std::string bytes = "123456789") {
    // Four zero bytes go after the text so that a store of 1, 2 or 4 bytes at 9 lies inside the
    // file: "123456789" becomes 13 bytes, and 9..12 hold the store.
    bytes += std::string(4, '\0');
    const RuleCheck check = CheckRule(RuleFrom(line), MemoryBytes(bytes));
    EXPECT_TRUE(check.Placed) << line << ": " << check.Why;
    // Only the computed value is returned; the zero bytes at the store rarely equal it, so whether
    // the rule holds is not looked at.
    return check.Computed;
}

// A bit at a time, as the catalogue defines CRC-16.
uint32_t ReferenceCrc16(const std::string& s, uint16_t poly, uint16_t init, bool reflect, uint16_t xorout) {
    // Reverses the low `bits` bits, e.g. reflectBits(0x31, 8): 00110001 becomes 10001100, 0x8C.
    auto reflectBits = [](uint32_t v, int bits) {
        uint32_t r = 0;
        for (int i = 0; i < bits; ++i)
            if (v & (1u << i)) r |= 1u << (bits - 1 - i);
        return r;
    };
    uint32_t crc = init;
    for (unsigned char c : s) {
        // Each byte, reflected first for the reflected forms, is XORed into the high half of the
        // 16-bit register and then shifted out one bit at a time, XORing in the polynomial
        // whenever bit 15 falls off; the mask keeps the uint32_t to 16 bits.
        const uint32_t b = reflect ? reflectBits(c, 8) : c;
        crc ^= b << 8;
        for (int i = 0; i < 8; ++i) crc = (crc & 0x8000) ? ((crc << 1) ^ poly) & 0xFFFF : (crc << 1) & 0xFFFF;
    }
    // The register is reflected after the last byte and before xorout, so reflected variants are
    // computed most-significant-bit first on reflected input.
    if (reflect) crc = reflectBits(crc, 16);
    return (crc ^ xorout) & 0xFFFF;
}

// Rotates within `width` bits, using 64-bit arithmetic so width 32 shifts stay defined; e.g.
// Rotl(0x81, 1, 8) = (0x102 | 0x01) & 0xFF = 0x03.
uint32_t Rotl(uint32_t v, int by, int width) {
    const uint64_t m = (uint64_t(1) << width) - 1;
    return uint32_t((((uint64_t(v) << by) | (uint64_t(v) >> (width - by))) & m));
}

// Gives an empty string when the file cannot be opened; the real-save tests take empty to mean
// absent and skip.
std::string ReadRealSave(const std::string& path) {
    std::ifstream in("/work/shared/realsaves/" + path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// A neighbour-xor rule over many ranges, most counted back from the file's end, stored as 4
// little-endian signed bytes at end-4; each break between ranges drops the pair that would cross
// it.
const char WolfRule[] =
    "checksum game neighbour-xor over 32..97,98..177,178..4273,4274..12465,end-3984..end-3983,"
    "end-3982..end-783,end-782..end-655,end-654..end-15,end-14..end-13,end-12..end-11,end-10..end-9,"
    "end-8..end-7,end-6..end-5 store 4 le signed at end-4";

} // namespace

// Each case is a CRC over "123456789" against its catalogue check value; a word left out keeps its
// default, so the line with only poly $1021 runs with initial 0, no reflection and xorout 0.
TEST(ChecksumRules, CrcCheckValuesOfTheCatalogue) {
    struct Case {
        const char* Line;
        uint32_t Check;
    } cases[] = {
        {"checksum c crc32 over 0..8 store 4 at 9", 0xCBF43926},
        {"checksum c crc16 poly $1021 initial $FFFF over 0..8 store 2 at 9", 0x29B1},   // CCITT-FALSE
        {"checksum c crc16 poly $8005 reflect over 0..8 store 2 at 9", 0xBB3D},         // ARC
        {"checksum c crc16 poly $1021 over 0..8 store 2 at 9", 0x31C3},                 // XMODEM
        {"checksum c crc16 poly $1021 reflect over 0..8 store 2 at 9", 0x2189},         // KERMIT
        {"checksum c crc16 poly $8005 reflect initial $FFFF over 0..8 store 2 at 9", 0x4B37}, // MODBUS
        {"checksum c crc16 poly $1021 reflect initial $FFFF xorout $FFFF over 0..8 store 2 at 9", 0x906E},
        {"checksum c crc16 poly $3D65 xorout $FFFF over 0..8 store 2 at 9", 0xC2B7},    // EN-13757
        {"checksum c crc16 poly $1021 initial $1D0F over 0..8 store 2 at 9", 0xE5CC},   // AUG-CCITT
    };
    for (const Case& c : cases) EXPECT_EQ(Computed(c.Line), c.Check) << c.Line;
}

TEST(ChecksumRules, Crc16AgreesWithABitwiseReference) {
    // The last three bytes have the high bit set, covering bytes that are negative as plain char.
    const std::string text = "The quick brown fox\x01\xFF\x80";
    // 4 polynomials × 3 initial values × 2 reflections give 24 rules; the numbers are written in
    // decimal here, where the catalogue test used $ hex, and xorout 4660 is the reference's
    // 0x1234.
    for (uint16_t poly : {0x1021, 0x8005, 0x3D65, 0x0589})
        for (uint16_t init : {0x0000, 0xFFFF, 0x1D0F})
            for (bool reflect : {false, true}) {
                // Ranges are inclusive, so 0..size-1 covers the whole text, and the store at
                // text.size() falls in the zero bytes Computed appends.
                std::string line = "checksum c crc16 poly " + std::to_string(poly) + (reflect ? " reflect" : "") +
                                   " initial " + std::to_string(init) + " xorout 4660 over 0.." +
                                   std::to_string(text.size() - 1) + " store 2 at " + std::to_string(text.size());
                EXPECT_EQ(Computed(line, text), ReferenceCrc16(text, poly, init, reflect, 0x1234)) << line;
            }
}

TEST(ChecksumRules, SumsAndXorsAgainstAReference) {
    const std::string s = "123456789"; // 0x31..0x39
    // le16 adds even-index bytes as low bytes and odd-index bytes as high bytes, i.e.
    // little-endian 16-bit words; the ninth byte, index 8, stands alone as a low byte. The 32-bit
    // and XOR forms follow the same pattern; nothing is masked because the totals stay far below
    // 2^32.
    uint32_t byteSum = 0, byteXor = 0, le16 = 0, be16 = 0, le32 = 0, be32 = 0, x16le = 0, x16be = 0, neighbour = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const uint32_t b = uint8_t(s[i]);
        byteSum += b;
        byteXor ^= b;
        le16 += b << (8 * (i % 2));
        be16 += b << (8 * (1 - i % 2));
        le32 += b << (8 * (i % 4));
        be32 += b << (8 * (3 - i % 4));
        x16le ^= b << (8 * (i % 2));
        x16be ^= b << (8 * (1 - i % 2));
        // Eight adjacent pairs, each XORed and the results added.
        if (i + 1 < s.size()) neighbour += b ^ uint8_t(s[i + 1]);
    }
    // The store size cuts the value: byteSum is 9 × 0x35 = 477 = 0x1DD, so a 4-byte store keeps
    // 0x1DD and a 1-byte store keeps 0xDD; "final not" with 1 byte gives 0x22 and "final negate"
    // with 2 bytes gives 0xFE23.
    struct Case {
        const char* Line;
        uint32_t Expected;
    } cases[] = {
        {"checksum c sum8 over 0..8 store 4 at 9", byteSum},
        {"checksum c sum8 initial 1000 over 0..8 store 4 at 9", byteSum + 1000},
        {"checksum c sum8 over 0..8 store 1 at 9", byteSum & 0xFF},
        {"checksum c sum8 over 0..8 final not store 1 at 9", ~byteSum & 0xFF},
        {"checksum c sum8 over 0..8 final negate store 2 at 9", (0u - byteSum) & 0xFFFF},
        {"checksum c sum8 over 0..8 final xor $FF store 1 at 9", (byteSum ^ 0xFF) & 0xFF},
        {"checksum c sum8 over 0..8 final subtract-from $FF store 1 at 9", (0xFF - byteSum) & 0xFF},
        {"checksum c sum16le over 0..8 store 4 at 9", le16},
        {"checksum c sum16be over 0..8 store 4 at 9", be16},
        {"checksum c sum32le over 0..8 store 4 at 9", le32},
        {"checksum c sum32be over 0..8 store 4 at 9", be32},
        {"checksum c xor8 over 0..8 store 1 at 9", byteXor},
        {"checksum c xor16le over 0..8 store 2 at 9", x16le},
        {"checksum c xor16be over 0..8 store 2 at 9", x16be},
        {"checksum c neighbour-xor over 0..8 store 4 at 9", neighbour},
        // Two ranges: no pair across them.
        {"checksum c neighbour-xor over 0..3,4..8 store 4 at 9", neighbour - (uint8_t('4') ^ uint8_t('5'))},
        {"checksum c sum8 over 0..3,end-9..end-5 store 4 at end-4", byteSum},
    };
    // In the last case "end" is the file size: on the 13-byte file end-9..end-5 is 4..8 and end-4
    // is 9, so the two ranges cover the same nine bytes as 0..8.
    for (const Case& c : cases) EXPECT_EQ(Computed(c.Line), c.Expected) << c.Line;
}

// rotate-add rotates the total before adding each byte, add-rotate adds first; with by 0 both
// reduce to a plain sum masked to the width. The 4-byte store holds even the 8-bit results.
TEST(ChecksumRules, RotatingSumsAgainstAReference) {
    const std::string s = "123456789";
    for (int width : {8, 16, 32})
        for (int by : {0, 1, 3, 7}) {
            const uint64_t m = (uint64_t(1) << width) - 1;
            uint32_t rotAdd = 0, addRot = 0;
            for (unsigned char c : s) {
                rotAdd = uint32_t((Rotl(rotAdd, by, width) + c) & m);
                addRot = Rotl(uint32_t((addRot + c) & m), by, width);
            }
            const std::string tail = " width " + std::to_string(width) + " by " + std::to_string(by) + " over 0..8 store 4 at 9";
            EXPECT_EQ(Computed("checksum c rotate-add" + tail), rotAdd) << tail;
            EXPECT_EQ(Computed("checksum c add-rotate" + tail), addRot) << tail;
        }
}

// The 4-byte range 0..end-1 includes the store at 2; with stored-as-zero the 0xAA counts as 0, so
// the sum is 0x10+0x20+0x30 = 0x60, while Stored still reads 0xAA, so the rule does not hold.
TEST(ChecksumRules, StoredBytesCountAsZeroInsideTheirRange) {
    std::string bytes = "\x10\x20\xAA\x30";
    const ChecksumRule rule = RuleFrom("checksum c sum8 over 0..end-1 stored-as-zero store 1 at 2");
    const RuleCheck check = CheckRule(rule, MemoryBytes(bytes));
    EXPECT_TRUE(check.Placed);
    EXPECT_EQ(check.Computed, 0x60u);
    EXPECT_EQ(check.Stored, 0xAAu);
    EXPECT_FALSE(check.Holds);
}

// le writes the low byte first, be the high byte first, and a 1-byte store needs no order.
TEST(ChecksumRules, StoreInEitherOrderAndSize) {
    EXPECT_EQ(StoredBytes(RuleFrom("checksum c sum8 over 0..1 store 4 le at 2"), 0x11223344), std::string("\x44\x33\x22\x11"));
    EXPECT_EQ(StoredBytes(RuleFrom("checksum c sum8 over 0..1 store 4 be at 2"), 0x11223344), std::string("\x11\x22\x33\x44"));
    EXPECT_EQ(StoredBytes(RuleFrom("checksum c sum8 over 0..1 store 2 be at 2"), 0x1234), std::string("\x12\x34"));
    EXPECT_EQ(StoredBytes(RuleFrom("checksum c sum8 over 0..1 store 1 at 2"), 0x7F), std::string("\x7F"));
    // On this 4-byte file end-2 resolves to 2; bytes 0..1 sum to 3, and the big-endian pair 00 03
    // at 2 reads back as 3, so the rule holds.
    const std::string file("\x01\x02\x00\x03", 4);
    const ChecksumRule be = RuleFrom("checksum c sum8 over 0..1 store 2 be at end-2");
    EXPECT_EQ(StoreOffset(be, 4), 2);
    EXPECT_TRUE(CheckRule(be, MemoryBytes(file)).Holds);
}

// Every kind and option, written out and read back as the same line.
TEST(ChecksumRules, RuleLinesRoundTrip) {
    const char* lines[] = {
        "checksum a sum8 over 0..10 store 1 at 11",
        "checksum b-2 sum16be initial $1234 over 0..end-3 final subtract-from $FFFF store 2 be at end-2",
        "checksum c.x sum32le over 4..end store 4 le signed at 0",
        "checksum d xor16le over 0..9,20..29 final xor $FF store 2 le at 10",
        "checksum e neighbour-xor over 32..97,end-14..end-13 store 4 le signed at end-4",
        "checksum f rotate-add width 16 by 3 over 0..end stored-as-zero final not store 2 le at 100",
        "checksum g add-rotate width 8 by 1 over 0..99 final negate store 1 at 100",
        "checksum h crc16 poly $8005 reflect xorout $FFFF initial $FFFF over 0..99 store 2 be at 100",
        "checksum i crc32 over 0..end-5 store 4 le at end-4",
        "checksum j variables of Gold,Health store 2 le at 7",
        "checksum k xor8 over 128..254 store 1 at 255",
    };
    for (const char* line : lines) {
        const ChecksumRule rule = RuleFrom(line);
        // Checks a fixed point: a line written from a rule and read again writes the same line;
        // the text need not equal the input, as the h line's word order shows.
        EXPECT_EQ(RuleLine(RuleFrom(RuleLine(rule))), RuleLine(rule)) << line;
    }
    // Words in another order and case, comments and hex read the same.
    EXPECT_EQ(RuleLine(RuleFrom("  CHECKSUM k Xor8 store 1 AT $FF over $80..$FE ; frame 1")),
              "checksum k xor8 over 128..254 store 1 at 255");
}

TEST(ChecksumRules, BadLinesSayWhyAndTheOthersStillLoad) {
    struct Case {
        const char* Line;
        const char* Says;
    } cases[] = {
        {"checksum a md5 over 0..9 store 1 at 10", "\"md5\" is not an algorithm"},
        {"checksum a sum8 over 0..9 store 1 at 5", "inside the rule's own ranges"},
        {"checksum a sum8 over end-10..end-1 store 4 at end-4", "inside the rule's own ranges"},
        {"checksum a sum8 over 9..2 store 1 at 10", "ends before it starts"},
        {"checksum a sum8 over 0..9 store 3 at 10", "1, 2 or 4 bytes"},
        {"checksum a sum8 over 0..9", "does not say where it is stored"},
        {"checksum a sum8 store 1 at 10", "has no ranges"},
        {"checksum a sum8 over 0..x store 1 at 10", "is not a range"},
        {"checksum a sum8 over 0..9 store 1 at 10 over 0..9", "given twice"},
        {"checksum a sum8 poly $1021 over 0..9 store 1 at 10", "\"poly\" is not a word of a sum8 rule"},
        {"checksum a crc16 poly $12345 over 0..9 store 2 at 10", "larger than 65535"},
        {"checksum a rotate-add width 12 over 0..9 store 2 at 10", "8, 16 or 32"},
        {"checksum a rotate-add width 8 by 8 over 0..9 store 2 at 10", "less than the width"},
        {"checksum a sum8 over 0..$100000000 store 1 at 10", "is not a range"},
        {"checksum a variables store 1 at 10", "names no variables"},
        {"checksum g/h sum8 over 0..9 store 1 at 10", "may hold only"},
        {"checksum", "has no name"},
        {"checksum a sum8 over 0..9 store 1 le at", "is not a place"},
        {"checksum a sum8 over 0..9 final twice store 1 at 10", "\"final\" must be followed"},
        {"checksum a \x01\xFE sum8", "not text"},
    };
    for (const Case& c : cases) {
        const std::string text = "; rules\nchecksum good xor8 over 0..9 store 1 at 10\n" + std::string(c.Line) + "\n";
        const RulesFile file = ReadRulesText(text);
        ASSERT_EQ(file.Rules.size(), 1u) << c.Line;
        EXPECT_EQ(file.Rules[0].Name, "good");
        ASSERT_EQ(file.Problems.size(), 1u) << c.Line;
        EXPECT_EQ(file.Problems[0].Line, 3) << c.Line;
        EXPECT_NE(file.Problems[0].What.find(c.Says), std::string::npos) << c.Line << " -> " << file.Problems[0].What;
    }
}

TEST(ChecksumRules, UnknownKindsAreKeptAndReportedOnce) {
    const RulesFile file = ReadRulesText("limit hp 0..100\nchecksum a sum8 over 0..9 store 1 at 10\nlimit mp\r\nlink x\n");
    EXPECT_TRUE(file.Problems.empty());
    EXPECT_EQ(file.Rules.size(), 1u);
    EXPECT_EQ(file.UnknownKinds, (std::vector<std::string>{"limit", "link"}));
    EXPECT_EQ(file.UnknownKindLines, (std::vector<int>{1, 4}));
}

// Of 10000 rules only MostRules load, and the single problem names line MostRules + 1, the first
// line left out; the over-long line after them adds no problem of its own.
TEST(ChecksumRules, AHugeFileLoadsItsFirstRulesAndSaysSo) {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "checksum r" + std::to_string(i) + " sum8 over 0..9 store 1 at 10\n";
    text += std::string(LongestRuleLine + 10, 'x') + "\n";
    const RulesFile file = ReadRulesText(text);
    EXPECT_EQ(std::ssize(file.Rules), MostRules);
    ASSERT_EQ(file.Problems.size(), 1u);
    EXPECT_EQ(file.Problems[0].Line, MostRules + 1);
    const RulesFile longLine = ReadRulesText("checksum a sum8 over " + std::string(LongestRuleLine, '0') + "..1 store 1 at 2");
    ASSERT_EQ(longLine.Problems.size(), 1u);
    EXPECT_NE(longLine.Problems[0].What.find("longer than"), std::string::npos);
}

// On a 100-byte file: 0..100 reaches one past the last offset, a 4-byte store at 98 runs to 101,
// and end-200 starts before the file; the last line gives "over" twice and is refused when read.
TEST(ChecksumRules, RangesAndStoresOutsideTheFileAreNotPlaced) {
    const std::string bytes(100, '\0');
    for (const char* line : {"checksum a sum8 over 0..100 store 1 at 0", "checksum a sum8 over 1..10 store 4 at 98",
                             "checksum a sum8 over end-200..end-5 store 4 at end-4",
                             "checksum a sum8 over 0..10 store 1 at end-5 over 0..end"}) {
        const RulesFile file = ReadRulesText(line);
        if (file.Rules.empty()) continue; // refused already
        const RuleCheck check = CheckRule(file.Rules[0], MemoryBytes(bytes));
        EXPECT_FALSE(check.Placed) << line;
        EXPECT_FALSE(check.Why.empty()) << line;
    }
    // Only the file's size shows that 0..end-1 contains offset 50, so this is caught when
    // checking, not reading; without stored-as-zero the rule cannot be placed.
    const RuleCheck inside = CheckRule(RuleFrom("checksum a sum8 over 0..end-1 store 1 at 50"), MemoryBytes(bytes));
    EXPECT_FALSE(inside.Placed);
    EXPECT_NE(inside.Why.find("not counted as 0"), std::string::npos);
}

// The sum is the initial 5 plus 1000 plus 25 = 1030; the lookup returns false for an unknown name,
// and a rule naming Mana is then not placed.
TEST(ChecksumRules, VariableSumTakesTheNamedValues) {
    const std::string bytes(8, '\0');
    const ChecksumRule rule = RuleFrom("checksum v variables initial 5 of Gold,Health store 2 le at 0");
    const VariableValue values = [](const std::string& name, int64_t& v) {
        if (name == "Gold") v = 1000;
        else if (name == "Health") v = 25;
        else return false;
        return true;
    };
    EXPECT_EQ(CheckRule(rule, MemoryBytes(bytes), values).Computed, 1030u);
    EXPECT_FALSE(CheckRule(RuleFrom("checksum v variables of Mana store 2 at 0"), MemoryBytes(bytes), values).Placed);
}

// The sum brought up to date from the changed bytes equals the sum
// computed again, for every kind that follows changes.
TEST(ChecksumRules, SumsFollowChangesAsIfComputedAgain) {
    std::string file;
    // 64 bytes i × 37 + 11, wrapped to a char, so neighbouring bytes differ.
    for (int i = 0; i < 64; ++i) file += char(i * 37 + 11);
    const char* lines[] = {
        "checksum a sum8 over 3..40 store 4 at 60",
        "checksum a sum16be over 3..40,45..50 store 4 at 60",
        "checksum a sum32le over 1..41 store 4 at 60",
        "checksum a xor16le over 5..40 store 2 at 60",
        "checksum a xor8 over 0..end-1 stored-as-zero store 1 at 20",
        "checksum a neighbour-xor over 3..10,11..40 store 4 at 60",
        "checksum a crc32 over 0..59 store 4 at 60",
    };
    struct Change {
        int64_t Offset;
        std::string Bytes;
    } changes[] = {{3, "\xFF"}, {10, "\x01\x02"}, {0, "abcdef"}, {40, "\x80\x81"}, {19, "\x00\x00\x00"}, {11, "z"}};
    for (const char* line : lines) {
        const ChecksumRule rule = RuleFrom(line);
        std::string bytes = file;
        // The sum is carried from change to change, so a wrong update stays in the following
        // comparisons.
        uint32_t sum = RuleSum(rule, MemoryBytes(bytes));
        for (const Change& c : changes) {
            // The old bytes are taken before the replace, which keeps the file's length.
            const std::string before = bytes.substr(size_t(c.Offset), c.Bytes.size());
            bytes.replace(size_t(c.Offset), c.Bytes.size(), c.Bytes);
            sum = SumAfterChange(rule, sum, MemoryBytes(bytes), c.Offset, before);
            EXPECT_EQ(sum, RuleSum(rule, MemoryBytes(bytes))) << line << " after a change at " << c.Offset;
        }
    }
}

// The last name's extension becomes .RUL, or .RUL is added when there is none; a dot in a
// directory name is left as it is.
TEST(ChecksumRules, RulesFileNameBesideTheModule) {
    EXPECT_EQ(RulesFileNameFor("WOLF3D.MDL"), "WOLF3D.RUL");
    EXPECT_EQ(RulesFileNameFor("CARD"), "CARD.RUL");
    EXPECT_EQ(RulesFileNameFor("C:\\GAMES.D\\X.MDL"), "C:\\GAMES.D\\X.RUL");
}

// An xor8 of bytes 128..254 must equal the byte at 255 on the real card.
TEST(ChecksumRules, RealMemoryCardFrameRuleHolds) {
    const std::string card = ReadRealSave("ps1-card-pair/USA.MCR");
    if (card.empty()) GTEST_SKIP() << "the real saves are not in /work/shared/realsaves";
    const RuleCheck check = CheckRule(RuleFrom("checksum frame1 xor8 over 128..254 store 1 at 255"), MemoryBytes(card));
    EXPECT_TRUE(check.Placed);
    EXPECT_TRUE(check.Holds) << check.Stored << " " << check.Computed;
}

// Stored and computed must both equal the value recorded for each save; GTEST_SKIP ends the whole
// test at the first missing file.
TEST(ChecksumRules, RealWolfensteinRuleHolds) {
    struct Case {
        const char* Path;
        uint32_t Stored;
    } cases[] = {{"wolf3d-savegam0/SAVEGAM0.WL6", 116125}, {"wolf3d-savegam3/SAVEGAM3.WL6", 113157}};
    for (const Case& c : cases) {
        const std::string save = ReadRealSave(c.Path);
        if (save.empty()) GTEST_SKIP() << "the real saves are not in /work/shared/realsaves";
        const RuleCheck check = CheckRule(RuleFrom(WolfRule), MemoryBytes(save));
        EXPECT_TRUE(check.Holds) << c.Path;
        EXPECT_EQ(check.Stored, c.Stored) << c.Path;
        EXPECT_EQ(check.Computed, c.Stored) << c.Path;
    }
}
