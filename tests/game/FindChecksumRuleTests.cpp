// Finding the checksum rule behind stored bytes: the search's own arithmetic
// against known answers, rules planted in random files and found again, the
// memory card's frame check found from the card before and after one change,
// nothing offered on random bytes, and the stop.
#include <fstream>
#include <iterator>
#include <random>

#include "game/FindChecksumRule.h"
#include "game/ChecksumSearchSteps.h"

namespace {
// The nine ASCII digits over which each CRC catalogue gives its check value, so every catalogue
// entry can be tested without any save at all.
const std::vector<uint8_t> Check = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};

// Builds a 16-bit CRC rule from the four numbers a catalogue entry gives; every other field keeps
// the default of ChecksumRule, so these four are all that differ between the cases below.
ChecksumRule Crc16(uint32_t poly, uint32_t init, bool reflect, uint32_t xorOut) {
    ChecksumRule rule;
    rule.Kind = SumKind::Crc16;
    rule.Poly = poly;
    rule.Initial = init;
    rule.Reflect = reflect;
    rule.XorOut = xorOut;
    return rule;
}

// Only the kind is set, so the CRC-32 case below passes only if the defaults of ChecksumRule
// already give the catalogue's CRC-32 start and final XOR.
ChecksumRule Crc32() {
    ChecksumRule rule;
    rule.Kind = SumKind::Crc32;
    return rule;
}

// The search's CRC steps over the check string.
uint32_t CrcOfCheck(const ChecksumRule& rule) {
    const CrcTable table = MakeCrcTable(rule);
    const bool crc32 = rule.Kind == SumKind::Crc32;
    uint32_t crc = CrcStart(rule);
    // CRC-32 runs reflected and 32 bits wide whatever Reflect holds, while a 16-bit rule runs
    // reflected only when Reflect is set; CrcStart and CrcFinish wrap the steps so the initial
    // value and the final XOR come in exactly as the search applies them.
    for (uint8_t b : Check) crc = CrcStep(table, crc32 || rule.Reflect, crc32 ? 32 : 16, crc, b);
    return CrcFinish(rule, crc);
}

TEST(ChecksumSearchStepsTest, EveryCrcGivesTheCataloguesCheckValue) {
    struct Case {
        const char* What;
        ChecksumRule Rule;
        uint32_t Expected;
    };
    const Case cases[] = {
        {"CRC-32", Crc32(), 0xCBF43926},
        {"CRC-16/CCITT-FALSE", Crc16(0x1021, 0xFFFF, false, 0), 0x29B1},
        {"CRC-16/ARC", Crc16(0x8005, 0, true, 0), 0xBB3D},
        {"CRC-16/XMODEM", Crc16(0x1021, 0, false, 0), 0x31C3},
        {"CRC-16/KERMIT", Crc16(0x1021, 0, true, 0), 0x2189},
        {"CRC-16/MODBUS", Crc16(0x8005, 0xFFFF, true, 0), 0x4B37},
        {"CRC-16/X-25", Crc16(0x1021, 0xFFFF, true, 0xFFFF), 0x906E},
        {"CRC-16/BUYPASS", Crc16(0x8005, 0, false, 0), 0xFEE8},
        {"CRC-16/GENIBUS", Crc16(0x1021, 0xFFFF, false, 0xFFFF), 0xD64E},
        {"CRC-16/USB", Crc16(0x8005, 0xFFFF, true, 0xFFFF), 0xB4C8},
        {"CRC-16/MAXIM", Crc16(0x8005, 0, true, 0xFFFF), 0x44C2},
        {"CRC-16/AUG-CCITT", Crc16(0x1021, 0x1D0F, false, 0), 0xE5CC},
        {"CRC-16/MCRF4XX", Crc16(0x1021, 0xFFFF, true, 0), 0x6F91},
    };
    // Each failure names its catalogue entry, since the thirteen rules differ only in their
    // numbers.
    for (const Case& c : cases) EXPECT_EQ(CrcOfCheck(c.Rule), c.Expected) << c.What;
}

