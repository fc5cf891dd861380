/*
 * Makes a fresh directory under the system temporary directory, enters it and stores the current
 * directory as HomeDirectory; on destruction it goes back to the directory it left and removes the
 * tree. The file helpers take names relative to Path, so they work whatever the current directory
 * is when they are called.
 */
#include "support/ScratchDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/Program.h"
#include "fs/FileSystem.h"

ScratchDirectory::ScratchDirectory() {
    char buf[4096];
    if (!getcwd(buf, sizeof buf)) throw std::runtime_error("getcwd failed");
    // Previous is taken before chdir so the destructor can return to it.
    Previous = buf;
    std::string pattern = (std::filesystem::temp_directory_path() / "tsXXXXXX").string();
    // mkdtemp fills in the six X characters in place, through the writable buffer of pattern.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    Path = pattern;
    if (chdir(Path.c_str()) != 0) throw std::runtime_error("chdir failed");
    HomeDirectory = GetCurrentDir();
}

ScratchDirectory::~ScratchDirectory() {
    // When the old directory cannot be re-entered, the scratch tree is left on disk.
    if (chdir(Previous.c_str()) != 0) return;
    std::error_code ignored;
    // Read-only directories made by a test must not stop the clean-up.
    for (auto& entry : std::filesystem::recursive_directory_iterator(Path, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(Path, ignored);
}

void ScratchDirectory::WriteFile(std::string_view name, std::string_view bytes, int mode) const {
    std::string path = Path + "/" + std::string(name);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // chmod runs after the stream has closed, so a read-only mode is applied once the bytes are
    // written.
    chmod(path.c_str(), static_cast<mode_t>(mode));
}

std::string ScratchDirectory::ReadFile(std::string_view name) const {
    std::ifstream in(Path + "/" + std::string(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ScratchDirectory::Exists(std::string_view name) const {
    return std::filesystem::exists(Path + "/" + std::string(name));
}

void ScratchDirectory::MakeDirectory(std::string_view name) const {
    std::filesystem::create_directories(Path + "/" + std::string(name));
}

void ScratchDirectory::SetTime(std::string_view name, int year, int month, int day, int hour,
                               int minute) const {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    // The access and modification times both get the same local time with seconds at zero; the -1
    // for tm_isdst leaves daylight saving to mktime.
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::mktime(&t);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    utimensat(AT_FDCWD, (Path + "/" + std::string(name)).c_str(), times, 0);
}
