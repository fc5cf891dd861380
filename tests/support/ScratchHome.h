#pragma once
// A scratch directory made the current directory and the program's start-up
// directory (HomeDirectory) for one test; the host files in it are reached
// with the helpers of FileTest.h.
#include <string_view>

#include "support/FileTest.h"
#include "support/ScratchDir.h"

class ScratchHome : public ScratchDir {
public:
    ScratchHome();

    // The modification time of a host file, in local time.
    void SetTime(std::string_view relative, int year, int month, int day, int hour,
                 int minute) const;
};
