// Directory searches: the order of the entries, their attributes, sizes and
// times, and what is never listed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <algorithm>
#include <map>

#include "fs/DosNames.h"
#include "fs/FileSystem.h"
#include "support/ScratchDir.h"

namespace {
// The fields of one search result, copied out of the SearchRec.
struct Found {
    std::string Name;
    int32_t Size;
    int32_t Time;
    uint8_t Attr;
};

// A fresh scratch directory per test, with its DOS path found in SetUp.
class DosSearchTest : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string dosDir;

    void SetUp() override { ASSERT_EQ(HostToDosPath(dir.Path(), dosDir), DosOk); }

    // Every match of a search, in the order reported; the error that ended it.
    std::vector<Found> Search(const std::string& pattern, uint8_t mask, int* endError = nullptr) {
        std::vector<Found> out;
        SearchRec rec;
        int err = FindFirst(pattern, mask, rec);
        // FindNext goes on from the state in rec; the first error ends the search, and
        // ErrNoMoreFiles is the usual end.
        while (err == DosOk) {
            out.push_back({rec.Name, rec.Size, rec.Time, rec.Attr});
            err = FindNext(rec);
        }
        if (endError) *endError = err;
        return out;
    }
    std::vector<std::string> Names(const std::string& pattern, uint8_t mask) {
        std::vector<std::string> names;
        for (const auto& f : Search(pattern, mask)) names.push_back(f.Name);
        return names;
    }
    // Keyed by name, so two results with one name would collapse into one.
    std::map<std::string, uint8_t> Attrs(const std::string& pattern, uint8_t mask) {
        std::map<std::string, uint8_t> attrs;
        for (const auto& f : Search(pattern, mask)) attrs[f.Name] = f.Attr;
        return attrs;
    }
    // Sets both access and modification times; AT_SYMLINK_NOFOLLOW changes a link itself, not its
    // target.
    void SetModified(const std::string& host, int64_t seconds) {
        timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, host.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
};

using NameList = std::vector<std::string>;
} // namespace

TEST_F(DosSearchTest, DotEntriesFirstThenByteOrderOfHostNames) {
    dir.MakeFile("b.dat");
    dir.MakeFile("A.DAT");
    dir.MakeFile("a long name.dat");
    dir.MakeDir("Zeta");
    const std::string alias = AliasAtLevel("a long name.dat", 1);
    // After "." and "..", host byte order puts upper case before lower case: A.DAT, then Zeta,
    // then "a long name.dat", then b.dat, each shown by its 8.3 name.
    EXPECT_EQ(Names(dosDir + "\\*.*", AttrDirectory | AttrArchive),
              (NameList{".", "..", "A.DAT", "ZETA", alias, "B.DAT"}));
    // Without AttrDirectory, both the dot entries and ZETA are left out.
    EXPECT_EQ(Names(dosDir + "\\*.*", AttrArchive), (NameList{"A.DAT", alias, "B.DAT"}))
        << "directories only when asked for";
    // A mask holding only AttrDirectory still lists plain files.
    EXPECT_EQ(Names(dosDir + "\\b*.*", AttrDirectory), (NameList{"B.DAT"}));
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    EXPECT_EQ(Names("*.dat", AttrArchive), (NameList{"A.DAT", alias, "B.DAT"})) << "relative";
    // A ".." inside the search path is resolved before matching.
    EXPECT_EQ(Names("ZETA\\..\\a.dat", AttrArchive), (NameList{"A.DAT"}));
}

TEST_F(DosSearchTest, Attributes) {
    dir.MakeFile("plain.txt");
    chmod(dir.MakeFile("locked.txt").c_str(), 0444);
    dir.MakeFile(".profile");
    dir.MakeDir("folder");
    chmod(dir.MakeDir("ro-dir").c_str(), 0555);
    ASSERT_EQ(symlink("plain.txt", (dir / "link.txt").c_str()), 0);
    ASSERT_EQ(symlink("folder", (dir / "dirlink").c_str()), 0);
    const std::string profile = AliasAtLevel(".profile", 1);
    // 0x10 is directory, 0x20 archive, 0x01 read-only and 0x02 hidden. A leading dot makes a file
    // hidden, mode 0444 makes it read-only, directories never get read-only even at 0555, and a
    // symlink takes the kind of its target.
    std::map<std::string, uint8_t> expected = {
        {".", 0x10},       {"..", 0x10},     {"PLAIN.TXT", 0x20}, {"LOCKED.TXT", 0x21},
        {profile, 0x22},   {"FOLDER", 0x10}, {"RO-DIR", 0x10},    {"LINK.TXT", 0x20},
        {"DIRLINK", 0x10},
    };
    EXPECT_EQ(Attrs(dosDir + "\\*.*", AttrDirectory | AttrHidden | AttrArchive), expected)
        << "read-only even for root, whose writes the bits would not stop";
    EXPECT_EQ(Attrs(dosDir + "\\*.*", AttrArchive).count(profile), 0u) << "hidden only when asked for";
}

TEST_F(DosSearchTest, SpecialFilesAreNeverListed) {
    dir.MakeFile("real.dat");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/nonexistent/target", (dir / "dangling").c_str()), 0);
    ASSERT_EQ(symlink("/dev/null", (dir / "device").c_str()), 0);
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string socketPath = dir / "sock";
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(s);
    // 0x37 asks for every attribute but the volume label, yet the FIFO, the dangling link, the
    // link to a device and the socket are still not listed.
    EXPECT_EQ(Names(dosDir + "\\*.*", 0x37), (NameList{".", "..", "REAL.DAT"}));
}

