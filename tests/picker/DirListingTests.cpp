// The picker's listing: the sort, the line of an entry, the jump to a
// letter, and the directory the picker goes to for a path.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <utility>

#include "fs/FileSystem.h"
#include "picker/Country.h"
#include "picker/Picker.h"
#include "support/ScratchHome.h"
#include "text/Text.h"

namespace {
struct Entry {
    const char* name;
    int32_t size;
    int32_t time;
    uint8_t attr;
};

DirListing Listing;

DirEntryRecord Record(const Entry& e) {
    DirEntryRecord r{};
    r.DirName.Set(e.name);
    r.DirSize = e.size;
    r.DirTime = e.time;
    r.DirAttr = e.attr;
    return r;
}

void FillTable(std::initializer_list<Entry> entries) {
    Listing = DirListing{};
    for (const auto& e : entries) Listing.DirEntry.push_back(Record(e));
}

std::string Names(const DirListing& listing = Listing) {
    std::string s;
    for (const auto& e : listing.DirEntry) s += (s.empty() ? "" : " ") + e.DirName.Str();
    return s;
}

constexpr uint8_t Dir = AttrDirectory, File = AttrArchive,
                  ReadOnlyDir = AttrDirectory | AttrReadOnly;

// As the system lists them: unsorted, ".." not first.
void FillMixedListing() {
    FillTable({
        {"save10", 300, 4000, File},
        {"GAMES", 0, 100, Dir},
        {"save1", 300, 9000, File},
        {"..", 0, 50, Dir},
        {"alpha.sav", 20, 7000, File},
        {"OLD", 0, 9999, ReadOnlyDir}, // shown and handled as a file
        {"ARCHIVE", 0, 200, Dir},
        {"save", 5000, 1000, File},
    });
}
} // namespace

TEST(SortDirEntries, OrdersWithDirectoriesFirstAndParentOnTop) {
    struct Case {
        uint8_t order;
        const char* names;
    };
    const Case cases[] = {
        // "save10", "save1" and "save" start alike: they keep their listed order.
        {SortByName, ".. ARCHIVE GAMES OLD alpha.sav save10 save1 save"},
        {SortBySize, ".. GAMES ARCHIVE save save10 save1 alpha.sav OLD"},
        {SortByTime, ".. ARCHIVE GAMES OLD save1 alpha.sav save10 save"},
    };
    for (const auto& c : cases) {
        FillMixedListing();
        SortDirEntries(Listing, c.order, 0);
        EXPECT_EQ(Names(), c.names) << int(c.order);
    }
}

TEST(SortDirEntries, SelectionFollowsItsEntry) {
    for (uint8_t order : {SortByName, SortBySize, SortByTime}) {
        for (int sel = 0; sel < 8; ++sel) {
            FillMixedListing();
            std::string name = Listing.DirEntry[sel].DirName.Str();
            int now = SortDirEntries(Listing, order, sel);
            EXPECT_EQ(Listing.DirEntry[now].DirName.Str(), name) << int(order) << " " << sel;
        }
    }
}

TEST(SortDirEntries, CapitalsBeforeSmallLettersAndEmptyTable) {
    FillTable({{"b", 1, 1, File}, {"B", 1, 1, File}, {"a", 1, 1, File}, {"_", 1, 1, File}});
    SortDirEntries(Listing, SortByName, 0);
    EXPECT_EQ(Names(), "B _ a b");
    FillTable({});
    EXPECT_EQ(SortDirEntries(Listing, SortByName, 0), 0);
}

