// DOS paths over host paths. Drive C: is the host root; every component of a
// DOS path is looked up among the 8.3 names of its host directory, so a DOS
// path can only ever reach host entries that exist under the name the program
// sees, or a new name that is a valid 8.3 name. "." and ".." are taken
// lexically, as the user sees the path, and ".." at the root stays there.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "fs/DosNames.h"
#include "fs/FileSystem.h"
#include "fs/HostIo.h"
#include "text/Text.h"

std::vector<std::string> SplitComponents(std::string_view path, std::string_view separators) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of(separators, start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

namespace {
// A directory reached while walking a path: the host components from the
// root and, beside each, its 8.3 name.
struct DirWalk {
    std::vector<std::string> Host;
    std::vector<std::string> Dos;
};

std::string HostPathOf(const DirWalk& w) {
    std::string path;
    for (const auto& c : w.Host) path += "/" + c;
    return path.empty() ? "/" : path;
}

std::string DosPathOf(const DirWalk& w) {
    std::string path = "C:";
    for (const auto& c : w.Dos) path += "\\" + c;
    return w.Dos.empty() ? "C:\\" : path;
}

bool TooDeep(const DirWalk& w) { return static_cast<int>(DosPathOf(w).size()) > MaxDosPath; }

void GoUp(DirWalk& w) {
    if (w.Host.empty()) return;
    w.Host.pop_back();
    w.Dos.pop_back();
}

int CurrentHostDir(std::string& cwd) {
    std::string buf(4096, '\0');
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return ErrPathNotFound;
        buf.resize(buf.size() * 2);
    }
    cwd = buf.c_str();
    return DosOk;
}

// The components of an absolute host path, "." and ".." taken lexically.
std::vector<std::string> NormalHostComponents(std::string_view absolutePath) {
    std::vector<std::string> out;
    for (auto& c : SplitComponents(absolutePath, "/")) {
        if (c == ".") continue;
        if (c == "..") {
            if (!out.empty()) out.pop_back();
        } else {
            out.push_back(std::move(c));
        }
    }
    return out;
}

// Finds the entry of the walk's directory that a DOS name stands for (when
// byShort; see FindShortName) or whose host name equals name; 2 when there is
// none. An entry found by its host name must have an 8.3 name to be shown by.
int FindEntry(const DirWalk& w, std::string_view name, bool byShort, ShortNameEntry& found) {
    std::vector<std::string> names;
    if (int e = ListHostNames(HostPathOf(w), names)) return e;
    size_t i = 0;
    if (byShort) {
        if (int e = FindShortName(names, name, i)) return e;
    } else {
        auto it = std::lower_bound(names.begin(), names.end(), name);
        if (it == names.end() || *it != name) return ErrFileNotFound;
        i = static_cast<size_t>(it - names.begin());
    }
    found.Short = ShortNameOf(names, i);
    if (found.Short.empty()) return ErrFileNotFound;
    found.Host = std::move(names[i]);
    return DosOk;
}

// Names every component of an absolute host path by its 8.3 name.
int WalkHostComponents(const std::vector<std::string>& components, DirWalk& w) {
    w = DirWalk{};
    for (size_t i = 0; i < components.size(); ++i) {
        ShortNameEntry e;
        int err = FindEntry(w, components[i], false, e);
        if (err == ErrFileNotFound && i + 1 < components.size()) err = ErrPathNotFound;
        if (err) return err;
        w.Host.push_back(std::move(e.Host));
        w.Dos.push_back(std::move(e.Short));
    }
    return DosOk;
}

int WalkToCurrentDir(DirWalk& w) {
    std::string cwd;
    if (int e = CurrentHostDir(cwd)) return e;
    return WalkHostComponents(NormalHostComponents(cwd), w);
}

// A DOS path taken apart. NamesDirectory: the path ends in a directory
// (nothing after the drive, a trailing backslash, "." or ".."), so there is
// no last name to look up.
struct DosPath {
    bool Absolute = false;
    std::vector<std::string> Components;
    bool NamesDirectory = false;
};

int ParseDosPath(std::string_view path, DosPath& p) {
    if (path.find('\0') != std::string_view::npos) return ErrPathNotFound;
    if (path.size() >= 2 && path[1] == ':') {
        if (path[0] != 'C' && path[0] != 'c') return ErrInvalidDrive;
        path.remove_prefix(2);
    }
    // The slash separates components too, as it always has in DOS system
    // calls; it must never reach a host name.
    constexpr std::string_view separators = "\\/";
    p.Absolute = !path.empty() && separators.find(path.front()) != std::string_view::npos;
    p.Components = SplitComponents(path, separators);
    p.NamesDirectory = p.Components.empty() || separators.find(path.back()) != std::string_view::npos ||
                       p.Components.back() == "." || p.Components.back() == "..";
    return DosOk;
}

int EnterDirectory(DirWalk& w, const std::string& component) {
    if (component == ".") return DosOk;
    if (component == "..") {
        GoUp(w);
        return DosOk;
    }
    ShortNameEntry e;
    int err = FindEntry(w, component, true, e);
    if (err) return err == ErrFileNotFound ? ErrPathNotFound : err;
    struct stat st;
    if (stat(HostChildPath(HostPathOf(w), e.Host).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return ErrPathNotFound;
    w.Host.push_back(std::move(e.Host));
    w.Dos.push_back(std::move(e.Short));
    return DosOk;
}

// Walks to the directory named by the first count components.
int WalkToDirectory(const DosPath& p, size_t count, DirWalk& w) {
    w = DirWalk{};
    int err = p.Absolute ? DosOk : WalkToCurrentDir(w);
    for (size_t i = 0; i < count && !err; ++i) err = EnterDirectory(w, p.Components[i]);
    return err;
}

// The host path of a file name in a directory: an existing entry when the
// name is one of its 8.3 names, else the name itself in upper case, which is
// how new files are created.
int HostPathInDirectory(const DirWalk& w, const std::string& name, std::string& hostPath) {
    ShortNameEntry e;
    int err = FindEntry(w, name, true, e);
    if (err == ErrFileNotFound) {
        if (!IsValidShortName(name)) return ErrPathNotFound;
        hostPath = HostChildPath(HostPathOf(w), UpperCaseText(name));
        return DosOk;
    }
    if (err) return err;
    hostPath = HostChildPath(HostPathOf(w), e.Host);
    struct stat st;
    if (stat(hostPath.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
        hostPath.clear();
        return ErrAccessDenied;
    }
    return DosOk;
}
} // namespace

int DosToHostPath(std::string_view dosPath, std::string& hostPath) {
    hostPath.clear();
    if (dosPath.empty()) return ErrPathNotFound;
    DosPath p;
    if (int e = ParseDosPath(dosPath, p)) return e;
    size_t dirCount = p.Components.size() - (p.NamesDirectory ? 0 : 1);
    DirWalk w;
    if (int e = WalkToDirectory(p, dirCount, w)) return e;
    if (TooDeep(w)) return ErrPathNotFound;
    if (p.NamesDirectory) {
        hostPath = HostPathOf(w);
        return DosOk;
    }
    return HostPathInDirectory(w, p.Components.back(), hostPath);
}

int HostToDosPath(std::string_view hostPath, std::string& dosPath) {
    dosPath.clear();
    if (hostPath.empty()) return ErrFileNotFound;
    std::string absolute(hostPath);
    if (absolute.front() != '/') {
        std::string cwd;
        if (int e = CurrentHostDir(cwd)) return e;
        absolute = HostChildPath(cwd, hostPath);
    }
    DirWalk w;
    if (int e = WalkHostComponents(NormalHostComponents(absolute), w)) return e;
    dosPath = DosPathOf(w);
    return DosOk;
}

namespace {
std::string StartDirectory;
}

void RecordHomeDirectory() { StartDirectory = GetCurrentDir(); }

int TryRecordHomeDirectory(std::string& hostPath) {
    hostPath.clear();
    DirWalk w;
    if (int e = WalkToCurrentDir(w)) {
        CurrentHostDir(hostPath);
        return e;
    }
    StartDirectory = DosPathOf(w);
    return DosOk;
}

// Naming the directory walks every folder above it by its listing, to find
// each one's 8.3 name: one that may be entered but not listed stops the walk.
std::string HomeDirectoryRefusal(int code, std::string_view hostPath) {
    const std::string dir = PrintableText(hostPath);
    if (code == ErrAccessDenied)
        return "cannot start in " + dir + ": a folder above it cannot be listed, so it has no DOS path";
    return "cannot start in " + dir + ": its DOS path cannot be made (" + DosErrorMeaning(code) + ")";
}
const std::string& HomeDirectory() { return StartDirectory; }

std::string DosChildPath(std::string_view dir, std::string_view name) {
    return std::string(dir) + (dir.ends_with('\\') ? "" : "\\") + std::string(name);
}

std::string InHomeDirectory(std::string_view name) { return DosChildPath(HomeDirectory(), name); }

std::string GetCurrentDir() {
    DirWalk w;
    if (int e = WalkToCurrentDir(w)) {
        std::string cwd;
        CurrentHostDir(cwd);
        RunError(e, cwd);
    }
    return DosPathOf(w);
}

namespace {
// Walks to the directory a whole DOS path names.
int WalkToNamedDirectory(std::string_view dosPath, DirWalk& w) {
    if (dosPath.empty()) return ErrPathNotFound;
    DosPath p;
    if (int e = ParseDosPath(dosPath, p)) return e;
    if (int e = WalkToDirectory(p, p.Components.size(), w)) return e;
    return TooDeep(w) ? ErrPathNotFound : DosOk;
}
} // namespace

int TryChangeDir(std::string_view dosPath) {
    DirWalk w;
    if (int e = WalkToNamedDirectory(dosPath, w)) return e;
    if (chdir(HostPathOf(w).c_str()) != 0) return DirectoryErrorFromErrno(errno);
    return DosOk;
}

int TryFullDirectoryPath(std::string_view dosPath, std::string& fullPath) {
    fullPath.clear();
    DirWalk w;
    if (int e = WalkToNamedDirectory(dosPath, w)) return e;
    const std::string host = HostPathOf(w);
    // The walk searched every directory above; a change to the directory
    // would also need leave to search the directory itself.
    if (faccessat(AT_FDCWD, host.c_str(), X_OK, AT_EACCESS) != 0) return DirectoryErrorFromErrno(errno);
    char* resolved = realpath(host.c_str(), nullptr);
    if (!resolved) return DirectoryErrorFromErrno(errno);
    const std::string physical = resolved;
    std::free(resolved);
    // A directory reached by a link whose own folders cannot be named is
    // refused like any other that cannot be entered.
    if (int e = WalkHostComponents(NormalHostComponents(physical), w)) return e;
    fullPath = DosPathOf(w);
    return DosOk;
}

int TryMakeDirectory(std::string_view dosPath) {
    std::string host;
    if (int e = DosToHostPath(dosPath, host)) return e;
    if (mkdir(host.c_str(), 0777) == 0) return DosOk;
    return errno == EEXIST ? ErrFileExists : DosErrorFromErrno(errno, host, ErrAccessDenied);
}

void SplitPath(std::string_view path, std::string& dir, std::string& name, std::string& ext) {
    size_t cut = path.find_last_of("\\:");
    size_t start = cut == std::string_view::npos ? 0 : cut + 1;
    dir = std::string(path.substr(0, start).substr(0, MaxDosPath));
    std::string_view rest = path.substr(start);
    size_t dot = rest.rfind('.');
    name = std::string(rest.substr(0, dot).substr(0, 8));
    ext = dot == std::string_view::npos ? "" : std::string(rest.substr(dot).substr(0, 4));
}