TEST_F(DosSearchTest, SizesAndTimes) {
    std::string small = dir.MakeFile("small.dat", "12345");
    std::tm t{};
    t.tm_year = 2003 - 1900;
    // tm_mon counts from 0, so 10 is November, and Month 11 is expected below.
    t.tm_mon = 10;
    t.tm_mday = 9;
    t.tm_hour = 8;
    t.tm_min = 7;
    t.tm_sec = 6;
    t.tm_isdst = -1;
    SetModified(small, std::mktime(&t));
    // A host time of 0 is before 1980, so it is clamped to the first DOS time.
    SetModified(dir.MakeFile("old.dat"), 0);
    // 3 << 30 is 3221225472 bytes, beyond INT32_MAX, so the reported size is clamped; the file is
    // sparse, so it takes no real space.
    ASSERT_EQ(truncate(dir.MakeFile("huge.dat").c_str(), int64_t{3} << 30), 0); // sparse
    std::map<std::string, Found> found;
    for (const auto& f : Search(dosDir + "\\*.DAT", AttrArchive)) found[f.Name] = f;
    EXPECT_EQ(found["SMALL.DAT"].Size, 5);
    DosDateTime when = UnpackTime(found["SMALL.DAT"].Time);
    EXPECT_EQ(when.Year, 2003);
    EXPECT_EQ(when.Month, 11);
    EXPECT_EQ(when.Day, 9);
    EXPECT_EQ(when.Hour, 8);
    EXPECT_EQ(when.Min, 7);
    EXPECT_EQ(when.Sec, 6);
    EXPECT_EQ(found["OLD.DAT"].Time, PackTime({1980, 1, 1, 0, 0, 0}));
    EXPECT_EQ(found["HUGE.DAT"].Size, INT32_MAX);
}

TEST_F(DosSearchTest, EndsAndErrors) {
    dir.MakeFile("one.dat");
    int err = 0;
    EXPECT_EQ(Search(dosDir + "\\*.*", AttrArchive, &err).size(), 1u);
    // ErrNoMoreFiles ends both a search that found files and one that found none.
    EXPECT_EQ(err, ErrNoMoreFiles);
    Search(dosDir + "\\*.MDL", AttrArchive, &err);
    EXPECT_EQ(err, ErrNoMoreFiles);
    Search(dosDir + "\\MISSING\\*.*", AttrArchive, &err);
    EXPECT_EQ(err, ErrPathNotFound);
    // A file used as a directory is ErrPathNotFound, like a missing directory.
    Search(dosDir + "\\ONE.DAT\\*.*", AttrArchive, &err);
    EXPECT_EQ(err, ErrPathNotFound);
    Search("Q:\\*.*", AttrArchive, &err);
    EXPECT_EQ(err, ErrInvalidDrive);
}

TEST_F(DosSearchTest, TheRootHasNoDotEntries) {
    NameList root = Names("C:\\*.*", AttrDirectory);
    ASSERT_FALSE(root.empty());
    for (const auto& name : root) EXPECT_TRUE(name != "." && name != "..");
    EXPECT_NE(std::find(root.begin(), root.end(), "TMP"), root.end());
}

// FindAll gives what FindFirst and FindNext give, in their order, each with
// the host's own name behind its 8.3 name.
TEST_F(DosSearchTest, EveryMatchAtOnceWithItsHostName) {
    dir.MakeFile("a long name.dat", "abc");
    dir.MakeFile("B.DAT");
    dir.MakeDir("Zeta");
    std::vector<SearchRec> all;
    // FindAll fills the vector with what FindFirst and FindNext would give, one by one.
    ASSERT_EQ(FindAll(dosDir + "\\*.*", AttrDirectory | AttrArchive, all), DosOk);
    std::vector<std::string> names, hosts;
    for (const auto& rec : all) {
        names.push_back(rec.Name);
        hosts.push_back(rec.HostName);
    }
    EXPECT_EQ(names, Names(dosDir + "\\*.*", AttrDirectory | AttrArchive));
    // Host names keep their own case and sort in byte order, so "B.DAT" comes before "Zeta".
    EXPECT_EQ(hosts, (NameList{".", "..", "B.DAT", "Zeta", "a long name.dat"}));
    // The last entry is "a long name.dat", made with three bytes.
    EXPECT_EQ(all.back().Size, 3);
    SearchRec first;
    ASSERT_EQ(FindFirst(dosDir + "\\*.*", AttrArchive, first), DosOk);
    // With only AttrArchive, the dot entries and Zeta are skipped, so B.DAT comes first.
    EXPECT_EQ(first.HostName, "B.DAT");

    // Unlike FindFirst, which gives ErrNoMoreFiles, FindAll treats no match as success with an
    // empty vector.
    EXPECT_EQ(FindAll(dosDir + "\\*.MDL", AttrArchive, all), DosOk) << "no match is no error";
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(FindAll(dosDir + "\\MISSING\\*.*", AttrArchive, all), ErrPathNotFound);
    // On an error the vector is cleared, not left holding the last results.
    EXPECT_TRUE(all.empty());
}
