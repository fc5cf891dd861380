#pragma once
// A scratch directory made the current directory and the program's start-up
// directory (HomeDirectory) for one test, with the host-side helpers the
// tests of the game list and the picker use.
#include <string>
#include <string_view>

#include "support/ScratchDir.h"

class ScratchHome : public ScratchDir {
  public:
    ScratchHome();

    std::string ReadFile(std::string_view relative) const;
    bool Exists(std::string_view relative) const;
    void SetMode(std::string_view relative, int mode) const;
    // The modification time, in local time.
    void SetTime(std::string_view relative, int year, int month, int day, int hour,
                 int minute) const;
};
