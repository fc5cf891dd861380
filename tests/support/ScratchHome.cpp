// A scratch directory made the current and the start-up directory.
#include "support/ScratchHome.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "fs/FileSystem.h"

// Enters the scratch directory before calling RecordHomeDirectory; a failed chdir throws
// std::runtime_error, so no object is left outside it.
ScratchHome::ScratchHome() {
    if (chdir(Path().c_str()) != 0) throw std::runtime_error("cannot enter " + Path());
    RecordHomeDirectory();
}

void ScratchHome::SetTime(std::string_view relative, int year, int month, int day, int hour,
                          int minute) const {
    timespec times[2];
    // Access and modification times get the same whole second, with seconds 0; flag 0 makes
    // utimensat follow a symbolic link.
    times[0].tv_sec = times[1].tv_sec = LocalSeconds(year, month, day, hour, minute, 0);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    utimensat(AT_FDCWD, (*this / relative).c_str(), times, 0);
}
