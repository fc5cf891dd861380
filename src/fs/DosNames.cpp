// Host names to 8.3 names: valid short names first, then aliases made from
// each name alone, level by level.
#include "fs/DosNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <unordered_set>
#include <utility>

#include "fs/FileSystem.h"
#include "fs/HostIo.h"
#include "text/Text.h"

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
    return UpperCaseText(out);
}

// What an alias is made of besides its level: the whole host name's hash,
// and Name, two characters of the name part and three of the extension
// packed from the top byte down (bits 39..0). They are IsDosNameChar
// characters in upper case, padded with zero bytes, which no character is, so
// that two different texts never pack alike. Leading dots are not part of
// the name, and the extension is what follows the last dot.
struct AliasSeed {
    uint64_t Hash;
    uint64_t Name;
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

uint64_t PackName(std::string_view prefix, std::string_view ext) {
    uint64_t bits = 0;
    for (size_t i = 0; i < AliasPrefixMax; ++i)
        bits = bits << 8 | (i < prefix.size() ? static_cast<unsigned char>(prefix[i]) : 0u);
    for (size_t i = 0; i < AliasExtMax; ++i)
        bits = bits << 8 | (i < ext.size() ? static_cast<unsigned char>(ext[i]) : 0u);
    return bits;
}

AliasSeed SeedOf(std::string_view host) {
    size_t first = host.find_first_not_of('.');
    std::string_view rest = first == std::string_view::npos ? std::string_view{} : host.substr(first);
    size_t dot = rest.rfind('.');
    std::string ext = dot == std::string_view::npos ? "" : AllowedUpper(rest.substr(dot + 1), AliasExtMax);
    return {HostNameHash(host), PackName(AllowedUpper(rest.substr(0, dot), AliasPrefixMax), ext)};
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

// The seed's Name with the prefix characters the level has no room for cleared.
uint64_t NameAtLevel(const AliasSeed& seed, int level) {
    uint64_t name = seed.Name;
    for (size_t i = PrefixWidth(level); i < AliasPrefixMax; ++i)
        name &= ~(uint64_t{0xFF} << (8 * (AliasPrefixMax + AliasExtMax - 1 - i)));
    return name;
}

std::string AliasFrom(const AliasSeed& seed, int level) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string prefix, ext;
    uint64_t name = NameAtLevel(seed, level);
    for (size_t i = 0; i < AliasPrefixMax + AliasExtMax; ++i) {
        char c = static_cast<char>(name >> (8 * (AliasPrefixMax + AliasExtMax - 1 - i)) & 0xFF);
        if (c) (i < AliasPrefixMax ? prefix : ext).push_back(c);
    }
    std::string alias = prefix;
    unsigned h = LevelHash(seed.Hash, level);
    for (int shift = 12; shift >= 0; shift -= 4) alias.push_back(Hex[(h >> shift) & 0xF]);
    alias += "~" + std::to_string(level);
    if (!ext.empty()) alias += "." + ext;
    return alias;
}

// Equal for two seeds exactly when their aliases at this level are equal.
uint64_t AliasKey(const AliasSeed& seed, int level) {
    return NameAtLevel(seed, level) << 16 | LevelHash(seed.Hash, level);
}

// How many host names claim each of the alias keys asked about: an
// open-addressing table (linear probing) at most two thirds full, so that
// counting every host name's key costs a short probe each. A slot names the
// seed whose key it holds, which keeps it small; one table serves every
// level, made once with room for the first.
struct ClaimSlot {
    uint32_t Seed;
    int32_t Claims; // -1 for a free slot
};

struct ClaimTable {
    std::vector<ClaimSlot> Slots;
    size_t Mask = 0;
};

// Empties the table, with room for this many keys.
void ClearClaims(ClaimTable& t, size_t keys) {
    size_t size = 16;
    while (size < keys + keys / 2) size *= 2;
    if (t.Slots.size() < size) t.Slots.resize(size);
    std::fill(t.Slots.begin(), t.Slots.begin() + static_cast<long>(size), ClaimSlot{0, -1});
    t.Mask = size - 1;
}

// The slot of a key at this level: where it is, or the free slot where it
// would go.
ClaimSlot& SlotOf(ClaimTable& t, const std::vector<AliasSeed>& seeds, uint64_t key, int level) {
    size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & t.Mask;
    while (t.Slots[slot].Claims >= 0 && AliasKey(seeds[t.Slots[slot].Seed], level) != key)
        slot = (slot + 1) & t.Mask;
    return t.Slots[slot];
}

// Gives each waiting entry its alias at this level when no other host name
// has the same one and no entry has it as its own name, and takes it off the
// waiting list. Every host name counts, named or not, so whether an alias is
// free never depends on the order names were given theirs.
void GiveAliasesAtLevel(int level, const std::vector<AliasSeed>& seeds,
                        const std::unordered_set<std::string>& ownNames, ClaimTable& table,
                        std::vector<uint32_t>& waiting, std::vector<ShortNameEntry>& entries) {
    ClearClaims(table, waiting.size());
    for (uint32_t i : waiting) {
        ClaimSlot& slot = SlotOf(table, seeds, AliasKey(seeds[i], level), level);
        if (slot.Claims < 0) slot = ClaimSlot{i, 0};
    }
    for (const auto& seed : seeds) {
        ClaimSlot& slot = SlotOf(table, seeds, AliasKey(seed, level), level);
        if (slot.Claims >= 0) ++slot.Claims;
    }
    auto named = [&](uint32_t i) {
        if (SlotOf(table, seeds, AliasKey(seeds[i], level), level).Claims != 1) return false;
        std::string alias = AliasFrom(seeds[i], level);
        if (ownNames.count(alias)) return false;
        entries[i].Short = std::move(alias);
        return true;
    };
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(), named), waiting.end());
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
    std::vector<uint32_t> waiting;
    for (uint32_t i = 0; i < hostNames.size(); ++i) {
        entries[i].Host = std::move(hostNames[i]);
        seeds.push_back(SeedOf(entries[i].Host));
        if (IsValidShortName(entries[i].Host) && ownNames.insert(UpperCaseText(entries[i].Host)).second)
            entries[i].Short = UpperCaseText(entries[i].Host);
        else
            waiting.push_back(i);
    }
    // The moved-from names' room is given back before the alias tables are
    // made: a directory may hold tens of thousands of names.
    std::vector<std::string>().swap(hostNames);
    ClaimTable table;
    for (int level = 1; level <= MaxAliasLevel && !waiting.empty(); ++level)
        GiveAliasesAtLevel(level, seeds, ownNames, table, waiting, entries);
    return entries;
}

