// Files of fixed-size records: reads and writes at the position, DOS error
// codes, read-only files, and the run-time error stops.
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fs/FileSystem.h"
#include "support/FileTest.h"

using ::testing::ExitedWithCode;

namespace {
// The alias under the DeathTest name makes gtest run the EXPECT_EXIT tests first. Relative names
// are resolved in the fixture's scratch directory.
class DosFilesTest : public FileTest {};
using DosFilesDeathTest = DosFilesTest;

// The buffer is exactly one record of f.RecordSize bytes. ReadRecord fills it and moves the
// position on by one record.
std::string ReadOneRecord(DosFile& f) {
    std::string record(static_cast<size_t>(f.RecordSize), '\0');
    ReadRecord(f, record.data());
    return record;
}

// 256 distinct byte values, repeated: any shift or lost byte shows.
std::string PatternBytes(size_t size) {
    // 7 is odd, so i * 7 + 3 taken mod 256 hits each byte value once in any 256 consecutive i. For
    // example, i = 0 gives 3 and i = 37 gives 262, stored as 6.
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>(i * 7 + 3);
    return s;
}
} // namespace

TEST_F(DosFilesTest, RecordsAreOrdinaryBytesAtTheCurrentPosition) {
    DosFile f;
    AssignFile(f, "GAMEDAT.TSL");
    // With record size 5, the three writes make 15 bytes. SeekRecord(1) then puts the position at
    // byte 5, so the overwrite replaces only the second record.
    CreateFile(f, 5);
    for (const char* record : {"AAAAA", "BBBBB", "CCCCC"})
        WriteRecord(f, record);
    EXPECT_EQ(FileSizeInRecords(f), 3);
    EXPECT_EQ(FileSizeInBytes(f), 15);
    EXPECT_TRUE(AtEndOfFile(f));

    SeekRecord(f, 1);
    WriteRecord(f, "XXXXX");
    SeekRecord(f, 0);
    EXPECT_EQ(ReadOneRecord(f), "AAAAA");
    EXPECT_EQ(ReadOneRecord(f), "XXXXX");
    EXPECT_FALSE(AtEndOfFile(f));
    EXPECT_EQ(ReadOneRecord(f), "CCCCC");
    EXPECT_TRUE(AtEndOfFile(f));
    CloseFile(f);
    EXPECT_EQ(ReadHostFile("GAMEDAT.TSL"), "AAAAAXXXXXCCCCC");

    // The record size is only a unit: 15 bytes hold three whole records of 4.
    ASSERT_EQ(TryOpenFile(f, 4), DosOk);
    // 15 / 4 = 3 whole records; the 3 leftover bytes do not count as a record.
    EXPECT_EQ(FileSizeInRecords(f), 3);
    SeekRecord(f, 2);
    // Record 2 starts at byte 8 of AAAAAXXXXXCCCCC. Bytes 8 to 11 are XXCC, which leaves bytes 12
    // to 14.
    EXPECT_EQ(ReadOneRecord(f), "XXCC");
    EXPECT_FALSE(AtEndOfFile(f)) << "three bytes are left";
    CloseFile(f);
}

