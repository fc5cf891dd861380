// 8.3 names of host names: the aliases, their levels, and that they hold
// whatever other names come and go.
#include "fs/DosNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <map>
#include <random>
#include <set>

#include "fs/FileSystem.h"
#include "fs/HostIo.h"
#include "support/ScratchDir.h"

namespace {
// Collects the entries of one AssignShortNames call into a map keyed by host name, so a comparison
// ignores the order the entries come back in; if a host name were given twice, the later entry
// would win.
std::map<std::string, std::string> ShortNamesOf(const std::vector<std::string>& hostNames) {
    std::map<std::string, std::string> out;
    for (auto& e : AssignShortNames(hostNames)) out[e.Host] = e.Short;
    return out;
}

// One group of host names that are named together, because an alias can depend on its siblings;
// Why is streamed with a failure so the broken rule is named.
struct AliasCase {
    const char* Why;
    std::map<std::string, std::string> Expected; // host name -> 8.3 name
};
} // namespace

// The aliases are pinned: they are stored in files, so the rule that makes
// them may never change.
TEST(DosNames, HostNamesGetTheirShortNames) {
    // Each case's names go to AssignShortNames in one call, so the later cases test names against
    // each other: in the SAVE.DAT case, only the spelling that is a valid 8.3 name keeps it; in
    // the next case, "A long name.txt" is pushed to level 2 because its level 1 alias is another
    // entry's own name. The name "..." has no letters left, so its alias is only hex digits and a
    // level; "a." has one letter, so its prefix is "A".
    const AliasCase cases[] = {
        {"valid 8.3 names are their own, in upper case",
         {{"readme.txt", "README.TXT"}, {"Makefile", "MAKEFILE"}, {"a~b!{x}", "A~B!{X}"}}},
        {"long name: two letters, four hex digits of its hash, a level",
         {{"My Document.txt", "MY77D5~1.TXT"}}},
        {"several dots: the extension follows the last", {{"archive.tar.gz", "ARAFB3~1.GZ"}}},
        {"long extension", {{"index.html", "INE6C9~1.HTM"}, {"a.", "A59E2~1"}}},
        {"leading dots are not part of the name",
         {{".bashrc", "BA05E6~1"}, {".hidden.txt", "HIDECB~1.TXT"}, {"...", "64A2~1"}}},
        {"bytes of UTF-8 names and other characters are dropped",
         {{"caf\xC3\xA9.txt", "CABBF3~1.TXT"}, {"\xC3\xA9t\xC3\xA9", "T9128~1"}, {"a+b c.txt", "AB72FC~1.TXT"}}},
        {"the first of names that differ in case keeps it; byte order decides",
         {{"SAVE.DAT", "SAVE.DAT"}, {"Save.dat", "SA46FB~1.DAT"}, {"save.dat", "SAF047~1.DAT"}}},
        {"an alias never takes a name that an entry has as its own: the next level",
         {{"A long name.txt", "ALC609~2.TXT"}, {"AL1BE4~1.TXT", "AL1BE4~1.TXT"}}},
        {"similar names differ in their digits",
         {{"verylongname01.txt", "VE1456~1.TXT"}, {"verylongname02.txt", "VE2A03~1.TXT"},
          {"verylongname03.txt", "VE4807~1.TXT"}}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> hosts;
        // The hosts come out of the map in byte order of their names; whether input order matters
        // is checked in other tests.
        for (const auto& [host, expected] : c.Expected) hosts.push_back(host);
        EXPECT_EQ(ShortNamesOf(hosts), c.Expected) << c.Why;
    }
}

// The base name stays at eight characters: two letters, four hex digits and "~1" at level 1 (12
// with ".TXT"). "~10" takes one letter away (V, four digits, ~10), and from level 100 on, "~100"
// leaves no room for a letter.
TEST(DosNames, HigherLevelsShortenThePrefixToKeepEightCharacters) {
    EXPECT_EQ(AliasAtLevel("verylongname.txt", 1).size(), 12u);
    EXPECT_TRUE(AliasAtLevel("verylongname.txt", 9).starts_with("VE"));
    EXPECT_TRUE(AliasAtLevel("verylongname.txt", 9).ends_with("~9.TXT"));
    EXPECT_TRUE(AliasAtLevel("verylongname.txt", 10).starts_with("V"));
    EXPECT_TRUE(AliasAtLevel("verylongname.txt", 10).ends_with("~10.TXT"));
    // MaxAliasLevel gives "~999", the widest level suffix the alias must still fit.
    EXPECT_TRUE(AliasAtLevel("verylongname.txt", MaxAliasLevel).ends_with("~999.TXT"));
    for (int level : {1, 9, 10, 99, 100, MaxAliasLevel}) {
        std::string alias = AliasAtLevel("verylongname.txt", level);
        EXPECT_TRUE(IsValidShortName(alias)) << alias;
        // The dot at index 8 shows that the base is exactly eight characters at every level tried,
        // not merely at most eight.
        EXPECT_EQ(alias.find('.'), 8u) << alias;
    }
    // At levels 1 and 2 the prefix is two letters, so substr(2, 4) is the four hash digits of
    // each.
    EXPECT_NE(AliasAtLevel("verylongname.txt", 1).substr(2, 4), AliasAtLevel("verylongname.txt", 2).substr(2, 4))
        << "each level hashes anew";
}

namespace {
// Two host names whose aliases at level 1 are the same, found by trying.
std::pair<std::string, std::string> TwoNamesSharingAnAlias() {
    // Maps each level 1 alias to the first host that produced it; a failed emplace means an
    // earlier host already has this alias. All the names share the prefix "SA" and the extension
    // ".SAV", so only the four hex digits vary, and by pigeonhole a repeat must come within 65537
    // tries; the loop has no other bound.
    std::map<std::string, std::string> byAlias;
    for (int i = 0;; ++i) {
        std::string host = "saved game slot " + std::to_string(i) + ".sav";
        auto [it, fresh] = byAlias.emplace(AliasAtLevel(host, 1), host);
        if (!fresh) return {it->second, host};
    }
}

// Checks the error of FindShortName and returns the matched host only on DosOk, so i is never read
// after a failed lookup.
std::string Resolve(const std::vector<ShortNameEntry>& entries, const std::string& dosName,
                    int expected = DosOk) {
    size_t i = 0;
    EXPECT_EQ(FindShortName(entries, dosName, i), expected) << dosName;
    return expected == DosOk ? entries[i].Host : "";
}
} // namespace

TEST(DosNames, EveryNameResolvesBackToItsHostName) {
    std::vector<std::string> hosts = {"README.TXT", "readme.txt", "Readme.Txt", ".profile", "...",
                                      "a", "A long name.txt", "AL1BE4~1.TXT", "x.y.z"};
    // 300 names with one prefix and extension, so only the hash digits tell their level 1 aliases
    // apart.
    for (int i = 0; i < 300; ++i) hosts.push_back("saved game slot " + std::to_string(i) + ".sav");
    auto entries = AssignShortNames(hosts);
    ASSERT_EQ(entries.size(), hosts.size());
    std::vector<std::string> sorted;
    for (const auto& e : entries) sorted.push_back(e.Host);
    // ShortNameOf works out one entry's alias from the list of host names alone, and it must agree
    // with the alias given when the whole list is named at once.
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(ShortNameOf(sorted, i), entries[i].Short) << "one name alone, the same rule";
    std::set<std::string> seen;
    for (const auto& e : entries) {
        EXPECT_TRUE(IsValidShortName(e.Short)) << e.Host << " -> " << e.Short;
        // A failed insert into the set means two entries ended up with the same 8.3 name.
        EXPECT_TRUE(seen.insert(e.Short).second) << "two entries share " << e.Short;
        EXPECT_EQ(Resolve(entries, e.Short), e.Host);
        std::string lower = e.Short;
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The same alias in lower case must find the same entry, as DOS names ignore case.
        EXPECT_EQ(Resolve(entries, lower), e.Host) << "either case";
    }
    // A plain name that no entry has is ErrFileNotFound; a name in alias form that no entry
    // carries is ErrAliasUnresolved instead.
    Resolve(entries, "MISSING.TXT", ErrFileNotFound);
    Resolve(entries, "NO0000~1.TXT", ErrAliasUnresolved);
    Resolve(entries, "ULTIMA~1", ErrAliasUnresolved); // an alias of the old rule
}

// The fault this rule mends: an alias used to be the first free NAME~n, so a
// new name sorting earlier took ~1 from the name that had it.
TEST(DosNames, OtherNamesComingOrGoingNeverMoveAnAlias) {
    // Aliases are recorded before any sibling exists, then 201 names are added that start the same
    // way, one of them sorting before "ultima5-b_skiff".
    std::vector<std::string> hosts = {"ultima5-b_skiff", "notes about the game.txt"};
    auto before = AssignShortNames(hosts);
    std::map<std::string, std::string> alias;
    for (const auto& e : before) alias[e.Host] = e.Short;
    hosts.push_back("ultima5-a_backup");
    for (int i = 0; i < 200; ++i) hosts.push_back("ultima5-copy " + std::to_string(i));
    auto after = AssignShortNames(hosts);
    for (const auto& [host, name] : alias) {
        // Each recorded alias must still find its file among the new names and still be the alias
        // it is assigned.
        EXPECT_EQ(Resolve(after, name), host) << name;
        EXPECT_EQ(ShortNamesOf(hosts)[host], name);
    }
}

TEST(DosNames, TwoNamesClaimingOneAliasGetOthersAndTheSharedOneIsRefused) {
    // The two hosts differ but share one level 1 alias.
    auto [first, second] = TwoNamesSharingAnAlias();
    const std::string shared = AliasAtLevel(first, 1);
    ASSERT_EQ(AliasAtLevel(second, 1), shared);

    // Alone, the first host keeps its level 1 alias.
    auto alone = AssignShortNames({first});
    EXPECT_EQ(alone[0].Short, shared);

    auto both = AssignShortNames({first, second});
    auto names = ShortNamesOf({first, second});
    // Together, neither keeps the shared alias: each moves to its own level 2 alias, and this does
    // not depend on which one was listed first.
    EXPECT_EQ(names[first], AliasAtLevel(first, 2));
    EXPECT_EQ(names[second], AliasAtLevel(second, 2));
    EXPECT_EQ(ShortNamesOf({second, first}), names) << "whatever the order";
    // The shared alias would name two entries, so it is refused instead of picking one.
    Resolve(both, shared, ErrAliasUnresolved);
    EXPECT_EQ(Resolve(both, names[first]), first);

    // When the other name goes, the level 2 alias still means the same file
    // and the level 1 alias is its own again.
    auto again = AssignShortNames({first});
    // Once the first host is alone again, it is listed under level 1, yet its level 2 alias must
    // still find it, so a lookup accepts an entry's alias at a level other than the one it is
    // listed under.
    EXPECT_EQ(Resolve(again, names[first]), first);
    EXPECT_EQ(Resolve(again, shared), first);
}

TEST(DosNames, TwentyThousandSimilarNamesAllGetDistinctNames) {
    std::vector<std::string> hosts;
    for (int i = 0; i < 20000; ++i) hosts.push_back("savegame slot " + std::to_string(i) + ".sav");
    auto entries = AssignShortNames(hosts);
    std::set<std::string> seen;
    int aboveLevelOne = 0;
    for (const auto& e : entries) {
        // ASSERT stops at the first bad entry instead of reporting thousands.
        ASSERT_TRUE(IsValidShortName(e.Short)) << e.Host << " -> " << e.Short;
        ASSERT_TRUE(seen.insert(e.Short).second) << e.Short;
        if (e.Short != AliasAtLevel(e.Host, 1)) ++aboveLevelOne;
    }
    EXPECT_GT(aboveLevelOne, 0) << "the case of shared digits is exercised";
    // A stride of 997 samples 21 entries, from index 0 to 19940.
    for (size_t i = 0; i < entries.size(); i += 997) EXPECT_EQ(Resolve(entries, entries[i].Short), entries[i].Host);
}

TEST(DosNames, ValidShortNames) {
    // Valid: one to eight characters, then an optional dot and one to three more, from the allowed
    // set.
    for (const char* name : {"A", "ABCDEFGH", "ABCDEFGH.XYZ", "x.y", "LONGNA~1.TXT", "@`!#$%&'.()-", "^_{}~"})
        EXPECT_TRUE(IsValidShortName(name)) << name;
    // Refused: an empty base, nine characters, a four-character extension, a trailing dot, two
    // dots, a space, wildcards and either slash.
    for (const char* name : {"", ".A", "ABCDEFGHI", "A.BCDE", "A.", "A.B.C", "A B", "A*.TXT", "A?", "A\\B", "A/B"})
        EXPECT_FALSE(IsValidShortName(name)) << name;
}

TEST(DosNames, TheSameDirectoryAlwaysGivesTheSameNames) {
    std::vector<std::string> hosts;
    for (int i = 0; i < 30; ++i) hosts.push_back("long file name " + std::to_string(i) + ".data");
    // A host whose own name is in alias form, which aliases of the other names must step around.
    hosts.push_back("LONGFI~3.DAT");
    auto expected = ShortNamesOf(hosts);
    // A fixed seed keeps the shuffled order the same on every run.
    std::mt19937 shuffle(7);
    std::shuffle(hosts.begin(), hosts.end(), shuffle);
    EXPECT_EQ(ShortNamesOf(hosts), expected);

    // Whatever order the host lists a directory in, it gives the same names.
    ScratchDir first, second;
    for (const auto& h : hosts) first.MakeFile(h);
    // The second directory gets its files made in reverse order, so the host has two creation
    // orders to list.
    std::reverse(hosts.begin(), hosts.end());
    for (const auto& h : hosts) second.MakeFile(h);
    std::vector<ShortNameEntry> a, b;
    ASSERT_EQ(ListShortNames(first.Path(), a), DosOk);
    ASSERT_EQ(ListShortNames(second.Path(), b), DosOk);
    ASSERT_EQ(a.size(), b.size());
    // Entries are compared index by index, so ListShortNames must give the same order as well as
    // the same names.
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Host, b[i].Host);
        EXPECT_EQ(a[i].Short, b[i].Short) << a[i].Host;
        EXPECT_EQ(a[i].Short, expected[a[i].Host]);
    }
}