namespace {
// The listing's order as it has always been defined: a stepping sort by the
// order, then another that lifts directories above files and ".." to the
// top, each swapping only neighbours that are out of order. Quadratic, so
// only for small listings.
bool ReferenceNamesOutOfOrder(const DirEntryRecord& before, const DirEntryRecord& after) {
    int la = before.DirName.Size(), lb = after.DirName.Size();
    if (la == 0 || lb == 0) return false;
    int j = 0;
    while (j < la - 1 && j < lb - 1 && before.DirName.Chars[j] == after.DirName.Chars[j]) ++j;
    return static_cast<uint8_t>(after.DirName.Chars[j]) < static_cast<uint8_t>(before.DirName.Chars[j]);
}

bool ReferenceOutOfOrder(uint8_t order, const DirEntryRecord& before, const DirEntryRecord& after) {
    if (order == SortBySize) return before.DirSize < after.DirSize;
    if (order == SortByTime) return before.DirTime < after.DirTime;
    return ReferenceNamesOutOfOrder(before, after);
}

bool ReferenceGroupsOutOfOrder(const DirEntryRecord& before, const DirEntryRecord& after) {
    auto parent = [](const DirEntryRecord& e) { return e.DirName.Str() == ".."; };
    if (parent(after)) return !parent(before);
    if (parent(before)) return false;
    return IsDirectoryEntry(after) && !IsDirectoryEntry(before);
}

template <typename OutOfOrder>
int ReferenceSteppingSort(std::vector<DirEntryRecord>& e, OutOfOrder outOfOrder, int sel) {
    int i = 1;
    while (i < static_cast<int>(e.size())) {
        if (!outOfOrder(e[i - 1], e[i])) {
            ++i;
            continue;
        }
        std::swap(e[i - 1], e[i]);
        if (sel == i)
            sel = i - 1;
        else if (sel == i - 1)
            sel = i;
        i = i > 1 ? i - 1 : i + 1;
    }
    return sel;
}

int ReferenceSort(std::vector<DirEntryRecord>& e, uint8_t order, int sel) {
    sel = ReferenceSteppingSort(e, [order](const auto& a, const auto& b) { return ReferenceOutOfOrder(order, a, b); }, sel);
    return ReferenceSteppingSort(e, ReferenceGroupsOutOfOrder, sel);
}

// Short names of few letters, so that many begin one another ("A", "AB",
// "AC"), with "..", empty names, and sizes and times that often tie. The
// size also tags each entry, so that equal names can be told apart.
DirListing RandomListing(std::mt19937& random, int count) {
    const std::string letters = "ABab.1";
    const uint8_t attrs[] = {Dir, File, File, ReadOnlyDir};
    DirListing listing;
    for (int i = 0; i < count; ++i) {
        std::string name;
        const int length = static_cast<int>(random() % 6);
        for (int k = 0; k < length; ++k) name.push_back(letters[random() % letters.size()]);
        if (random() % 20 == 0) name = "..";
        const int32_t time = static_cast<int32_t>(random() % 5) - 2;
        listing.DirEntry.push_back(Record({"", i * 10 + static_cast<int32_t>(random() % 3), time, attrs[random() % 4]}));
        listing.DirEntry.back().DirName.Set(name);
    }
    return listing;
}

std::string Tagged(const DirListing& listing) {
    std::string s;
    for (const auto& e : listing.DirEntry) s += e.DirName.Str() + "/" + std::to_string(e.DirSize) + " ";
    return s;
}
} // namespace

// Names that begin one another are alike but not in a row ("A" is like "AB"
// and "AC", which are not alike): the order must still be exactly the one
// the stepping sort gives, for every listing.
TEST(SortDirEntries, GivesTheSteppingSortsOrderForEveryListing) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 400; ++trial) {
        const DirListing listed = RandomListing(random, static_cast<int>(random() % 60));
        for (uint8_t order : {SortByName, SortBySize, SortByTime}) {
            const int sel = listed.DirEntry.empty() ? 0 : static_cast<int>(random() % listed.DirEntry.size());
            DirListing sorted = listed;
            std::vector<DirEntryRecord> expected = listed.DirEntry;
            const int expectedSel = ReferenceSort(expected, order, sel);
            EXPECT_EQ(SortDirEntries(sorted, order, sel), expectedSel) << trial << " " << int(order);
            EXPECT_EQ(Tagged(sorted), Tagged(DirListing{expected})) << trial << " " << int(order) << "\nlisted "
                                                                    << Tagged(listed);
        }
    }
}

