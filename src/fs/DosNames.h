#pragma once
// How host names become 8.3 names, and how a DOS wildcard picks them.
//
// A valid 8.3 name is its own 8.3 name, in upper case; of names that differ
// only in case the first in byte order keeps it. Every other name gets an
// alias made from the name alone: up to two letters of its name part, four
// hexadecimal digits of a hash of the whole host name, "~" and a level, and up
// to three letters of its extension ("My Document.txt" gives MY3F2A~1.TXT, say).
// Each level hashes anew, so a host name has a sequence of aliases, one for
// each level from 1 to MaxAliasLevel (the name part shortens as the level
// grows); it shows under the first that no other host name of its directory
// has at that level and that no entry has as its own name.
//
// What holds: a directory's 8.3 names depend only on the set of host names in
// it, never on the order the host lists them or on what the entries are; no
// two entries share an 8.3 name; an alias never takes a name that a host entry
// has as its own. An alias that one host name claims means that host name,
// whatever other names come or go: a new name can at most claim it too, and
// then the alias means neither (FindShortName says so) until one of them goes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int MaxAliasLevel = 999;

struct ShortNameEntry {
    std::string Host;  // the host name
    std::string Short; // its 8.3 name in upper case; empty when none was left
};

// Gives every host name of one directory its 8.3 name; the result is in byte
// order of the host names, each name once. A host name left without a name
// would need all its MaxAliasLevel aliases taken: the hash makes that
// practically impossible.
std::vector<ShortNameEntry> AssignShortNames(std::vector<std::string> hostNames);

// The alias of a host name at a level from 1 to MaxAliasLevel.
std::string AliasAtLevel(std::string_view hostName, int level);

// The entry a DOS name stands for among a directory's host names (in byte
// order, each once), case-insensitively: the one whose 8.3 name it is, else
// the one host name that has it as an alias at its level (the alias that
// host name showed under before another name left). Returns DosOk with its
// index, ErrFileNotFound when there is none, and ErrAliasUnresolved for a
// name of alias form (its name part ends in "~" and digits) that no entry or
// more than one claims. Only the names it is compared with are worked out,
// so resolving a path stays quick in a large directory.
int FindShortName(const std::vector<std::string>& hostNames, std::string_view dosName,
                  size_t& index);
// The same among entries as AssignShortNames gives them.
int FindShortName(const std::vector<ShortNameEntry>& entries, std::string_view dosName,
                  size_t& index);
// The 8.3 name AssignShortNames gives hostNames[index] (hostNames in byte
// order, each once), worked out for that name alone.
std::string ShortNameOf(const std::vector<std::string>& hostNames, size_t index);

// Reads the names of a host directory (without "." and ".."), in byte
// order. Returns a DOS error code as ListShortNames does.
int ListHostNames(const std::string& hostDir, std::vector<std::string>& hostNames);
// Reads the names of a host directory (without "." and "..") and gives them
// their 8.3 names. Returns a DOS error code: 3 when the directory does not
// exist or is not a directory, 5 when it may not be read, 100 when reading it
// failed.
int ListShortNames(const std::string& hostDir, std::vector<ShortNameEntry>& entries);
// The same, with the kind of each entry as the directory gives it (d_type,
// DT_UNKNOWN where it gives none), in the same order.
int ListShortNamesWithKinds(const std::string& hostDir, std::vector<ShortNameEntry>& entries,
                            std::vector<uint8_t>& kinds);

// DOS wildcard match of an 8.3 name, case-insensitive: the pattern's name and
// extension are matched as fields of 8 and 3 characters, '*' fills the rest of
// its field with '?', and '?' also matches the blank after a short name, so
// "*.*" matches every name and "A?.TXT" matches A.TXT.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// The non-empty parts of a path between any of the separators.
std::vector<std::string> SplitComponents(std::string_view path, std::string_view separators);

// The host path of an entry of a host directory.
std::string HostChildPath(std::string_view hostDir, std::string_view name);