TEST_F(DosFilesTest, CreatingTruncatesAnExistingFile) {
    // The file starts at 100 bytes with mode 0640. CreateFile must cut it to 0 in place instead of
    // replacing it, which would lose that mode.
    WriteHostFile("MODULE.MDL", PatternBytes(100), 0640);
    DosFile f;
    AssignFile(f, "MODULE.MDL");
    CreateFile(f, 26);
    EXPECT_EQ(FileSizeInBytes(f), 0);
    CloseFile(f);
    struct stat st;
    ASSERT_EQ(stat("MODULE.MDL", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "truncating keeps the file and its mode";
}

TEST_F(DosFilesDeathTest,
       ReadingAPartialOrMissingRecordStopsWithDiskReadErrorAndLeavesTheFileAlone) {
    struct Case {
        size_t fileSize;
        int wholeRecords;
    };
    for (Case c : {Case{250, 2}, Case{375, 3}, Case{0, 0}}) {
        SCOPED_TRACE(c.fileSize);
        const std::string bytes = PatternBytes(c.fileSize);
        WriteHostFile("GAMEDAT.TSL", bytes);
        // The child reads and checks each whole record, then reads once more with nothing left. A
        // wrong record exits with 1 and a read that does not stop exits with 0, so only the
        // expected stop gives 100. The anchored pattern allows the single message line and nothing
        // else.
        EXPECT_EXIT(
            {
                DosFile f;
                AssignFile(f, "GAMEDAT.TSL");
                OpenFile(f, 125);
                for (int i = 0; i < c.wholeRecords; ++i)
                    if (ReadOneRecord(f) != bytes.substr(static_cast<size_t>(i) * 125, 125))
                        std::exit(1);
                ReadOneRecord(f);
                std::exit(0);
            },
            ExitedWithCode(100), "^Runtime error 100: Disk read error \\(GAMEDAT\\.TSL\\)\n$");
        EXPECT_EQ(ReadHostFile("GAMEDAT.TSL"), bytes);
    }
}

TEST_F(DosFilesTest, OpeningReportsDosErrorCodes) {
    WriteHostFile("FILE.DAT", "x");
    ASSERT_EQ(mkdir("SUB", 0755), 0);
    WriteHostFile("SUB/INNER.DAT", "y");
    struct Case {
        const char* name;
        int code;
    };
    // A name that treats a plain file as a directory is a missing path (3), not a missing file. A
    // drive letter other than the current one is an invalid drive. Both open modes must give the
    // same code, and only a successful open is closed.
    for (Case c :
         {Case{"FILE.DAT", DosOk}, Case{"SUB\\INNER.DAT", DosOk},
          Case{"MISSING.DAT", ErrFileNotFound}, Case{"NODIR\\FILE.DAT", ErrPathNotFound},
          Case{"FILE.DAT\\X.DAT", ErrPathNotFound}, Case{"D:\\FILE.DAT", ErrInvalidDrive}}) {
        SCOPED_TRACE(c.name);
        DosFile f;
        AssignFile(f, c.name);
        EXPECT_EQ(TryOpenFile(f, 1), c.code);
        if (c.code == DosOk) CloseFile(f);
        EXPECT_EQ(TryOpenFileForReading(f, 1), c.code);
        if (c.code == DosOk) CloseFile(f);
    }
}

// Root ignores the permission bits; the file layer does not.
TEST_F(DosFilesDeathTest, AReadOnlyFileIsOnlyReadNeverWrittenErasedOrReplaced) {
    const std::string bytes = PatternBytes(20);
    WriteHostFile("SAVE.DAT", bytes, 0444);
    DosFile f;
    AssignFile(f, "SAVE.DAT");
    // A read-write open of a 0444 file is refused with 5 and leaves the handle at -1, so a later
    // CloseFile would still see the file as not open.
    EXPECT_EQ(TryOpenFile(f, 1), ErrAccessDenied);
    EXPECT_EQ(f.Handle, -1);
    EXPECT_EQ(TryEraseFile(f), ErrAccessDenied);

    ASSERT_EQ(TryOpenFileForReading(f, 10), DosOk);
    EXPECT_EQ(ReadOneRecord(f), bytes.substr(0, 10));
    char byte = 0;
    EXPECT_EQ(ReadBytesAt(f, 19, &byte, 1), 1);
    EXPECT_EQ(byte, bytes[19]);
    // The file is open only for reading, so any write stops with 5 and the stop message names the
    // file.
    EXPECT_EXIT(WriteRecord(f, "0123456789"), ExitedWithCode(5),
                "Runtime error 005: File access denied \\(SAVE\\.DAT\\)");
    EXPECT_EXIT(WriteBytesAt(f, 0, "z", 1), ExitedWithCode(5), "Runtime error 005");
    CloseFile(f);

    // The stopping forms of create, open and erase all end with 5. The check at 402 confirms none
    // of them changed the bytes.
    EXPECT_EXIT(CreateFile(f, 1), ExitedWithCode(5), "Runtime error 005");
    EXPECT_EXIT(OpenFile(f, 1), ExitedWithCode(5), "Runtime error 005");
    EXPECT_EXIT(EraseFile(f), ExitedWithCode(5), "Runtime error 005");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), bytes);
}

