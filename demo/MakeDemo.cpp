// tessaly_make_demo DIR: writes the demo game into the directory DIR. It
// never replaces a file: when any of the demo's names is taken it writes
// nothing, and a failure half-way removes what it wrote.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "demo/DemoGame.h"
#include "fs/FileSystem.h"

namespace {
// Prints the message after the tool's name on stderr and returns 1, so a caller can return it as
// the exit status.
int Fail(const std::string& message) {
    std::fprintf(stderr, "tessaly_make_demo: %s\n", message.c_str());
    return 1;
}

// Loops because write may take fewer bytes than asked; a zero-byte write counts as failure so the
// loop cannot spin.
bool WriteWhole(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted call wrote nothing and is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Creates the file, refusing one that exists, and dates it.
bool WriteNewFile(const std::string& path, const DemoFile& file, std::string& error) {
    // O_EXCL makes creation fail on any existing name, so a name taken after TakenName's check is
    // still not replaced.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // Access and modification times both become now minus AgeSeconds; the older save, aged three
    // days, is dated 259200 seconds back.
    timespec times[2] = {{std::time(nullptr) - file.AgeSeconds, 0}, {0, 0}};
    times[1] = times[0];
    bool written = WriteWhole(fd, file.Bytes) && futimens(fd, times) == 0;
    if (!written) error = path + ": " + std::strerror(errno);
    // A failing close also fails the file, keeping any earlier error message.
    if (close(fd) != 0 && written) {
        error = path + ": " + std::strerror(errno);
        written = false;
    }
    // A partly written file is removed so nothing half made stays.
    if (!written) unlink(path.c_str());
    return written;
}

std::string TakenName(const std::string& folder, const std::vector<DemoFile>& files) {
    for (const DemoFile& file : files) {
        struct stat st;
        // lstat also reports a dangling symbolic link as taken.
        if (lstat((folder + "/" + file.Name).c_str(), &st) == 0) return file.Name;
    }
    return "";
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return Fail("usage: tessaly_make_demo DIR");
    std::error_code failure;
    std::string folder = std::filesystem::canonical(argv[1], failure).string();
    if (failure || !std::filesystem::is_directory(folder))
        return Fail(std::string(argv[1]) + " is not a directory");
    std::string dosFolder;
    // The game list stores this DOS path, so a folder without one, or with one longer than
    // MaxDosPath, is refused before writing.
    if (HostToDosPath(folder, dosFolder) != DosOk || static_cast<int>(dosFolder.size()) > MaxDosPath)
        return Fail(folder + " has no DOS path of at most " + std::to_string(MaxDosPath) +
                    " characters");

    std::vector<DemoFile> files = DemoGameFiles(dosFolder);
    std::string taken = TakenName(folder, files);
    if (!taken.empty()) return Fail(folder + "/" + taken + " exists; nothing was written");
    std::vector<std::string> written;
    for (const DemoFile& file : files) {
        std::string path = folder + "/" + file.Name, error;
        if (!WriteNewFile(path, file, error)) {
            // Removes every file written so far, leaving the folder as it was.
            for (const std::string& done : written)
                unlink(done.c_str());
            return Fail(error + "; nothing was kept");
        }
        written.push_back(path);
    }
    std::printf("The demo game \"%.*s\" is in %s\n", static_cast<int>(DemoGameName.size()),
                DemoGameName.data(), folder.c_str());
    return 0;
}
