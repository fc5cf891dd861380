#pragma once
// A fresh, empty directory made current for one test, with HomeDirectory
// set to it; the previous current directory comes back and the directory is
// removed afterwards.
#include <string>
#include <string_view>

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& HostPath() const { return Path; }

    // Host-side helpers; names are relative to the scratch directory.
    void WriteFile(std::string_view name, std::string_view bytes, int mode = 0644) const;
    std::string ReadFile(std::string_view name) const;
    bool Exists(std::string_view name) const;
    void MakeDirectory(std::string_view name) const;
    // Sets the modification time, in local time.
    void SetTime(std::string_view name, int year, int month, int day, int hour, int minute) const;

private:
    std::string Path;
    std::string Previous;
};
