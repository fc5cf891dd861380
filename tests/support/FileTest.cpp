// The fixture of the file tests (a scratch directory made current) and the
// helpers that read and write host files.
#include "support/FileTest.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fs/FileSystem.h"

// Scratch is set before the asserts, so if chmod or chdir fails, TearDown can still reset it and
// restore the old current directory.
void FileTest::SetUp() {
    Scratch = std::make_unique<ScratchDir>();
    // Open to the ordinary user of RunAsOrdinaryUser.
    ASSERT_EQ(chmod(Scratch->Path().c_str(), 0755), 0);
    ASSERT_EQ(chdir(Scratch->Path().c_str()), 0);
    SetRunErrorCleanup(nullptr);
}

void FileTest::TearDown() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Directories a test made unwritable must be writable to be emptied.
    for (auto it = fs::recursive_directory_iterator(Scratch->Path(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) chmod(it->path().c_str(), 0755);
    Scratch.reset(); // back to the old current directory, and the scratch directory removed
}

// The inner block closes the stream before chmod, so a read-only mode such as 0444 is set only
// after the bytes have been written.
void WriteHostFile(const std::string& path, const std::string& bytes, mode_t mode) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        ASSERT_TRUE(out.good()) << path;
    }
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

// A file that cannot be opened reads as an empty string.
std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void RewriteHostFile(const std::string& path, const std::string& bytes) {
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0) << path;
    // Without O_CREAT the file must already exist; stat is taken first so that the old
    // modification time is kept.
    int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // The access time is left as it is, and the modification time becomes the old one plus a
    // second (100.25 s becomes 101.25 s); futimens comes after write, which would otherwise set it
    // to now.
    const timespec times[2] = {{0, UTIME_OMIT}, {before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec}};
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
}

bool HostPathExists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

int64_t LocalSeconds(int year, int month, int day, int hour, int min, int sec) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = min;
    tm.tm_sec = sec;
    // -1 lets mktime decide whether daylight saving applies at that local time.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::vector<std::string> HostDirNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

uid_t OrdinaryUid() {
    if (geteuid() != 0) return geteuid();
    const passwd* pw = getpwnam("nobody");
    return pw ? pw->pw_uid : 65534;
}

gid_t OrdinaryGid() {
    if (geteuid() != 0) return getegid();
    const passwd* pw = getpwnam("nobody");
    return pw ? pw->pw_gid : 65534;
}

int RunAsOrdinaryUser(const std::function<int()>& body) {
    uid_t uid = OrdinaryUid();
    gid_t gid = OrdinaryGid();
    std::fflush(nullptr); // or the child would write the parent's pending output again
    pid_t child = fork();
    if (child == 0) {
        // Supplementary groups are dropped and the group is set before the user, because once
        // setuid succeeds the process may no longer change them; any failure exits 255.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
            _exit(255);
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    // A child killed by a signal gives 256 plus the signal number, for example 265 for signal 9,
    // which no exit status can reach; an exit status of 255 is reported as -1.
    if (!WIFEXITED(status)) return 256 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}
