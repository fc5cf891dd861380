// A scratch directory for one test, removed with all it holds.
#include "support/ScratchDir.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

ScratchDir::ScratchDir() {
    // A valid 8.3 name of its own: the DOS path of the directory cannot change
    // while other programs add or remove long names in /tmp.
    char tmpl[] = "/tmp/TSXXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
    savedCwd_ = std::filesystem::current_path().string();
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::current_path(savedCwd_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::operator/(std::string_view relative) const {
    return path_ + "/" + std::string(relative);
}

std::string ScratchDir::MakeDir(std::string_view relative) const {
    std::string p = *this / relative;
    std::filesystem::create_directories(p);
    return p;
}

std::string ScratchDir::MakeFile(std::string_view relative, std::string_view bytes) const {
    std::string p = *this / relative;
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + p);
    return p;
}
