#include "fs/DosNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "fs/FileSystem.h"
#include "support/ScratchDir.h"

namespace {
std::map<std::string, std::string> ShortNamesOf(const std::vector<std::string>& hostNames) {
    std::map<std::string, std::string> out;
    for (auto& e : AssignShortNames(hostNames)) out[e.Host] = e.Short;
    return out;
}

struct AliasCase {
    const char* Why;
    std::map<std::string, std::string> Expected; // host name -> 8.3 name
};
} // namespace

TEST(DosNames, HostNamesGetTheirShortNames) {
    const AliasCase cases[] = {
        {"valid 8.3 names are their own, in upper case",
         {{"readme.txt", "README.TXT"}, {"Makefile", "MAKEFILE"}, {"a~b!{x}", "A~B!{X}"}}},
        {"long name", {{"My Document.txt", "MYDOCU~1.TXT"}}},
        {"several dots: the extension follows the last", {{"archive.tar.gz", "ARCHIV~1.GZ"}}},
        {"long extension", {{"index.html", "INDEX~1.HTM"}, {"a.", "A~1"}}},
        {"leading dots are not part of the name",
         {{".bashrc", "BASHRC~1"}, {".hidden.txt", "HIDDEN~1.TXT"}, {"...", "_~1"}}},
        {"bytes of UTF-8 names and other characters are dropped",
         {{"caf\xC3\xA9.txt", "CAF~1.TXT"}, {"\xC3\xA9t\xC3\xA9", "T~1"}, {"a+b c.txt", "ABC~1.TXT"}}},
        {"the first of names that differ in case keeps it; byte order decides",
         {{"SAVE.DAT", "SAVE.DAT"}, {"Save.dat", "SAVE~1.DAT"}, {"save.dat", "SAVE~2.DAT"}}},
        {"an alias never takes an existing short name, even from an earlier long name",
         {{"A long name.txt", "ALONGN~2.TXT"}, {"ALONGN~1.TXT", "ALONGN~1.TXT"}}},
        {"two-digit numbers shorten the base",
         {{"verylongname01.txt", "VERYLO~1.TXT"}, {"verylongname02.txt", "VERYLO~2.TXT"},
          {"verylongname03.txt", "VERYLO~3.TXT"}, {"verylongname04.txt", "VERYLO~4.TXT"},
          {"verylongname05.txt", "VERYLO~5.TXT"}, {"verylongname06.txt", "VERYLO~6.TXT"},
          {"verylongname07.txt", "VERYLO~7.TXT"}, {"verylongname08.txt", "VERYLO~8.TXT"},
          {"verylongname09.txt", "VERYLO~9.TXT"}, {"verylongname10.txt", "VERYL~10.TXT"}}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> hosts;
        for (const auto& [host, expected] : c.Expected) hosts.push_back(host);
        EXPECT_EQ(ShortNamesOf(hosts), c.Expected) << c.Why;
    }
}

TEST(DosNames, ValidShortNames) {
    for (const char* name : {"A", "ABCDEFGH", "ABCDEFGH.XYZ", "x.y", "LONGNA~1.TXT", "@`!#$%&'.()-", "^_{}~"})
        EXPECT_TRUE(IsValidShortName(name)) << name;
    for (const char* name : {"", ".A", "ABCDEFGHI", "A.BCDE", "A.", "A.B.C", "A B", "A*.TXT", "A?", "A\\B", "A/B"})
        EXPECT_FALSE(IsValidShortName(name)) << name;
}

TEST(DosNames, TheSameDirectoryAlwaysGivesTheSameNames) {
    std::vector<std::string> hosts;
    for (int i = 0; i < 30; ++i) hosts.push_back("long file name " + std::to_string(i) + ".data");
    hosts.push_back("LONGFI~3.DAT");
    auto expected = ShortNamesOf(hosts);
    std::mt19937 shuffle(7);
    std::shuffle(hosts.begin(), hosts.end(), shuffle);
    EXPECT_EQ(ShortNamesOf(hosts), expected);

    // Whatever order the host lists a directory in, it gives the same names.
    ScratchDir first, second;
    for (const auto& h : hosts) first.MakeFile(h);
    std::reverse(hosts.begin(), hosts.end());
    for (const auto& h : hosts) second.MakeFile(h);
    std::vector<ShortNameEntry> a, b;
    ASSERT_EQ(ListShortNames(first.Path(), a), DosOk);
    ASSERT_EQ(ListShortNames(second.Path(), b), DosOk);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Host, b[i].Host);
        EXPECT_EQ(a[i].Short, b[i].Short) << a[i].Host;
        EXPECT_EQ(a[i].Short, expected[a[i].Host]);
    }
}

TEST(DosNames, ListingAMissingOrNonDirectoryPathIsPathNotFound) {
    ScratchDir dir;
    std::vector<ShortNameEntry> entries;
    EXPECT_EQ(ListShortNames(dir / "missing", entries), ErrPathNotFound);
    EXPECT_EQ(ListShortNames(dir.MakeFile("plain"), entries), ErrPathNotFound);
}

TEST(DosNames, WildcardMatching) {
    struct Case {
        const char* Pattern;
        const char* Name;
        bool Matches;
    };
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
