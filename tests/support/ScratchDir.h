#pragma once
// A fresh directory under /tmp for one test. It is removed with everything in
// it when the test ends, and the current directory is put back as it was.
#include <string>
#include <string_view>

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return path_; }
    // The host path of a name relative to the directory.
    std::string operator/(std::string_view relative) const;
    // Creates a directory, or a file with the given bytes, and the directories
    // above it; both return the host path.
    std::string MakeDir(std::string_view relative) const;
    std::string MakeFile(std::string_view relative, std::string_view bytes = "") const;

private:
    std::string path_;
    std::string savedCwd_;
};