// More entries than the stepping sort could ever have sorted in time; the
// rules still hold: directories on top, then files newest first with equal
// times in their listed order, or names in the order of their characters.
TEST(SortDirEntries, TwentyThousandEntriesKeepTheRules) {
    std::mt19937 random(11);
    DirListing listing;
    for (int i = 0; i < 20000; ++i) {
        const bool dir = i % 100 == 0;
        std::string name = "f" + std::to_string(random() % 100000);
        listing.DirEntry.push_back(Record({"", i, static_cast<int32_t>(random() % 500), dir ? Dir : File}));
        listing.DirEntry.back().DirName.Set(dir ? UpperCaseText(name) : name);
    }
    const DirListing listed = listing;
    const int newest = SortDirEntries(listing, SortByTime, 19999);
    EXPECT_EQ(listing.DirEntry[static_cast<size_t>(newest)].DirSize, 19999) << "the selection follows its entry";
    for (size_t k = 1; k < listing.DirEntry.size(); ++k) {
        const DirEntryRecord &a = listing.DirEntry[k - 1], &b = listing.DirEntry[k];
        if (IsDirectoryEntry(a) != IsDirectoryEntry(b)) {
            EXPECT_TRUE(IsDirectoryEntry(a)) << k;
            continue;
        }
        EXPECT_TRUE(a.DirTime > b.DirTime || (a.DirTime == b.DirTime && a.DirSize < b.DirSize)) << k;
    }
    listing = listed;
    SortDirEntries(listing, SortByName, 0);
    EXPECT_EQ(listing.DirEntry.size(), 20000u);
    for (size_t k = 1; k < listing.DirEntry.size(); ++k) {
        const DirEntryRecord &a = listing.DirEntry[k - 1], &b = listing.DirEntry[k];
        if (IsDirectoryEntry(a) == IsDirectoryEntry(b)) {
            EXPECT_FALSE(ReferenceNamesOutOfOrder(a, b)) << k;
        }
    }
}

