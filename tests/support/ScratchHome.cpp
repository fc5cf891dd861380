#include "support/ScratchHome.h"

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

ScratchHome::ScratchHome() {
    if (chdir(Path().c_str()) != 0) throw std::runtime_error("cannot enter " + Path());
    HomeDirectory = GetCurrentDir();
}

std::string ScratchHome::ReadFile(std::string_view relative) const {
    std::ifstream in(*this / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ScratchHome::Exists(std::string_view relative) const {
    return std::filesystem::exists(*this / relative);
}

void ScratchHome::SetMode(std::string_view relative, int mode) const {
    chmod((*this / relative).c_str(), static_cast<mode_t>(mode));
}

void ScratchHome::SetTime(std::string_view relative, int year, int month, int day, int hour,
                          int minute) const {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::mktime(&t);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    utimensat(AT_FDCWD, (*this / relative).c_str(), times, 0);
}