TEST(DosNames, ListingAMissingOrNonDirectoryPathIsPathNotFound) {
    ScratchDir dir;
    std::vector<ShortNameEntry> entries;
    // Both a missing path and a plain file are reported as ErrPathNotFound.
    EXPECT_EQ(ListShortNames(dir / "missing", entries), ErrPathNotFound);
    EXPECT_EQ(ListShortNames(dir.MakeFile("plain"), entries), ErrPathNotFound);
}

// A listing that broke off used to be reported as a path that is not there.
TEST(DosNames, AnIoErrorWhileReadingADirectoryIsADiskReadError) {
    ScratchDir dir;
    for (const char* name : {"a.dat", "b.dat", "c.dat"}) dir.MakeFile(name);
    std::string dosDir;
    // The DOS path is taken before any fault is set, so this conversion is not hit by one.
    ASSERT_EQ(HostToDosPath(dir.Path(), dosDir), DosOk);
    std::vector<ShortNameEntry> entries;
    // Makes a directory read fail with EIO while the listing is under way.
    InjectFault(HostCall::ReadDir, 2, EIO);
    EXPECT_EQ(ListShortNames(dir.Path(), entries), ErrDiskRead);
    // On failure the output vector is left empty, not partly filled.
    EXPECT_TRUE(entries.empty()) << "nothing is named from part of a listing";
    SearchRec rec;
    InjectFault(HostCall::ReadDir, 1, EIO);
    // FindFirst and DosToHostPath read directories too, and report a failed read the same way.
    EXPECT_EQ(FindFirst(dosDir + "\\*.*", AttrArchive, rec), ErrDiskRead);
    std::string host;
    InjectFault(HostCall::ReadDir, 3, EIO);
    EXPECT_EQ(DosToHostPath(dosDir + "\\A.DAT", host), ErrDiskRead);
    // With the faults cleared, the same lookup succeeds, so the earlier failure came from the
    // fault alone.
    ResetFaults();
    EXPECT_EQ(DirectoryErrorFromErrno(EIO), ErrDiskRead);
    EXPECT_EQ(DirectoryErrorFromErrno(ENOENT), ErrPathNotFound);
    EXPECT_EQ(DosToHostPath(dosDir + "\\A.DAT", host), DosOk);
}

