#include "support/ScratchHome.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <stdexcept>

#include "app/Program.h"
#include "fs/FileSystem.h"

ScratchHome::ScratchHome() {
    if (chdir(Path().c_str()) != 0) throw std::runtime_error("cannot enter " + Path());
    HomeDirectory = GetCurrentDir();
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