TEST(NextEntryStartingWith, GoesRoundInEitherCase) {
    FillTable({{"..", 0, 0, Dir},
               {"BACKUP", 0, 0, Dir},
               {"2nd.sav", 1, 1, File},
               {"alpha.sav", 1, 1, File},
               {"beta.sav", 1, 1, File},
               {"bravo.sav", 1, 1, File}});
    struct Case {
        int sel;
        char c;
        int found;
    };
    const Case cases[] = {
        {0, 'b', 1}, {1, 'b', 4}, {4, 'B', 5}, {5, 'b', 1}, // round to the directory, in either case
        {3, 'a', 3},                                       // the only one: the bar stays
        {0, 'z', 0}, {4, '2', 2}, {2, '.', 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextEntryStartingWith(Listing, c.sel, static_cast<uint8_t>(c.c)), c.found) << c.sel << c.c;
    FillTable({});
    EXPECT_EQ(NextEntryStartingWith(Listing, 0, 'a'), 0);
}

TEST(ShownHostName, FitsAnyBytesIntoTheRow) {
    struct Case {
        const char* host;
        int width;
        const char* shown;
    };
    const Case cases[] = {
        {"Saved Game.sav", 20, "Saved Game.sav"},
        {"ultima5-b_skiff", 15, "ultima5-b_skiff"},
        {"Ultima Underworld save 12.sav", 20, "Ultima Un\xFA\xFA\xFA" "e 12.sav"}, // beginning and end kept
        {"abcdefgh", 3, "abc"},
        {"f\xC3\xBCr \xC3\x89lise", 20, "f\x81r \x90" "lise"},  // UTF-8 letters the PC has
        {"\xE2\x82\xAC" "5 \xF0\x9F\x98\x80", 20, "?5 ?"},    // and two it has not
        {"bad\xFC\xC3" "name", 20, "bad\xFC\xC3" "name"},            // not UTF-8: the bytes stand
        {"\xED\xA0\x80", 20, "\xED\xA0\x80"},                // a surrogate is no letter
        {"tab\there\nbell\x07\x1B[2J", 30, "tab\there bell \x1B[2J"}, // controls the console acts on are blanks
    };
    for (const auto& c : cases) EXPECT_EQ(ShownHostName(c.host, c.width), c.shown) << c.host;
}

TEST(DirEntryLine, ThirtySevenColumnsInTheCountrysOrder) {
    auto at = [](int y, int mo, int d, int h, int mi) {
        return PackTime(DosDateTime{static_cast<uint16_t>(y), static_cast<uint16_t>(mo),
                                    static_cast<uint16_t>(d), static_cast<uint16_t>(h),
                                    static_cast<uint16_t>(mi), 0});
    };
    struct Case {
        bool european;
        Entry entry;
        const char* line;
    };
    const Case cases[] = {
        {false,
         {"save1.dat", 512, at(1993, 7, 3, 21, 5), File},
         "save1.dat         512  7/03/93  9:05p"},
        {true,
         {"save1.dat", 512, at(1993, 7, 3, 21, 5), File},
         "save1.dat         512  3-07-93  9.05p"},
        {false,
         {"a", 123456789, at(2001, 12, 25, 0, 30), File},
         "a           123456789 12/25/01 12:30a"},
        {false,
         {"b", 0, at(1980, 1, 1, 12, 0), AttrArchive | AttrReadOnly},
         "b                   0  1/01/80 12:00p"},
        {false, {"GAMES", 0, at(1993, 7, 3, 21, 5), Dir}, "GAMES           <DIR>                "},
        {false,
         {"OLD", 0, at(1993, 7, 3, 21, 5), ReadOnlyDir},
         "OLD                 0  7/03/93  9:05p"},
    };
    for (const auto& c : cases) {
        ResetCountrySettings();
        ApplyDateOrder(c.european ? 1 : 0);
        FillTable({c.entry});
        EXPECT_EQ(DirEntryLine(Listing.DirEntry[0]), c.line);
        EXPECT_EQ(DirEntryLine(Listing.DirEntry[0]).size(), 37u);
    }
    ResetCountrySettings();
}

class ChangeDirectoryTest : public ::testing::Test {
  protected:
    ScratchHome dir;
};

TEST_F(ChangeDirectoryTest, FallsBackToARoot) {
    dir.MakeDir("GAMES/QUEST");
    struct Case {
        std::string path, result;
    };
    const Case cases[] = {
        {HomeDirectory() + "\\GAMES\\QUEST", HomeDirectory() + "\\GAMES\\QUEST"},
        {HomeDirectory() + "\\GAMES\\QUEST\\", HomeDirectory() + "\\GAMES\\QUEST"},
        {HomeDirectory() + "\\GAMES\\QUEST\\..", HomeDirectory() + "\\GAMES"},
        {HomeDirectory() + "\\MISSING", "C:"}, // the root of the same drive
        {"C:", "C:"},
        {"C:\\", "C:"},
        {"Q:\\", "C:"}, // no such drive: the root of the home drive
        {"Q:\\GAMES", "C:"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChangeDirectory(c.path), c.result) << c.path;
        EXPECT_EQ(GetCurrentDir(), HomeDirectory()) << c.path << ": the current directory stays";
    }
}

// A link is followed: the picker shows where it leads, as the current
// directory would once changed to it.
TEST_F(ChangeDirectoryTest, ShowsTheDirectoryALinkLeadsTo) {
    dir.MakeDir("REAL/INNER");
    std::filesystem::create_directory_symlink(dir / "REAL", dir / "LINK");
    EXPECT_EQ(ChangeDirectory(HomeDirectory() + "\\LINK"), HomeDirectory() + "\\REAL");
    EXPECT_EQ(ChangeDirectory(HomeDirectory() + "\\LINK\\INNER"), HomeDirectory() + "\\REAL\\INNER");
    EXPECT_EQ(GetCurrentDir(), HomeDirectory());
}