TEST_F(DosFilesTest, ALinkToAFileOpensLikeTheFile) {
    ASSERT_EQ(mkdir("real", 0755), 0);
    WriteHostFile("real/save.bin", "linked");
    // The link target is followed when the file is opened.
    ASSERT_EQ(symlink("real/save.bin", "SAVE.DAT"), 0);
    DosFile f;
    AssignFile(f, "SAVE.DAT");
    ASSERT_EQ(TryOpenFile(f, 6), DosOk);
    EXPECT_EQ(ReadOneRecord(f), "linked");
    CloseFile(f);
}

// Names that reach one file through a hard link, a symbolic link or a
// linked directory are the same file; a copy with the same bytes is not.
TEST_F(DosFilesTest, TheSameFileIsKnownWhateverNameReachedIt) {
    WriteHostFile("SAVE.DAT", "same");
    WriteHostFile("COPY.DAT", "same");
    ASSERT_EQ(link("SAVE.DAT", "HARD.DAT"), 0);
    ASSERT_EQ(symlink("SAVE.DAT", "SOFT.DAT"), 0);
    ASSERT_EQ(symlink(".", "HERE"), 0);
    const struct {
        const char* name;
        bool same;
    } cases[] = {{"SAVE.DAT", true}, {"save.dat", true},      {"HARD.DAT", true},
                 {"SOFT.DAT", true}, {"HERE\\SAVE.DAT", true}, {"COPY.DAT", false}};
    DosFile save;
    AssignFile(save, "SAVE.DAT");
    ASSERT_EQ(TryOpenFile(save, 1), DosOk);
    for (const auto& c : cases) {
        DosFile other;
        AssignFile(other, c.name);
        ASSERT_EQ(TryOpenFileForReading(other, 1), DosOk) << c.name;
        EXPECT_EQ(IsSameOpenFile(save, other), c.same) << c.name;
        CloseFile(other);
        // After CloseFile, other is no longer the same open file as save, even though it names the
        // same file.
        EXPECT_FALSE(IsSameOpenFile(save, other)) << "a closed file is no file";
    }
    CloseFile(save);
}