TEST(ChecksumSearchStepsTest, RotationsKeepToTheirWidth) {
    struct Case {
        uint32_t Value;
        int By;
        uint32_t Expected8, Expected16, Expected32;
    };
    const Case cases[] = {
        {0x81, 1, 0x03, 0x0102, 0x00000102},
        {0x8001, 4, 0x10, 0x0018, 0x00080010},
        {0x80000001, 31, 0x80, 0x8000, 0xC0000000},
    };
    // A rotation as wide as a width or wider is skipped for that width, so each case tests only
    // the widths where it is defined; 0x81 rotated by 1 is 0x03 in eight bits, where the top bit
    // wraps round to bit 0, but 0x0102 in sixteen, where nothing wraps.
    for (const Case& c : cases) {
        if (c.By < 8) {
            EXPECT_EQ(Rotated<8>(c.Value & 0xFF, c.By), c.Expected8) << c.Value;
        }
        if (c.By < 16) {
            EXPECT_EQ(Rotated<16>(c.Value & 0xFFFF, c.By), c.Expected16) << c.Value;
        }
        EXPECT_EQ(Rotated<32>(c.Value, c.By), c.Expected32) << c.Value;
    }
}

// Seeded, so every run builds the same bytes and a failure repeats; different seeds give the
// unrelated files the tests need.
std::vector<uint8_t> RandomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

ByteSource SourceOf(const std::vector<uint8_t>& bytes) {
    ByteSource source;
    source.Size = static_cast<int64_t>(bytes.size());
    // The lambda holds the vector by reference, so the vector must outlive the source; each read
    // copies straight from it and reports the full count, so callers may ask only for bytes within
    // Size.
    source.Read = [&bytes](int64_t offset, uint8_t* into, int64_t count) {
        std::copy_n(bytes.begin() + offset, count, into);
        return count;
    };
    return source;
}

// Writes the rule's value into its store, as the rules keep a save.
void Plant(const ChecksumRule& rule, std::vector<uint8_t>& bytes) {
    const ByteSource source = SourceOf(bytes);
    // The sum is taken over the bytes as they are now, finished, turned into the bytes its store
    // holds and written at the store offset resolved against this file's size.
    const std::string stored = StoredBytes(rule, FinishedSum(rule, RuleSum(rule, source)));
    std::copy(stored.begin(), stored.end(), bytes.begin() + StoreOffset(rule, source.Size));
}

// Every rule offered holds, as the rules' own check reads it, and so does
// its line once written to a rules file and read back.
void ExpectAllHold(const std::vector<ChecksumRule>& offered, const std::vector<uint8_t>& first,
                   const std::vector<uint8_t>* second) {
    for (const ChecksumRule& rule : offered) {
        // Each offered rule is written as its text line and parsed back, so a rule that holds but
        // cannot be written as a line, or reads back as something else, fails here.
        const RulesFile readBack = ReadRulesText(RuleLine(rule) + "\n");
        EXPECT_TRUE(readBack.Problems.empty()) << RuleLine(rule);
        ASSERT_EQ(readBack.Rules.size(), 1u) << RuleLine(rule);
        // The offered rule and its read-back copy are each checked against every save given, the
        // second only when there is one.
        for (const ChecksumRule* r : {&rule, &readBack.Rules[0]}) {
            EXPECT_TRUE(CheckRule(*r, SourceOf(first)).Holds) << RuleLine(rule);
            if (second) {
                EXPECT_TRUE(CheckRule(*r, SourceOf(*second)).Holds) << RuleLine(rule);
            }
        }
    }
}

// Runs the search with one save or two and checks every offered rule before returning it, so each
// test only has to ask whether its planted rule is among those offered.
std::vector<ChecksumRule> Search(const std::vector<uint8_t>& first, const std::vector<uint8_t>* second,
                                 int64_t store) {
    const ByteSource one = SourceOf(first);
    std::vector<ChecksumRule> offered;
    if (second) {
        const ByteSource two = SourceOf(*second);
        offered = FindChecksumRules(one, &two, store, {});
    } else {
        offered = FindChecksumRules(one, nullptr, store, {});
    }
    ExpectAllHold(offered, first, second);
    return offered;
}

