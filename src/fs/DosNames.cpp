// Host names to 8.3 names: real short names first, then NAME~n.EXT aliases.
#include "fs/DosNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <unordered_map>
#include <unordered_set>

#include "fs/FileSystem.h"
#include "fs/HostIo.h"

namespace {
constexpr size_t AliasBaseMax = 6;
constexpr size_t AliasExtMax = 3;
// NAME~n.EXT keeps the name part within 8 characters: one base character
// and "~" leave room for at most 6 digits.
constexpr int AliasNumberMax = 999999;

std::string AllowedUpper(std::string_view s, size_t max) {
    std::string out;
    for (char c : s) {
        if (out.size() == max) break;
        if (IsDosNameChar(c)) out.push_back(c);
    }
    return UpperAscii(out);
}

// The base and extension an alias is made from: leading dots are not part
// of the name, and the extension is what follows the last dot.
struct AliasStem {
    std::string Base;
    std::string Ext;
};

AliasStem StemOf(std::string_view host) {
    size_t first = host.find_first_not_of('.');
    std::string_view rest = first == std::string_view::npos ? std::string_view{} : host.substr(first);
    size_t dot = rest.rfind('.');
    AliasStem stem;
    if (dot == std::string_view::npos) {
        stem.Base = AllowedUpper(rest, AliasBaseMax);
    } else {
        stem.Base = AllowedUpper(rest.substr(0, dot), AliasBaseMax);
        stem.Ext = AllowedUpper(rest.substr(dot + 1), AliasExtMax);
    }
    if (stem.Base.empty()) stem.Base.push_back('_');
    return stem;
}

std::string AliasCandidate(const AliasStem& stem, int n) {
    std::string digits = std::to_string(n);
    size_t keep = std::min(stem.Base.size(), 7 - digits.size());
    std::string alias = stem.Base.substr(0, keep) + "~" + digits;
    if (!stem.Ext.empty()) alias += "." + stem.Ext;
    return alias;
}

// The smallest free n for a stem only grows as names are taken, so each
// stem's search resumes where its last one ended (nextFree) instead of
// counting from 1 again: a directory of thousands of similar long names
// stays linear.
std::string MakeAlias(std::string_view host, std::unordered_set<std::string>& taken,
                      std::unordered_map<std::string, int>& nextFree) {
    AliasStem stem = StemOf(host);
    int& n = nextFree.try_emplace(stem.Base + "." + stem.Ext, 1).first->second;
    for (; n <= AliasNumberMax; ++n) {
        std::string alias = AliasCandidate(stem, n);
        if (taken.insert(alias).second) {
            ++n;
            return alias;
        }
    }
    return {};
}

std::array<char, 11> WildcardFields(std::string_view s) {
    std::array<char, 11> f;
    f.fill(' ');
    if (s == "." || s == "..") {
        std::copy(s.begin(), s.end(), f.begin());
        return f;
    }
    size_t dot = s.find('.');
    std::string_view name = s.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
    ext = ext.substr(0, ext.find('.'));
    auto fill = [&f](std::string_view part, size_t at, size_t width) {
        for (size_t i = 0; i < width && i < part.size(); ++i) {
            if (part[i] == '*') {
                std::fill(f.begin() + static_cast<long>(at + i), f.begin() + static_cast<long>(at + width), '?');
                return;
            }
            char c = part[i];
            f[at + i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        }
    };
    fill(name, 0, 8);
    fill(ext, 8, 3);
    return f;
}
} // namespace

bool IsDosNameChar(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return c != '\0' && std::string_view("@`!#$%&'()-^_{}~").find(c) != std::string_view::npos;
}

bool IsValidShortName(std::string_view name) {
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    if (base.empty() || base.size() > 8 || !std::all_of(base.begin(), base.end(), IsDosNameChar))
        return false;
    if (dot == std::string_view::npos) return true;
    std::string_view ext = name.substr(dot + 1);
    return !ext.empty() && ext.size() <= 3 && std::all_of(ext.begin(), ext.end(), IsDosNameChar);
}

std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

// Two passes, both in byte order of the host names: first every valid 8.3
// name claims its upper-case form (the first of several names that differ
// only in case wins), then every other name gets the smallest free alias.
std::vector<ShortNameEntry> AssignShortNames(std::vector<std::string> hostNames) {
    std::sort(hostNames.begin(), hostNames.end());
    std::vector<ShortNameEntry> entries(hostNames.size());
    std::unordered_set<std::string> taken;
    std::vector<size_t> needAlias;
    for (size_t i = 0; i < hostNames.size(); ++i) {
        entries[i].Host = std::move(hostNames[i]);
        std::string upper = UpperAscii(entries[i].Host);
        if (IsValidShortName(entries[i].Host) && taken.insert(upper).second)
            entries[i].Short = std::move(upper);
        else
            needAlias.push_back(i);
    }
    std::unordered_map<std::string, int> nextFree;
    for (size_t i : needAlias) entries[i].Short = MakeAlias(entries[i].Host, taken, nextFree);
    return entries;
}

std::string HostChildPath(std::string_view hostDir, std::string_view name) {
    std::string path(hostDir);
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path.append(name);
}

int ListShortNames(const std::string& hostDir, std::vector<ShortNameEntry>& entries) {
    entries.clear();
    // O_NONBLOCK: should the path name a FIFO after all, opening it must not wait.
    int fd = open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return DirectoryErrorFromErrno(errno);
    DIR* dir = fdopendir(fd);
    if (!dir) {
        int err = errno;
        close(fd);
        return DirectoryErrorFromErrno(err);
    }
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* d = readdir(dir)) {
        std::string_view name = d->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    int err = errno;
    closedir(dir);
    // Names from a listing that broke off would give wrong aliases.
    if (err != 0) return DirectoryErrorFromErrno(err);
    entries = AssignShortNames(std::move(names));
    return DosOk;
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    std::array<char, 11> p = WildcardFields(pattern);
    std::array<char, 11> n = WildcardFields(name);
    for (size_t i = 0; i < p.size(); ++i)
        if (p[i] != '?' && p[i] != n[i]) return false;
    return true;
}
