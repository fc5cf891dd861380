// The file layer against the largest things a host gives it: names of 255
// bytes, a directory of 20,000 files, and saved game files of no bytes and of
// 2 GiB. Each works or gets its refusal; nothing crashes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <set>
#include <string>

#include "fs/DosNames.h"
#include "fs/FileSystem.h"
#include "support/FileTest.h"

using ::testing::ExitedWithCode;

namespace {
class BadInputsTest : public FileTest {};
using BadInputsDeathTest = BadInputsTest;

// 2^31 is 2,147,483,648, one past INT32_MAX, so the loop at 228 tries both the largest size a
// signed 32-bit count holds and the first size it cannot hold.
constexpr int64_t TwoGiB = int64_t{1} << 31;

// A sparse file of that size: no disk space is taken for its holes.
void MakeSparse(const char* name, int64_t size) {
    // O_TRUNC drops any old length before ftruncate sets the new one, so the file is all hole. A
    // failed ASSERT here returns only from this helper; the calling test goes on and its later
    // checks fail.
    int fd = open(name, O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
}

// Record size 1 makes every record position and size a byte count. OpenFile is the stopping form,
// so a name that cannot be opened ends the process instead of returning a code.
DosFile Opened(const char* name) {
    DosFile f;
    AssignFile(f, name);
    OpenFile(f, 1);
    return f;
}
} // namespace

// The file name is 255 bytes and the directory name is 250 + 4 = 254 bytes, so both need aliases.
// The DOS path from HostToDosPath must resolve back to the same host path.
TEST_F(BadInputsTest, NamesOf255BytesGetAliasesThatLeadBackToThem) {
    const std::string file(255, 'f');
    const std::string dir = std::string(250, 'd') + ".dir";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    WriteHostFile(dir + "/" + file, "deep");
    std::string dos, host;
    ASSERT_EQ(HostToDosPath(Scratch->Path() + "/" + dir + "/" + file, dos), DosOk);
    EXPECT_EQ(DosToHostPath(dos, host), DosOk);
    EXPECT_EQ(host, Scratch->Path() + "/" + dir + "/" + file);
    SearchRec rec;
    // The directory is found by its alias, and that alias is the one AliasAtLevel gives for level
    // 1.
    ASSERT_EQ(FindFirst("*.DIR", AttrDirectory, rec), DosOk);
    EXPECT_EQ(rec.Name, AliasAtLevel(dir, 1));
    EXPECT_EQ(DosToHostPath(std::string(255, 'F'), host), ErrPathNotFound) << "not a DOS name";
    // 300 backslashes in a row still name the root, so X resolves to /X.
    EXPECT_EQ(DosToHostPath(std::string(300, '\\') + "X", host), DosOk);
    EXPECT_EQ(host, "/X");
}

// The host names hold spaces and are longer than DOS names allow, so each of the 20,000 needs an
// alias. A duplicate alias makes insert return false, and the failing check prints it.
TEST_F(BadInputsTest, ADirectoryOf20000FilesIsListedAndResolvedWhole) {
    constexpr int Count = 20000;
    for (int i = 0; i < Count; ++i) {
        int fd = open(("savegame slot " + std::to_string(i) + ".sav").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
    }
    std::set<std::string> names;
    SearchRec rec;
    for (int e = FindFirst("*.*", AttrArchive, rec); e == DosOk; e = FindNext(rec))
        EXPECT_TRUE(names.insert(rec.Name).second) << rec.Name;
    EXPECT_EQ(names.size(), static_cast<size_t>(Count));
    // Steps of 1999 sample 11 names, 0 through 19990, for a round trip through both path
    // conversions.
    for (int i = 0; i < Count; i += 1999) {
        std::string hostName = "savegame slot " + std::to_string(i) + ".sav";
        std::string dos, host;
        ASSERT_EQ(HostToDosPath(hostName, dos), DosOk);
        EXPECT_EQ(DosToHostPath(dos, host), DosOk);
        EXPECT_EQ(host, Scratch->Path() + "/" + hostName);
    }
}

// Positioned writes never lengthen a file, so on an empty file even a write at 0 stops with 101.
// The write happens in a child process, and the file on disk stays empty.
TEST_F(BadInputsDeathTest, AnEmptySavedGameFileHasNothingToReadOrWrite) {
    WriteHostFile("EMPTY.DAT", "");
    DosFile f = Opened("EMPTY.DAT");
    EXPECT_EQ(FileSizeInBytes(f), 0);
    char byte = 'x';
    EXPECT_EQ(ReadBytesAt(f, 0, &byte, 1), 0);
    EXPECT_TRUE(AtEndOfFile(f));
    EXPECT_EXIT(WriteBytesAt(f, 0, "x", 1), ExitedWithCode(101), "Disk write error");
    CloseFile(f);
    EXPECT_EQ(ReadHostFile("EMPTY.DAT"), "");
}

TEST_F(BadInputsDeathTest, SavedGameFilesOf2GiBAreReadAndWrittenAtTheirEnds) {
    for (int64_t size : {TwoGiB - 1, TwoGiB}) {
        SCOPED_TRACE(size);
        MakeSparse("BIG.DAT", size);
        DosFile f = Opened("BIG.DAT");
        EXPECT_EQ(FileSizeInBytes(f), size);
        char bytes[4] = {1, 1, 1, 1};
        // The 4-byte read at size - 2 is cut to the 2 bytes left. Holes read as zeros.
        EXPECT_EQ(ReadBytesAt(f, size - 2, bytes, 4), 2);
        EXPECT_EQ(bytes[0], 0);
        EXPECT_EQ(ReadBytesAt(f, size, bytes, 4), 0);
        WriteBytesAt(f, size - 2, "\x12\x34", 2);
        EXPECT_EQ(ReadBytesAt(f, size - 2, bytes, 2), 2);
        EXPECT_EQ(bytes[0], 0x12);
        EXPECT_EQ(bytes[1], 0x34);
        // The 2-byte write at size - 2 ends exactly at the end, so the size stays the same. At
        // size - 1 the same write would pass the end and stop with 101.
        EXPECT_EQ(FileSizeInBytes(f), size) << "never grows";
        EXPECT_EXIT(WriteBytesAt(f, size - 1, "ab", 2), ExitedWithCode(101), "Disk write error");
        EXPECT_EXIT(ReadBytesAt(f, -1, bytes, 1), ExitedWithCode(156), "Disk seek error");
        CloseFile(f);
        SearchRec rec;
        ASSERT_EQ(FindFirst("BIG.DAT", AttrArchive, rec), DosOk);
        // Both sizes report INT32_MAX. For TwoGiB - 1 that is the true size; for TwoGiB it is the
        // cap.
        EXPECT_EQ(rec.Size, INT32_MAX) << "the search's 32 bits hold no more";
        EXPECT_EQ(unlink("BIG.DAT"), 0);
    }
}