// Compares two rules by what they do to a file of this size: every place is resolved with
// PlaceOffset, so a range end counted from the end matches one counted from the start whenever
// both name the same byte.
bool SameRule(const ChecksumRule& a, const ChecksumRule& b, int64_t size) {
    if (a.Kind != b.Kind || a.Final != b.Final || a.StoreSize != b.StoreSize || a.Ranges.size() != b.Ranges.size())
        return false;
    // A final value matters only to these two final steps, and only as far as KeptToStore keeps it
    // for the rule's store size.
    if (a.Final == FinalStep::XorWith || a.Final == FinalStep::SubtractFrom)
        if (KeptToStore(a.FinalValue, a.StoreSize) != KeptToStore(b.FinalValue, b.StoreSize)) return false;
    // Byte order is compared only for stores wider than one byte, the only ones where it changes
    // the stored bytes.
    if (a.StoreSize > 1 && a.StoreBigEndian != b.StoreBigEndian) return false;
    if (PlaceOffset(a.StoreAt, size) != PlaceOffset(b.StoreAt, size) || a.StoredAsZero != b.StoredAsZero) return false;
    for (size_t k = 0; k < a.Ranges.size(); ++k)
        if (PlaceOffset(a.Ranges[k].First, size) != PlaceOffset(b.Ranges[k].First, size) ||
            PlaceOffset(a.Ranges[k].Last, size) != PlaceOffset(b.Ranges[k].Last, size))
            return false;
    // Each kind then compares just the parameters it uses; a kind not listed here compares its
    // initial value alone.
    switch (a.Kind) {
    case SumKind::WordSum16:
    case SumKind::WordSum32:
    case SumKind::WordXor16: return a.BigEndian == b.BigEndian && a.Initial == b.Initial;
    case SumKind::RotateAdd:
    case SumKind::AddRotate: return a.Width == b.Width && a.RotateBy == b.RotateBy && a.Initial == b.Initial;
    case SumKind::Crc16:
        return a.Poly == b.Poly && a.Initial == b.Initial && a.Reflect == b.Reflect && a.XorOut == b.XorOut;
    default: return a.Initial == b.Initial;
    }
}

std::string Described(const std::vector<ChecksumRule>& rules, int64_t size) {
    std::string text;
    // Reads Ranges[0], so every rule listed must have at least one range; its last byte is shown
    // resolved against size.
    for (const ChecksumRule& r : rules) text += RuleLine(r) + " (last byte " + std::to_string(PlaceOffset(r.Ranges[0].Last, size)) + ")\n";
    return text;
}

// A pair of saves: random bytes, the second differing from the first in a
// few values, as a game writes them after a change.
struct PlantedPair {
    std::vector<uint8_t> First, Second;
};
// Seed 7 gives every planted case the same base bytes; in a 4096-byte pair the flipped bytes are
// 1365, 2049 and 4056, and both saves are planted after the flips, so each store matches its own
// bytes.
PlantedPair PairWith(const ChecksumRule& rule, size_t size) {
    PlantedPair pair{RandomBytes(size, 7), {}};
    pair.Second = pair.First;
    for (size_t at : {size / 3, size / 2 + 1, size - 40}) pair.Second[at] ^= 0x5A;
    Plant(rule, pair.First);
    Plant(rule, pair.Second);
    return pair;
}

ChecksumRule Planted(SumKind kind, int64_t first, FilePlace last, FilePlace store, int storeSize) {
    ChecksumRule rule;
    rule.Name = "planted";
    rule.Kind = kind;
    // One range from a byte counted from the start up to last; the rule's other fields keep their
    // defaults until the test sets them.
    rule.Ranges = {{{false, first}, last}};
    rule.StoreAt = store;
    rule.StoreSize = storeSize;
    return rule;
}

