// The ready rules files kept under docs/examples: each reads without a
// problem, and holds on the real saves it was written for.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "game/ChecksumRules.h"

namespace {
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// Every rule of the example holds on the real save; false when it is absent.
bool ExampleHoldsOn(const char* example, const char* save, size_t rules) {
    const RulesFile file = ReadRulesText(ReadAll(std::string(TESSALY_SOURCE_DIR "/docs/examples/") + example));
    EXPECT_TRUE(file.Problems.empty()) << example;
    EXPECT_EQ(file.Rules.size(), rules) << example;
    const std::string bytes = ReadAll(std::string("/work/shared/realsaves/") + save);
    if (bytes.empty()) return false;
    for (const ChecksumRule& rule : file.Rules) EXPECT_TRUE(CheckRule(rule, MemoryBytes(bytes)).Holds) << example << " " << rule.Name;
    return true;
}
} // namespace

TEST(ChecksumExamples, WolfensteinRulesHoldOnBothSaves) {
    if (!ExampleHoldsOn("WOLF3D.RUL", "wolf3d-savegam0/SAVEGAM0.WL6", 1)) GTEST_SKIP() << "the real saves are absent";
    ExampleHoldsOn("WOLF3D.RUL", "wolf3d-savegam3/SAVEGAM3.WL6", 1);
}

TEST(ChecksumExamples, MemoryCardFrameRulesHoldOnBothCards) {
    if (!ExampleHoldsOn("CARD.RUL", "ps1-card-pair/USA.MCR", 15)) GTEST_SKIP() << "the real saves are absent";
    ExampleHoldsOn("CARD.RUL", "ps1-card-pair/DELSLOT2.MCR", 15);
}
