// Placeholder file layer: replaced by the full one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "fs/FileSystem.h"

namespace {
CleanupHook RunErrorCleanup = nullptr;
}

std::string DosErrorMeaning(int code) {
    switch (code) {
    case ErrFileNotFound: return "File not found";
    case ErrPathNotFound: return "Path not found";
    case ErrAccessDenied: return "File access denied";
    case ErrDiskRead: return "Disk read error";
    case ErrDiskWrite: return "Disk write error";
    default: return "Error";
    }
}

void SetRunErrorCleanup(CleanupHook hook) { RunErrorCleanup = hook; }

void RunError(int code, std::string_view dosPath) {
    if (RunErrorCleanup) RunErrorCleanup();
    std::fprintf(stderr, "Runtime error %03d: %s (%.*s)\n", code, DosErrorMeaning(code).c_str(),
                 static_cast<int>(dosPath.size()), dosPath.data());
    std::exit(code);
}

void AssignFile(DosFile& f, std::string_view dosName) {
    f = DosFile{};
    f.Name = std::string(dosName);
}

int TryOpenFile(DosFile& f, int recordSize) {
    std::string host;
    if (int e = DosToHostPath(f.Name, host)) return e;
    f.Handle = open(host.c_str(), O_RDWR);
    if (f.Handle < 0) return ErrFileNotFound;
    f.RecordSize = recordSize;
    f.Writable = true;
    return DosOk;
}

void OpenFile(DosFile& f, int recordSize) {
    if (int e = TryOpenFile(f, recordSize)) RunError(e, f.Name);
}

void CloseFile(DosFile& f) {
    if (f.Handle >= 0) close(f.Handle);
    f.Handle = -1;
}