namespace {
struct SpecialName {
    const char* name;
    // make creates the object in the current directory, and each test calls it once per name.
    std::function<void()> make;
};

std::vector<SpecialName> SpecialNames() {
    return {
        {"PIPE.DAT", [] { ASSERT_EQ(mkfifo("PIPE.DAT", 0666), 0); }},
        {"SUBDIR", [] { ASSERT_EQ(mkdir("SUBDIR", 0777), 0); }},
        {"SOCKET.DAT",
         [] {
             int s = socket(AF_UNIX, SOCK_STREAM, 0);
             ASSERT_GE(s, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             // The 10-character name fits in sun_path. bind creates the socket's file, and the
             // file stays after the close.
             std::strcpy(addr.sun_path, "SOCKET.DAT");
             ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
             close(s);
         }},
        {"BROKEN.DAT", [] { ASSERT_EQ(symlink("nowhere.bin", "BROKEN.DAT"), 0); }},
    };
}
} // namespace

// None of them can be opened, erased or created over: each is refused with 5.
// A FIFO opened for reading would wait for a writer for ever; the alarm turns
// such a fault into a failed run instead of a hung one.
TEST_F(DosFilesTest, DevicesFifosSocketsDirectoriesAndBrokenLinksAreNeverOpened) {
    for (const SpecialName& s : SpecialNames()) {
        SCOPED_TRACE(s.name);
        s.make();
        DosFile f;
        AssignFile(f, s.name);
        // SIGALRM's default action ends the process, so an open that blocks on the FIFO fails the
        // run after 10 seconds. alarm(0) cancels it once both opens have returned.
        alarm(10);
        EXPECT_EQ(TryOpenFileForReading(f, 1), ErrAccessDenied);
        EXPECT_EQ(TryOpenFile(f, 1), ErrAccessDenied);
        alarm(0);
        EXPECT_EQ(f.Handle, -1);
        EXPECT_EQ(TryEraseFile(f), ErrAccessDenied);
        EXPECT_TRUE(HostPathExists(s.name));
    }
}

// Creating or saving over such a name is refused and leaves it as it was;
// through a broken link neither makes the file the link points to.
TEST_F(DosFilesDeathTest, CreatingOverASpecialNameIsRefused) {
    for (const SpecialName& s : SpecialNames()) {
        SCOPED_TRACE(s.name);
        s.make();
        struct stat before;
        // lstat looks at the name itself, so the inode and mode checks catch the name being
        // replaced, including a link being replaced.
        ASSERT_EQ(lstat(s.name, &before), 0);
        // The alarm is set inside each child, because a FIFO can block the child's open.
        EXPECT_EXIT(
            {
                alarm(10);
                DosFile f;
                AssignFile(f, s.name);
                CreateFile(f, 1);
            },
            ExitedWithCode(5), "Runtime error 005");
        EXPECT_EXIT(
            {
                alarm(10);
                SaveWholeFile(s.name, "data", 4);
            },
            ExitedWithCode(5), "Runtime error 005");
        struct stat after;
        ASSERT_EQ(lstat(s.name, &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
    // Neither create through the broken link made its target.
    EXPECT_FALSE(HostPathExists("nowhere.bin"));
}

namespace {
// The first code other than 0 while opening more files than the process may.
// The files are closed again and the limit lifted, for the exit that follows.
int OpenUntilRefused(const char* name) {
    rlimit old;
    getrlimit(RLIMIT_NOFILE, &old);
    // The soft limit drops to 16 and the hard limit stays as it was. The 32 DosFile slots are more
    // than 16 descriptors can hold, so one open is refused.
    rlimit limit{16, old.rlim_max};
    setrlimit(RLIMIT_NOFILE, &limit);
    std::vector<DosFile> files(32);
    int code = DosOk;
    for (DosFile& f : files) {
        AssignFile(f, name);
        if ((code = TryOpenFile(f, 1)) != DosOk) break;
    }
    // Only slots that got a handle are closed; the refused one and any unused ones keep -1.
    for (DosFile& f : files)
        if (f.Handle >= 0) CloseFile(f);
    setrlimit(RLIMIT_NOFILE, &old);
    return code;
}
} // namespace

TEST_F(DosFilesDeathTest, OpeningTooManyFilesGivesError4) {
    WriteHostFile("SAVE.DAT", "x");
    // The run happens in a child, so lowering the limit does not touch the test runner. If no open
    // is refused, the child exits with 0 and the check fails.
    EXPECT_EXIT(std::exit(OpenUntilRefused("SAVE.DAT")), ExitedWithCode(ErrTooManyOpenFiles), "");
}

TEST_F(DosFilesDeathTest, ErasingRemovesAClosedFileByItsName) {
    WriteHostFile("GAMEDAT.TSL", "x");
    DosFile f;
    AssignFile(f, "GAMEDAT.TSL");
    ASSERT_EQ(TryOpenFile(f, 125), DosOk);
    // An open file cannot be erased. The erase only succeeds after the close, and a second erase
    // finds nothing and returns 2.
    EXPECT_EQ(TryEraseFile(f), ErrAccessDenied) << "an open file is not erased";
    CloseFile(f);
    EXPECT_EQ(TryEraseFile(f), DosOk);
    EXPECT_FALSE(HostPathExists("GAMEDAT.TSL"));
    EXPECT_EQ(TryEraseFile(f), ErrFileNotFound);
    EXPECT_EXIT(EraseFile(f), ExitedWithCode(2),
                "^Runtime error 002: File not found \\(GAMEDAT\\.TSL\\)\n$");

    // Erasing a link removes the link, never the file it leads to.
    WriteHostFile("real.bin", "kept");
    ASSERT_EQ(symlink("real.bin", "LINK.DAT"), 0);
    // AssignFile reuses the closed f for a new name.
    AssignFile(f, "LINK.DAT");
    EXPECT_EQ(TryEraseFile(f), DosOk);
    EXPECT_FALSE(HostPathExists("LINK.DAT"));
    EXPECT_EQ(ReadHostFile("real.bin"), "kept");
}

TEST_F(DosFilesDeathTest, MisusedFilesStopWithTheirCodes) {
    WriteHostFile("SAVE.DAT", "0123456789");
    DosFile f;
    AssignFile(f, "SAVE.DAT");
    char buffer[4];
    // f is assigned but was never opened, so closing, reading and positioned reads all stop with
    // 103.
    EXPECT_EXIT(CloseFile(f), ExitedWithCode(103),
                "^Runtime error 103: File not open \\(SAVE\\.DAT\\)\n$");
    EXPECT_EXIT(ReadRecord(f, buffer), ExitedWithCode(103), "Runtime error 103");
    EXPECT_EXIT(ReadBytesAt(f, 0, buffer, 1), ExitedWithCode(103), "Runtime error 103");
    ASSERT_EQ(TryOpenFile(f, 1), DosOk);
    // Negative positions stop with 156, both for record seeks and for byte offsets.
    EXPECT_EXIT(SeekRecord(f, -1), ExitedWithCode(156), "Runtime error 156: Disk seek error");
    EXPECT_EXIT(ReadBytesAt(f, -1, buffer, 1), ExitedWithCode(156), "Runtime error 156");
    CloseFile(f);
    EXPECT_EXIT(CloseFile(f), ExitedWithCode(103), "Runtime error 103") << "closing twice";
}

TEST_F(DosFilesDeathTest, PositionedTransfersStayInsideTheSavedGameFile) {
    WriteHostFile("SAVE.DAT", "0123456789");
    DosFile f;
    AssignFile(f, "SAVE.DAT");
    OpenFile(f, 1);
    char buffer[4] = {};
    // The 4-byte read at 8 is cut to the 2 bytes that remain. Offsets at or past the end (10,
    // 1000) read nothing and do not stop.
    EXPECT_EQ(ReadBytesAt(f, 8, buffer, 4), 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(ReadBytesAt(f, 10, buffer, 4), 0);
    EXPECT_EQ(ReadBytesAt(f, 1000, buffer, 4), 0);

    // Bytes 6 to 9 fit exactly inside the 10-byte file. The write at 8 would reach byte 12, so it
    // stops with 101 and leaves the file as it was.
    WriteBytesAt(f, 6, "abcd", 4);
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "012345abcd");
    EXPECT_EXIT(WriteBytesAt(f, 8, "wxyz", 4), ExitedWithCode(101),
                "^Runtime error 101: Disk write error \\(SAVE\\.DAT\\)\n$");
    EXPECT_EQ(ReadHostFile("SAVE.DAT"), "012345abcd") << "never made longer";

    // ReadBytesAt and WriteBytesAt did not move the record position, so it is still 0.
    EXPECT_EQ(ReadOneRecord(f), "0") << "positioned transfers leave the record position alone";
    CloseFile(f);
}

TEST_F(DosFilesTest, TextLinesEndInCarriageReturnLineFeed) {
    // The file is filled beforehand with 9000 bytes, more than the new text, so any leftover bytes
    // from a missing truncation would show in the final comparison.
    WriteHostFile("GAME.LST", std::string(9000, '#'));
    const std::string longLine(5000, 'L'); // more than one buffer's worth
    DosTextFile t;
    CreateTextFile(t, "GAME.LST");
    WriteLine(t, "Report for Quest");
    WriteLine(t, "");
    WriteLine(t, longLine);
    WriteLine(t, "\xC9\xCD end");
    CloseTextFile(t);
    // Each line, the empty one too, ends in CR LF, and bytes above 127 are written unchanged.
    EXPECT_EQ(ReadHostFile("GAME.LST"),
              "Report for Quest\r\n\r\n" + longLine + "\r\n\xC9\xCD end\r\n");
}
