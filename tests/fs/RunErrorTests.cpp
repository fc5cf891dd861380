// The run-time error stop: the terminal restored first, the message, and the
// exit code; and running out of memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <new>

#include "fs/FileSystem.h"

using ::testing::ExitedWithCode;

namespace {
void RestoreTerminalForTest() {
    std::fputs("terminal restored\n", stderr);
}

void RunOutOfMemory() {
    SetRunErrorCleanup(RestoreTerminalForTest);
    InstallOutOfMemoryStop();
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator reports a failed allocation itself instead of
    // calling the handler.
    std::get_new_handler()();
#else
    volatile size_t huge = size_t(1) << 62;
    void* never = ::operator new(huge);
    ::operator delete(never);
#endif
}
} // namespace

TEST(RunErrorDeathTest, RestoresTheTerminalFirstThenNamesTheErrorAndExitsWithItsCode) {
    EXPECT_EXIT(
        {
            SetRunErrorCleanup(RestoreTerminalForTest);
            RunError(ErrDiskWrite, "C:\\GAMES\\SAVE1.DAT");
        },
        ExitedWithCode(101),
        "^terminal restored\nRuntime error 101: Disk write error "
        "\\(C:\\\\GAMES\\\\SAVE1\\.DAT\\)\n$");
}

// A host path may hold any byte: none of a control byte reaches the
// terminal raw.
TEST(RunErrorDeathTest, AHostPathIsPrintedPrintable) {
    EXPECT_EXIT(RunError(ErrAccessDenied, "/home/\x1b]0;owned\x07/GAMES"), ExitedWithCode(5),
                "^Runtime error 005: File access denied \\(/home/\\\\x1B\\]0;owned\\\\x07/GAMES\\)\n$");
}

TEST(RunErrorDeathTest, RunningOutOfMemoryStopsWithError203) {
    EXPECT_EXIT(RunOutOfMemory(), ExitedWithCode(203),
                "^terminal restored\nRuntime error 203: Out of memory\n$");
}

TEST(RunErrorTest, EveryCodeTheFileLayerStopsWithHasItsOwnMeaning) {
    const std::string unknown = DosErrorMeaning(9999);
    const int codes[] = {2, 3, 4, 5, 6, 8, 15, 18, 80, 96, 100, 101, 102, 103, 156, 203};
    for (int code : codes) {
        SCOPED_TRACE(code);
        EXPECT_NE(DosErrorMeaning(code), unknown);
        for (int other : codes)
            if (other != code) {
                EXPECT_NE(DosErrorMeaning(code), DosErrorMeaning(other));
            }
    }
}