TEST(DosNames, WildcardMatching) {
    struct Case {
        const char* Pattern;
        const char* Name;
        bool Matches;
    };
    // DOS rules, not shell rules: "*" without a dot matches only names with no extension; a
    // trailing "?" may match nothing ("GAME?.MDL" matches GAME.MDL); whatever follows "*" within a
    // part is ignored ("G*X" matches GAME); the pattern's case does not matter; an empty pattern
    // matches nothing.
    const Case cases[] = {
        {"*.*", "README.TXT", true},     {"*.*", "MAKEFILE", true},       {"*.*", "..", true},
        {"*", "MAKEFILE", true},         {"*", "README.TXT", false},      {"*.MDL", "GAME1.MDL", true},
        {"*.mdl", "GAME1.MDL", true},    {"*.MDL", "GAME1.MD", false},    {"*.MDL", "MDL", false},
        {"GAME?.MDL", "GAME1.MDL", true}, {"GAME?.MDL", "GAME.MDL", true}, {"GAME?.MDL", "GAME12.MDL", false},
        {"G*X.MDL", "GAME.MDL", true},   {"*.M?", "A.MD", true},          {"*.M?", "A.MDL", false},
        {"README.TXT", "README.TXT", true}, {"README.TXT", "README.TX", false},
        {"SAVE~1.*", "SAVE~1.DAT", true}, {"", "A", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesWildcard(c.Pattern, c.Name), c.Matches) << c.Pattern << " vs " << c.Name;
}