TEST(FindChecksumRuleTest, FindsPlantedRulesFromTwoSaves) {
    constexpr int64_t Size = 4096;
    // 0xFF minus the sum of bytes 0 to 4094, stored in the single last byte, 4095.
    ChecksumRule byteSum = Planted(SumKind::ByteSum, 0, {false, Size - 2}, {false, Size - 1}, 1);
    byteSum.Final = FinalStep::SubtractFrom;
    byteSum.FinalValue = 0xFF;

    // Big-endian words from byte 6 to the end, summed from 0xBEEF and stored big-endian at byte 4,
    // so the stored sum lies before its own range.
    ChecksumRule wordSum = Planted(SumKind::WordSum16, 6, {false, Size - 1}, {false, 4}, 2);
    wordSum.BigEndian = true;
    wordSum.StoreBigEndian = true;
    wordSum.Initial = 0xBEEF;

    // CRC-32 of the first half, bytes 0 to 2047, stored in the four bytes right after it.
    ChecksumRule crc = Planted(SumKind::Crc32, 0, {false, 2047}, {false, 2048}, 4);

    // A 16-bit rotate-and-add by 3 over the whole file, whose range covers its own store at byte
    // 8; StoredAsZero is set on it.
    ChecksumRule rotate = Planted(SumKind::RotateAdd, 0, {false, Size - 1}, {false, 8}, 2);
    rotate.Width = 16;
    rotate.RotateBy = 3;
    rotate.StoredAsZero = true;

    struct Case {
        const char* What;
        ChecksumRule Rule;
    };
    for (const Case& c : {Case{"0xFF minus the byte sum", byteSum}, Case{"16-bit word sum from a constant", wordSum},
                          Case{"CRC-32 of everything before", crc}, Case{"whole-file rotate-and-add", rotate}}) {
        const PlantedPair pair = PairWith(c.Rule, Size);
        const std::vector<ChecksumRule> offered =
            Search(pair.First, &pair.Second, PlaceOffset(c.Rule.StoreAt, Size));
        // Up to six rules may be offered, since several rules can fit one pair; the test asks that
        // the list stays that short and that the planted rule is in it.
        EXPECT_LE(offered.size(), 6u) << c.What;
        EXPECT_TRUE(std::any_of(offered.begin(), offered.end(),
                                [&](const ChecksumRule& r) { return SameRule(r, c.Rule, Size); }))
            << c.What << ", offered:\n"
            << Described(offered, Size);
    }
}

TEST(FindChecksumRuleTest, FindsAFourByteRuleInOneSave) {
    constexpr int64_t Size = 3000;
    std::vector<uint8_t> save = RandomBytes(Size, 3);
    // CRC-32 of bytes 16 to the end, stored at 12, just before its range.
    ChecksumRule crc = Planted(SumKind::Crc32, 16, {false, Size - 1}, {false, 12}, 4);
    Plant(crc, save);
    const std::vector<ChecksumRule> offered = Search(save, nullptr, 12);
    // With one save and a four-byte store, exactly one rule must be offered, and it must be the
    // planted one.
    ASSERT_EQ(offered.size(), 1u) << Described(offered, Size);
    EXPECT_TRUE(SameRule(offered[0], crc, Size)) << Described(offered, Size);
}

TEST(FindChecksumRuleTest, RangesToTheEndAreCountedFromItWhenTheSavesDifferInSize) {
    // The range ends at {true, 1}, counted from the end: byte 1999 in the 2000-byte save and byte
    // 2599 in the 2600-byte one.
    ChecksumRule sum = Planted(SumKind::ByteSum, 8, {true, 1}, {false, 4}, 4);
    std::vector<uint8_t> shorter = RandomBytes(2000, 11), longer = RandomBytes(2600, 12);
    Plant(sum, shorter);
    Plant(sum, longer);
    const std::vector<ChecksumRule> offered = Search(shorter, &longer, 4);
    ASSERT_FALSE(offered.empty());
    EXPECT_TRUE(SameRule(offered[0], sum, 2000)) << Described(offered, 2000);
    // The offered end must stay counted from the end; one fixed at 1999 would leave out the longer
    // save's last 600 bytes.
    EXPECT_TRUE(offered[0].Ranges[0].Last.FromEnd);
    EXPECT_EQ(PlaceOffset(offered[0].Ranges[0].Last, 2600), 2599);
}

