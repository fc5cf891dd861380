// DOS paths resolved against a real directory tree. Any text as a DOS path
// must resolve or be refused without a crash, and a path relative to the
// current directory that does not climb out of it ("..") must stay inside it.
// Fuzzed host names, created as files, must come back from their DOS paths.
//
// The first byte chooses: even, the rest is a DOS path; odd, the rest is a
// list of host names separated by '/'.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fs/FileSystem.h"
#include "FuzzInput.h"

namespace {
namespace fs = std::filesystem;
constexpr size_t MaxNames = 8;

std::string Root; // the current directory, a tree made for the run

void RemoveTree() {
    std::error_code ignored;
    fs::remove_all(Root, ignored);
}

void MakeFile(const std::string& relative) {
    fs::path p = fs::path(Root) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

bool HasComponent(std::string_view path, std::string_view separators, std::string_view wanted) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = std::min(path.find_first_of(separators, start), path.size());
        if (path.substr(start, end - start) == wanted) return true;
        start = end + 1;
    }
    return false;
}

void CheckPath(std::string_view dosPath) {
    std::string host;
    int err = DosToHostPath(dosPath, host);
    if (err != DosOk) {
        Check(host.empty());
        return;
    }
    Check(!host.empty() && host[0] == '/');
    Check(host == "/" || host.find("//") == std::string::npos);
    Check(!HasComponent(host, "/", ".") && !HasComponent(host, "/", ".."));
    std::string_view rest = dosPath;
    if (rest.size() >= 2 && rest[1] == ':') rest.remove_prefix(2);
    bool relative = rest.empty() || (rest[0] != '\\' && rest[0] != '/');
    if (relative && !HasComponent(rest, "\\/", ".."))
        Check(host == Root || host.starts_with(Root + "/"));
}

void CheckRoundTrips(std::string_view text) {
    std::string dir = Root + "/names";
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directory(dir);
    std::vector<std::string> made;
    for (const auto& name : FuzzedHostNames(text, MaxNames)) {
        std::ofstream out(dir + "/" + name);
        if (out) made.push_back(dir + "/" + name);
    }
    for (const auto& host : made) {
        std::string dos, back;
        Check(HostToDosPath(host, dos) == DosOk);
        Check(DosToHostPath(dos, back) == DosOk);
        Check(back == host);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/TFXXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    Root = tmpl;
    std::atexit(RemoveTree);
    for (const char* file : {"Long Directory/game one.sav", "Long Directory/game two.sav",
                             "SAVES/SAVE1.DAT", "ultima5-b_skiff/SAVED.GAM",
                             "ultima5-a_backup/SAVED.GAM", ".hidden/x", "a b c/d e f/g.txt",
                             "GAMEDAT.TSL"})
        MakeFile(file);
    if (chdir(Root.c_str()) != 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0)
        CheckPath(rest);
    else
        CheckRoundTrips(rest);
    return 0;
}