std::string AliasAtLevel(std::string_view hostName, int level) {
    return AliasFrom(SeedOf(hostName), level);
}

namespace {
// True when names[i] is a valid 8.3 name that no name before it (in byte
// order) has in another case: its 8.3 name is then its own.
bool KeepsOwnName(const std::vector<std::string>& names, size_t i) {
    if (!IsValidShortName(names[i])) return false;
    std::string upper = UpperCaseText(names[i]);
    for (size_t j = 0; j < i; ++j)
        if (names[j].size() == names[i].size() && UpperCaseText(names[j]) == upper) return false;
    return true;
}

// The first host name whose own 8.3 name is shortName; false when none.
bool FindOwnName(const std::vector<std::string>& names, const std::string& shortName, size_t& index) {
    for (size_t j = 0; j < names.size(); ++j) {
        if (names[j].size() != shortName.size() || !IsValidShortName(names[j])) continue;
        if (UpperCaseText(names[j]) == shortName) {
            index = j;
            return true;
        }
    }
    return false;
}

std::vector<AliasSeed> SeedsOf(const std::vector<std::string>& names) {
    std::vector<AliasSeed> seeds;
    seeds.reserve(names.size());
    for (const auto& name : names) seeds.push_back(SeedOf(name));
    return seeds;
}
} // namespace

