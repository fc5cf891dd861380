// The 8.3 names of a directory, from fuzzed host names: every entry gets a
// valid 8.3 name of its own that resolves back to it, a valid 8.3 name keeps
// itself, and other names coming or going never make an alias mean another
// entry.
//
// The input is a list of host names separated by '/' (which no host name
// holds); the first byte says how many of them are there from the start, and
// the rest come later.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fs/DosNames.h"
#include "fs/FileSystem.h"
#include "text/Text.h"
#include "FuzzInput.h"

namespace {
constexpr size_t MaxNames = 64;

// Every entry: a valid 8.3 name, unique, the same when worked out for that
// entry alone, that resolves back to it; a valid
// 8.3 host name shows as itself unless a name differing only in case took it.
void CheckDirectory(const std::vector<ShortNameEntry>& entries) {
    std::set<std::string> shorts;
    std::vector<std::string> hosts;
    for (const auto& e : entries) hosts.push_back(e.Host);
    for (size_t i = 0; i < entries.size(); ++i) {
        const ShortNameEntry& e = entries[i];
        Check(ShortNameOf(hosts, i) == e.Short); // one name alone, the same rule
        Check(IsValidShortName(e.Short));
        Check(e.Short.size() <= 12);
        Check(shorts.insert(e.Short).second);
        size_t found = 0;
        Check(FindShortName(entries, e.Short, found) == DosOk && found == i);
    }
    for (const auto& e : entries)
        if (IsValidShortName(e.Host) && e.Short != UpperCaseText(e.Host))
            Check(shorts.count(UpperCaseText(e.Host)) == 1);
}

// An alias that meant `host` in one directory means it, or nothing, in the
// other; only an entry whose own name it is may take it over.
void CheckStillMeans(const std::vector<ShortNameEntry>& before,
                     const std::vector<ShortNameEntry>& after) {
    std::set<std::string> hostsAfter;
    for (const auto& e : after) hostsAfter.insert(e.Host);
    for (const auto& e : before) {
        if (e.Short == UpperCaseText(e.Host) || !hostsAfter.count(e.Host)) continue;
        size_t found = 0;
        int err = FindShortName(after, e.Short, found);
        Check(err == DosOk || err == ErrAliasUnresolved);
        if (err == DosOk && after[found].Host != e.Host)
            Check(IsValidShortName(after[found].Host) && UpperCaseText(after[found].Host) == e.Short);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<std::string> all = FuzzedHostNames(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), MaxNames);
    size_t first = std::min<size_t>(data[0] % (MaxNames + 1), all.size());
    std::vector<std::string> some(all.begin(), all.begin() + static_cast<long>(first));
    auto few = AssignShortNames(some);
    auto many = AssignShortNames(all);
    CheckDirectory(few);
    CheckDirectory(many);
    CheckStillMeans(few, many);  // names came
    CheckStillMeans(many, few);  // names went
    return 0;
}
