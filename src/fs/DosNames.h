#pragma once
// How host names become 8.3 names, and how a DOS wildcard picks them.
//
// A directory's 8.3 names depend only on the set of host names in it, never
// on the order the host lists them or on what the entries are: the same
// directory always gives the same names. Within one directory no two entries
// share an 8.3 name, and an alias never takes a name that a host entry has
// as its own.
#include <string>
#include <string_view>
#include <vector>

struct ShortNameEntry {
    std::string Host;  // the host name
    std::string Short; // its 8.3 name in upper case; empty when none was left
};

// Gives every host name of one directory its 8.3 name; the result is in byte
// order of the host names.
std::vector<ShortNameEntry> AssignShortNames(std::vector<std::string> hostNames);

// Reads the names of a host directory (without "." and "..") and gives them
// their 8.3 names. Returns a DOS error code: 3 when the directory does not
// exist or is not a directory, 5 when it cannot be read.
int ListShortNames(const std::string& hostDir, std::vector<ShortNameEntry>& entries);

// DOS wildcard match of an 8.3 name, case-insensitive: the pattern's name and
// extension are matched as fields of 8 and 3 characters, '*' fills the rest of
// its field with '?', and '?' also matches the blank after a short name, so
// "*.*" matches every name and "A?.TXT" matches A.TXT.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// The host path of an entry of a host directory.
std::string HostChildPath(std::string_view hostDir, std::string_view name);