TEST(FindChecksumRuleTest, OffersNothingOnRandomBytes) {
    const std::vector<uint8_t> first = RandomBytes(8192, 21), second = RandomBytes(8192, 22);
    // Stores at the first byte, at an odd offset, in the middle and near the end; with two saves
    // or with the first alone, no rule may be offered.
    for (int64_t store : {int64_t(0), int64_t(255), int64_t(4096), int64_t(8190)}) {
        EXPECT_TRUE(Search(first, &second, store).empty()) << "split, store at " << store;
        const auto offered = Search(first, nullptr, store);
        EXPECT_TRUE(offered.empty()) << "one save, store at " << store << ":\n" << Described(offered, 8192);
    }
}

TEST(FindChecksumRuleTest, AStopEndsTheSearchAtOnce) {
    const std::vector<uint8_t> save = RandomBytes(4096, 5);
    int calls = 0;
    const ByteSource source = SourceOf(save);
    // The callback returns false on its third call, so calls ending at 3 shows the search asks
    // nothing more after a stop; done stays below total on every call.
    const auto offered = FindChecksumRules(source, nullptr, 100, [&](int64_t done, int64_t total) {
        EXPECT_LT(done, total);
        return ++calls < 3;
    });
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(offered.empty());
}

TEST(FindChecksumRuleTest, AStopKeepsTheRulesFoundSoFar) {
    constexpr int64_t Size = 2048;
    std::vector<uint8_t> save = RandomBytes(Size, 9);
    // A byte sum over bytes 0 to 2043, stored in the last four bytes, 2044 to 2047.
    const ChecksumRule sum = Planted(SumKind::ByteSum, 0, {false, Size - 5}, {false, Size - 4}, 4);
    Plant(sum, save);
    const ByteSource source = SourceOf(save);
    // The byte sum is tried first; the stop comes before anything else.
    const auto offered = FindChecksumRules(source, nullptr, Size - 4, [](int64_t done, int64_t) { return done < 1; });
    ASSERT_EQ(offered.size(), 1u) << Described(offered, Size);
    EXPECT_TRUE(SameRule(offered[0], sum, Size)) << Described(offered, Size);
}

TEST(FindChecksumRuleTest, AFileTooLargeIsNotRead) {
    ByteSource large;
    // One byte past the largest file the search takes; the reader fails the test if it is ever
    // called, as the first save or as the second.
    large.Size = LargestSearchedFile + 1;
    large.Read = [](int64_t, uint8_t*, int64_t) -> int64_t {
        ADD_FAILURE() << "read";
        return 0;
    };
    const std::vector<uint8_t> small = RandomBytes(64, 1);
    const ByteSource smallSource = SourceOf(small);
    EXPECT_TRUE(FindChecksumRules(large, nullptr, 10, {}).empty());
    EXPECT_TRUE(FindChecksumRules(smallSource, &large, 10, {}).empty());
}

TEST(FindChecksumRuleTest, AStoreOutsideTheFileFindsNothing) {
    const std::vector<uint8_t> save = RandomBytes(64, 5);
    // 64 is one past the last byte of a 64-byte file and -1 lies before its first, so neither can
    // hold a sum.
    EXPECT_TRUE(Search(save, nullptr, 64).empty());
    EXPECT_TRUE(Search(save, nullptr, -1).empty());
}

std::vector<uint8_t> RealSave(const char* name) {
    std::ifstream in(std::string("/work/shared/realsaves/ps1-card-pair/") + name, std::ios::binary);
    // A missing file gives an empty vector, which the test below takes as a reason to skip.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FindChecksumRuleTest, FindsTheMemoryCardFrameCheckFromTheCardBeforeAndAfter) {
    const std::vector<uint8_t> before = RealSave("USA.MCR"), after = RealSave("DELSLOT2.MCR");
    if (before.empty() || after.empty()) GTEST_SKIP() << "the memory card pair is not in /work/shared/realsaves";
    // The frame check XORs bytes 128 to 254 together and stores the result in the one byte at 255.
    ChecksumRule frame = Planted(SumKind::ByteXor, 128, {false, 254}, {false, 255}, 1);
    const int64_t size = static_cast<int64_t>(before.size());
    const std::vector<ChecksumRule> offered = Search(before, &after, 255);
    EXPECT_LE(offered.size(), 6u);
    EXPECT_TRUE(
        std::any_of(offered.begin(), offered.end(), [&](const ChecksumRule& r) { return SameRule(r, frame, size); }))
        << Described(offered, size);
}
} // namespace
