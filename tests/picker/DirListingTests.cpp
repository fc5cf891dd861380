#include <gtest/gtest.h>

#include "fs/FileSystem.h"
#include "picker/Country.h"
#include "picker/Picker.h"
#include "support/ScratchHome.h"

namespace {
struct Entry {
    const char* name;
    int32_t size;
    int32_t time;
    uint8_t attr;
};

DirListing Listing;

void FillTable(std::initializer_list<Entry> entries) {
    Listing = DirListing{};
    for (const auto& e : entries) {
        DirEntryRecord& slot = Listing.DirEntry[Listing.DirEntryCount++];
        slot.DirName.Set(e.name);
        slot.DirSize = e.size;
        slot.DirTime = e.time;
        slot.DirAttr = e.attr;
    }
}

std::string Names() {
    std::string s;
    for (int i = 0; i < Listing.DirEntryCount; ++i)
        s += (i ? " " : "") + Listing.DirEntry[i].DirName.Str();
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
        EXPECT_EQ(GetCurrentDir(), c.result.size() == 2 ? c.result + "\\" : c.result) << c.path;
    }
}
