// The rules file's reader over any bytes: it never fails, reports every
// line it could not read with a number inside the text, and every rule it
// reads is written back as a line that reads as the same rule. Each rule is
// also computed over a small file, which must not read outside it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "game/ChecksumRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const RulesFile file = ReadRulesText(text);
    const int lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
    for (const RuleProblem& p : file.Problems) Check(p.Line >= 1 && p.Line <= lines && !p.What.empty());
    Check(file.UnknownKinds.size() == file.UnknownKindLines.size());
    Check(file.Rules.size() <= size_t(MostRules));
    const std::string bytes(64, '\x5A');
    for (const ChecksumRule& rule : file.Rules) {
        const std::string line = RuleLine(rule);
        const RulesFile again = ReadRulesText(line);
        Check(again.Problems.empty() && again.Rules.size() == 1);
        Check(RuleLine(again.Rules[0]) == line);
        const RuleCheck check = CheckRule(rule, MemoryBytes(bytes));
        if (check.Placed) Check(StoredBytes(rule, check.Computed).size() == size_t(rule.StoreSize));
    }
    return 0;
}
