#pragma once
// Checksum rules: what a game computes over its saved game file and where it
// stores the result, read from a rules file beside the module (NAME.RUL for
// NAME.MDL). The rules are plain data; computing, checking and fixing them
// work on any source of bytes, so the screens, the command line and the tests
// share them. A game without a rules file has no rules and behaves as before.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What is computed over the bytes of the ranges.
enum class SumKind {
    ByteSum,      // sum of bytes
    WordSum16,    // sum of 16-bit words (BigEndian says their order)
    WordSum32,    // sum of 32-bit words
    ByteXor,      // XOR of bytes
    WordXor16,    // XOR of 16-bit words
    NeighbourXor, // sum of each byte XOR the next byte, inside each range
    RotateAdd,    // rotate the sum left by RotateBy within Width bits, then add the byte
    AddRotate,    // add the byte, then rotate left by RotateBy within Width bits
    Crc16,        // Poly, Init, Reflect, XorOut
    Crc32,        // the common CRC-32 (zlib's crc32)
    VariableSum,  // sum of the listed variables' values
};

// The step after the sum: ~sum, -sum, sum ^ FinalValue, FinalValue - sum.
enum class FinalStep { None, Not, Negate, XorWith, SubtractFrom };

// An offset in the file: a number, or counted from the end ("end-4" is the
// size minus 4).
struct FilePlace {
    bool FromEnd = false;
    int64_t Value = 0;
};
int64_t PlaceOffset(const FilePlace& place, int64_t fileSize);

// Inclusive, First <= Last once placed in a file.
struct ByteRange {
    FilePlace First;
    FilePlace Last;
};

// Invariants: Name is not empty; Ranges is not empty unless Kind is
// VariableSum, when Variables is not empty; StoreSize is 1, 2 or 4; Width is
// 8, 16 or 32 and RotateBy < Width for the rotating kinds. A rule whose store
// lies inside its own ranges is only accepted with StoredAsZero. The result
// is kept to StoreSize bytes when stored and compared.
struct ChecksumRule {
    std::string Name;
    SumKind Kind = SumKind::ByteSum;
    bool BigEndian = false; // of the words summed or XORed
    int Width = 8;          // of the rotating kinds' accumulator, in bits
    int RotateBy = 1;
    uint32_t Poly = 0x1021; // CRC-16
    bool Reflect = false;   // CRC-16: input and output reflected
    uint32_t XorOut = 0;    // CRC-16
    uint32_t Initial = 0;   // the sum's starting value (CRC-16: its initial register)
    FinalStep Final = FinalStep::None;
    uint32_t FinalValue = 0;
    std::vector<ByteRange> Ranges;
    std::vector<std::string> Variables; // VariableSum: names in the module
    bool StoredAsZero = false;          // the stored bytes count as 0 inside a range
    FilePlace StoreAt;
    int StoreSize = 4;
    bool StoreBigEndian = false;
    bool StoreSigned = false; // shown as a signed number
    int Line = 0;             // in the rules file, for messages
};

// A line of the rules file that could not be read: its number, 1-based, and
// what was wrong, in words a user can act on.
struct RuleProblem {
    int Line = 0;
    std::string What;
};

// A rules file as read: the rules it holds, the lines of kinds this build
// does not know (kept as they are, reported once), and the lines that could
// not be read. A problem in one line never stops the others from loading.
struct RulesFile {
    std::vector<ChecksumRule> Rules;
    std::vector<RuleProblem> Problems;
    std::vector<std::string> UnknownKinds; // one entry a kind, first line it was seen
    std::vector<int> UnknownKindLines;     // that first line, one for each entry of UnknownKinds
};

// A rules file holds at most this many rules, and a line at most this many
// characters; what lies beyond is reported, not read.
constexpr int MostRules = 1000;
constexpr int LongestRuleLine = 2000;

// NAME.RUL for the module file NAME.MDL (any extension, or none).
std::string RulesFileNameFor(std::string_view moduleFileName);
RulesFile ReadRulesText(std::string_view text);
// The line that ReadRulesText reads back as the same rule.
std::string RuleLine(const ChecksumRule& rule);

// The bytes a rule is computed over: the file's size and a reader that fills
// count bytes from offset and says how many it read.
struct ByteSource {
    int64_t Size = 0;
    std::function<int64_t(int64_t offset, uint8_t* into, int64_t count)> Read;
};
ByteSource MemoryBytes(const std::string& bytes); // bytes must outlive the source

// VariableSum's values: the variable's value as a number, false when the
// module has no such variable or its value is not a number.
using VariableValue = std::function<bool(const std::string& name, int64_t& value)>;

// What one rule says of one file.
struct RuleCheck {
    bool Placed = false;   // every range and the store lie inside the file
    std::string Why;       // when not placed: what lies outside
    uint32_t Stored = 0;   // the stored bytes, as StoreSize bytes
    uint32_t Computed = 0; // what they should be
    bool Holds = false;
};
RuleCheck CheckRule(const ChecksumRule& rule, const ByteSource& bytes, const VariableValue& values = {});
// The StoreSize bytes that hold `computed` in the rule's order.
std::string StoredBytes(const ChecksumRule& rule, uint32_t computed);
// Where the rule's result is kept in a file of that size.
int64_t StoreOffset(const ChecksumRule& rule, int64_t fileSize);
// Whether a write of count bytes at offset touches one of the rule's ranges.
bool RangesTouch(const ChecksumRule& rule, int64_t fileSize, int64_t offset, int64_t count);

// The sum before its final step: the rule's accumulator over its ranges
// (or its variables). The rule must be placed in the file (CheckRule).
uint32_t RuleSum(const ChecksumRule& rule, const ByteSource& bytes, const VariableValue& values = {});
// The final step and the cut to StoreSize bytes: the value to store.
uint32_t FinishedSum(const ChecksumRule& rule, uint32_t sum);
// Whether the sum can be brought up to date from the changed bytes alone
// (sums, XORs and the neighbour XOR); the others are computed again.
bool SumFollowsChanges(const ChecksumRule& rule);
// The sum after the bytes at offset changed from `before` to what `after`
// (the file as it now is) holds there. Rules that cannot follow a change
// are computed again over `after`.
uint32_t SumAfterChange(const ChecksumRule& rule, uint32_t sum, const ByteSource& after, int64_t offset,
                        const std::string& before, const VariableValue& values = {});