// The same rule as AssignShortNames, for one name: the first level at which
// no other name has its alias and no name has that alias as its own.
std::string ShortNameOf(const std::vector<std::string>& names, size_t index) {
    if (KeepsOwnName(names, index)) return UpperCaseText(names[index]);
    std::vector<AliasSeed> seeds = SeedsOf(names);
    for (int level = 1; level <= MaxAliasLevel; ++level) {
        uint64_t key = AliasKey(seeds[index], level);
        size_t claims = 0;
        for (const auto& seed : seeds) claims += AliasKey(seed, level) == key;
        size_t owner = 0;
        std::string alias = AliasFrom(seeds[index], level);
        if (claims == 1 && !FindOwnName(names, alias, owner)) return alias;
    }
    return "";
}

// A name that is some entry's own 8.3 name means that entry. Any other name
// means the one host name that has it as its alias at its level: that is the
// entry it is listed for, if it is listed at all, since a listed alias is one
// no other name claims.
int FindShortName(const std::vector<std::string>& names, std::string_view dosName, size_t& index) {
    std::string key = UpperCaseText(dosName);
    if (FindOwnName(names, key, index)) return DosOk;
    int level = AliasLevelOf(key);
    if (level == 0) return ErrFileNotFound;
    size_t claims = 0;
    for (size_t i = 0; i < names.size() && level <= MaxAliasLevel; ++i) {
        if (AliasAtLevel(names[i], level) != key) continue;
        index = i;
        ++claims;
    }
    return claims == 1 ? DosOk : ErrAliasUnresolved;
}

int FindShortName(const std::vector<ShortNameEntry>& entries, std::string_view dosName,
                  size_t& index) {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const auto& e : entries) names.push_back(e.Host);
    return FindShortName(names, dosName, index);
}

std::string HostChildPath(std::string_view hostDir, std::string_view name) {
    std::string path(hostDir);
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path.append(name);
}

namespace {
// The names of a host directory (without "." and ".."), in byte order, each
// with the kind of entry the directory gives for it (d_type, DT_UNKNOWN
// where it gives none).
int ReadHostNames(const std::string& hostDir, std::vector<std::pair<std::string, uint8_t>>& named) {
    named.clear();
    // O_NONBLOCK: should the path name a FIFO after all, opening it must not wait.
    int fd = open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return DirectoryErrorFromErrno(errno);
    DIR* dir = fdopendir(fd);
    if (!dir) {
        int err = errno;
        close(fd);
        return DirectoryErrorFromErrno(err);
    }
    int err = 0;
    for (;;) {
        errno = 0;
        const dirent* d = HostReadDir(dir);
        if (!d) {
            err = errno;
            break;
        }
        std::string_view name = d->d_name;
        if (name != "." && name != "..") named.emplace_back(name, d->d_type);
    }
    closedir(dir);
    // A listing that broke off would lack names, and what it lacks could
    // make an alias ambiguous: nothing is named from it.
    if (err != 0) {
        named.clear();
        return ErrDiskRead;
    }
    std::sort(named.begin(), named.end());
    return DosOk;
}
} // namespace

int ListHostNames(const std::string& hostDir, std::vector<std::string>& names) {
    names.clear();
    std::vector<std::pair<std::string, uint8_t>> named;
    if (int e = ReadHostNames(hostDir, named)) return e;
    names.reserve(named.size());
    for (auto& n : named) names.push_back(std::move(n.first));
    return DosOk;
}

int ListShortNames(const std::string& hostDir, std::vector<ShortNameEntry>& entries) {
    std::vector<uint8_t> kinds;
    return ListShortNamesWithKinds(hostDir, entries, kinds);
}

int ListShortNamesWithKinds(const std::string& hostDir, std::vector<ShortNameEntry>& entries,
                            std::vector<uint8_t>& kinds) {
    entries.clear();
    kinds.clear();
    std::vector<std::pair<std::string, uint8_t>> named;
    if (int e = ReadHostNames(hostDir, named)) return e;
    std::vector<std::string> names;
    names.reserve(named.size());
    kinds.reserve(named.size());
    for (auto& n : named) {
        names.push_back(std::move(n.first));
        kinds.push_back(n.second);
    }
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
