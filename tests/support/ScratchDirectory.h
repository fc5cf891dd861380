#pragma once
// A fresh directory that a test works in as the program's start-up
// directory: created and made current on construction, left and removed on
// destruction.
#include <string>
#include <string_view>

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& HostPath() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// Whole files in the current directory, by host name.
void WriteHostFile(std::string_view name, std::string_view bytes);
std::string ReadHostFile(std::string_view name);
bool HostFileExists(std::string_view name);
