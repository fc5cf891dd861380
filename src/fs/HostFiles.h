#pragma once
// Host-side helpers shared by the file-system layer.
#include <sys/stat.h>

// The DOS read-only attribute follows the file's write permission bit for
// this user (owner, group or other, whichever applies). Root is not exempt:
// a file the bits mark read-only is treated as read-only for everybody.
bool IsReadOnlyForUser(const struct stat& st);
