// The run-time error stop: the one way an untested failure ends the program.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "fs/FileSystem.h"
#include "text/Text.h"

namespace {
CleanupHook RunErrorCleanup = nullptr;
int RunErrorStatus = 0; // 0: the error code itself

// Plain texts, so that the stop needs no memory when memory has run out.
const char* MeaningText(int code) {
    switch (code) {
    case DosOk: return "No error";
    case ErrFileNotFound: return "File not found";
    case ErrPathNotFound: return "Path not found";
    case ErrNotFlushed: return "Saved, but not confirmed by the disk";
    case ErrTooManyOpenFiles: return "Too many open files";
    case ErrAccessDenied: return "File access denied";
    case ErrInvalidHandle: return "Invalid file handle";
    case ErrOutOfMemory: return "Not enough memory";
    case ErrInvalidDrive: return "Invalid drive";
    case ErrNoMoreFiles: return "No more files";
    case ErrFileExists: return "File exists";
    case ErrAliasUnresolved: return "Alias names no file or more than one";
    case ErrDiskRead: return "Disk read error";
    case ErrDiskWrite: return "Disk write error";
    case ErrFileNotAssigned: return "File not assigned";
    case ErrFileNotOpen: return "File not open";
    case ErrDiskSeek: return "Disk seek error";
    case ErrHeapOverflow: return "Out of memory";
    default: return "Unknown error";
    }
}

void StopOutOfMemory() {
    // Should the stop itself run short, the next failure throws instead of
    // coming back here.
    std::set_new_handler(nullptr);
    RunError(ErrHeapOverflow, "");
}
} // namespace

std::string DosErrorMeaning(int code) {
    return MeaningText(code);
}

void SetRunErrorStatus(int status) { RunErrorStatus = status; }

void SetRunErrorCleanup(CleanupHook hook) {
    RunErrorCleanup = hook;
}

void RunError(int code, std::string_view dosPath) {
    // The hook runs once, even if restoring the terminal fails and stops again.
    CleanupHook cleanup = RunErrorCleanup;
    RunErrorCleanup = nullptr;
    if (cleanup) cleanup();
    if (dosPath.empty())
        std::fprintf(stderr, "Runtime error %03d: %s\n", code, MeaningText(code));
    else // the path may be a host path, whose bytes must not reach the terminal raw
        std::fprintf(stderr, "Runtime error %03d: %s (%s)\n", code, MeaningText(code), PrintableText(dosPath).c_str());
    std::exit(RunErrorStatus ? RunErrorStatus : code);
}

void InstallOutOfMemoryStop() {
    std::set_new_handler(StopOutOfMemory);
}
