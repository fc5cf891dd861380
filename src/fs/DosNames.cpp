// Host names to 8.3 names: real short names first, then NAME~n.EXT aliases.
#include "fs/DosNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "fs/FileSystem.h"
#include "fs/HostIo.h"

namespace {
constexpr size_t AliasPrefixMax = 2;
constexpr size_t AliasExtMax = 3;
constexpr int AliasHashDigits = 4;

std::string AllowedUpper(std::string_view s, size_t max) {
    std::string out;
    for (char c : s) {
        if (out.size() == max) break;
        if (IsDosNameChar(c)) out.push_back(c);
    }
    return UpperAscii(out);
}

// What an alias is made of besides its level. Prefix and Ext hold only
// IsDosNameChar characters in upper case: leading dots are not part of the
// name, and the extension is what follows the last dot.
struct AliasSeed {
    std::string Prefix;
    std::string Ext;
    uint64_t Hash;
};

// FNV-1a: fixed for all time, since aliases are stored in files.
uint64_t HostNameHash(std::string_view host) {
    uint64_t h = 14695981039346656037ull;
    for (char c : host) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

AliasSeed SeedOf(std::string_view host) {
    size_t first = host.find_first_not_of('.');
    std::string_view rest = first == std::string_view::npos ? std::string_view{} : host.substr(first);
    size_t dot = rest.rfind('.');
    AliasSeed seed;
    seed.Prefix = AllowedUpper(rest.substr(0, dot), AliasPrefixMax);
    if (dot != std::string_view::npos) seed.Ext = AllowedUpper(rest.substr(dot + 1), AliasExtMax);
    seed.Hash = HostNameHash(host);
    return seed;
}

// A hash of its own for each level (a splitmix64 step), so that two names
// sharing one level's digits are unlikely to share the next level's.
unsigned LevelHash(uint64_t hash, int level) {
    uint64_t z = hash + static_cast<uint64_t>(level) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<unsigned>(z >> 48);
}

int Digits(int level) { return level < 10 ? 1 : level < 100 ? 2 : 3; }

// The name part keeps 8 characters: the prefix gives way to the level's digits.
size_t PrefixWidth(int level) {
    return static_cast<size_t>(8 - AliasHashDigits - 1 - Digits(level));
}

std::string AliasFrom(const AliasSeed& seed, int level) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string alias = seed.Prefix.substr(0, PrefixWidth(level));
    unsigned h = LevelHash(seed.Hash, level);
    for (int shift = 12; shift >= 0; shift -= 4) alias.push_back(Hex[(h >> shift) & 0xF]);
    alias += "~" + std::to_string(level);
    if (!seed.Ext.empty()) alias += "." + seed.Ext;
    return alias;
}

// Equal for two seeds exactly when their aliases at this level are equal:
// prefix and extension characters are never 0, so padding them with zeros
// keeps them apart, and 2 + 3 characters and 16 bits of hash fit in 64 bits.
uint64_t AliasKey(const AliasSeed& seed, int level) {
    uint64_t key = 0;
    std::string_view prefix = std::string_view(seed.Prefix).substr(0, PrefixWidth(level));
    for (size_t i = 0; i < AliasPrefixMax; ++i)
        key = key << 8 | (i < prefix.size() ? static_cast<unsigned char>(prefix[i]) : 0u);
    for (size_t i = 0; i < AliasExtMax; ++i)
        key = key << 8 | (i < seed.Ext.size() ? static_cast<unsigned char>(seed.Ext[i]) : 0u);
    return key << 16 | LevelHash(seed.Hash, level);
}

// Gives each waiting entry its alias at this level when no other host name
// has the same one and no entry has it as its own name; returns the entries
// still waiting. Every host name counts, named or not, so whether an alias
// is free never depends on the order names were given theirs.
std::vector<size_t> GiveAliasesAtLevel(int level, const std::vector<AliasSeed>& seeds,
                                       const std::vector<size_t>& waiting,
                                       const std::unordered_set<std::string>& ownNames,
                                       std::vector<ShortNameEntry>& entries) {
    std::unordered_map<uint64_t, int> claims;
    for (size_t i : waiting) claims.emplace(AliasKey(seeds[i], level), 0);
    for (const auto& seed : seeds) {
        auto it = claims.find(AliasKey(seed, level));
        if (it != claims.end()) ++it->second;
    }
    std::vector<size_t> still;
    for (size_t i : waiting) {
        std::string alias = AliasFrom(seeds[i], level);
        if (claims[AliasKey(seeds[i], level)] == 1 && !ownNames.count(alias))
            entries[i].Short = std::move(alias);
        else
            still.push_back(i);
    }
    return still;
}

// The level of a name of alias form ("~" and 1 to 9 digits end its name
// part); 0 for any other name. A level beyond the aliases made is returned as
// it is: such a name is of alias form all the same.
int AliasLevelOf(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    size_t tilde = base.rfind('~');
    if (tilde == std::string_view::npos) return 0;
    std::string_view digits = base.substr(tilde + 1);
    if (digits.empty() || digits.size() > 9) return 0;
    int level = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        level = level * 10 + (c - '0');
    }
    return level;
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

// Valid 8.3 names first, each claiming its upper-case form (the first of
// several names that differ only in case wins, in byte order); then aliases,
// level by level.
std::vector<ShortNameEntry> AssignShortNames(std::vector<std::string> hostNames) {
    std::sort(hostNames.begin(), hostNames.end());
    hostNames.erase(std::unique(hostNames.begin(), hostNames.end()), hostNames.end());
    std::vector<ShortNameEntry> entries(hostNames.size());
    std::unordered_set<std::string> ownNames;
    std::vector<AliasSeed> seeds;
    seeds.reserve(hostNames.size());
    std::vector<size_t> waiting;
    for (size_t i = 0; i < hostNames.size(); ++i) {
        entries[i].Host = std::move(hostNames[i]);
        seeds.push_back(SeedOf(entries[i].Host));
        std::string upper = UpperAscii(entries[i].Host);
        if (IsValidShortName(entries[i].Host) && ownNames.insert(upper).second)
            entries[i].Short = std::move(upper);
        else
            waiting.push_back(i);
    }
    for (int level = 1; level <= MaxAliasLevel && !waiting.empty(); ++level)
        waiting = GiveAliasesAtLevel(level, seeds, waiting, ownNames, entries);
    return entries;
}

std::string AliasAtLevel(std::string_view hostName, int level) {
    return AliasFrom(SeedOf(hostName), level);
}

int FindShortName(const std::vector<ShortNameEntry>& entries, std::string_view dosName,
                  size_t& index) {
    std::string key = UpperAscii(dosName);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].Short.empty() && entries[i].Short == key) {
            index = i;
            return DosOk;
        }
    }
    int level = AliasLevelOf(key);
    if (level == 0) return ErrFileNotFound;
    size_t claims = 0;
    for (size_t i = 0; i < entries.size() && level <= MaxAliasLevel; ++i) {
        if (AliasAtLevel(entries[i].Host, level) != key) continue;
        index = i;
        ++claims;
    }
    return claims == 1 ? DosOk : ErrAliasUnresolved;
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
    int err = 0;
    for (;;) {
        errno = 0;
        const dirent* d = HostReadDir(dir);
        if (!d) {
            err = errno;
            break;
        }
        std::string_view name = d->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(dir);
    // A listing that broke off would lack names, and what it lacks could
    // make an alias ambiguous: nothing is named from it.
    if (err != 0) return ErrDiskRead;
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
