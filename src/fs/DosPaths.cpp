// Placeholder path layer: replaced by the 8.3 name mapping.
#include <unistd.h>

#include "fs/FileSystem.h"

namespace {
std::string Upper(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}
} // namespace

int DosToHostPath(std::string_view dosPath, std::string& hostPath) {
    std::string p(dosPath);
    if (p.size() >= 2 && p[1] == ':') {
        if (p[0] != 'C' && p[0] != 'c') return ErrInvalidDrive;
        p.erase(0, 2);
    }
    for (auto& c : p)
        if (c == '\\') c = '/';
    hostPath = p;
    return DosOk;
}

int HostToDosPath(std::string_view hostPath, std::string& dosPath) {
    std::string p = "C:" + Upper(std::string(hostPath));
    for (auto& c : p)
        if (c == '/') c = '\\';
    dosPath = p;
    return DosOk;
}

std::string GetCurrentDir() {
    char buf[4096];
    if (!getcwd(buf, sizeof buf)) RunError(ErrPathNotFound, ".");
    std::string dos;
    HostToDosPath(buf, dos);
    return dos;
}

int TryChangeDir(std::string_view dosPath) {
    std::string host;
    if (int e = DosToHostPath(dosPath, host)) return e;
    return chdir(host.c_str()) == 0 ? DosOk : ErrPathNotFound;
}

void ChangeDir(std::string_view dosPath) {
    if (int e = TryChangeDir(dosPath)) RunError(e, dosPath);
}

int FindFirst(std::string_view, uint8_t, SearchRec&) { return ErrNoMoreFiles; }
int FindNext(SearchRec&) { return ErrNoMoreFiles; }

void SplitPath(std::string_view path, std::string& dir, std::string& name, std::string& ext) {
    size_t slash = path.find_last_of("\\:");
    size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    dir = std::string(path.substr(0, start));
    std::string_view rest = path.substr(start);
    size_t dot = rest.find('.');
    name = std::string(rest.substr(0, dot));
    ext = dot == std::string_view::npos ? "" : std::string(rest.substr(dot));
}
