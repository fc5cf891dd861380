#include "support/ScratchDirectory.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

ScratchDirectory::ScratchDirectory() {
    char old[4096];
    if (!getcwd(old, sizeof old)) throw std::runtime_error("getcwd failed");
    previous_ = old;
    std::string pattern = (std::filesystem::temp_directory_path() / "tsXXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void WriteHostFile(std::string_view name, std::string_view bytes) {
    std::ofstream out{std::string(name), std::ios::binary | std::ios::trunc};
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadHostFile(std::string_view name) {
    std::ifstream in{std::string(name), std::ios::binary};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HostFileExists(std::string_view name) { return std::filesystem::exists(std::string(name)); }
