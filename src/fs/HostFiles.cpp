/*
 * Decides whether a file's stat marks it read-only for the process, using whichever write bit
 * applies to its effective user: owner, group or other.
 */
#include "fs/HostFiles.h"

#include <unistd.h>

#include <vector>

namespace {
bool InGroup(gid_t gid) {
    if (gid == getegid()) return true;
    // Asks the count first, then fills the list.
    int n = getgroups(0, nullptr);
    if (n <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    n = getgroups(n, groups.data());
    for (int i = 0; i < n; ++i)
        if (groups[static_cast<size_t>(i)] == gid) return true;
    return false;
}
} // namespace

bool IsReadOnlyForUser(const struct stat& st) {
    mode_t writeBit;
    if (st.st_uid == geteuid())
        writeBit = S_IWUSR;
    else if (InGroup(st.st_gid))
        writeBit = S_IWGRP;
    else
        writeBit = S_IWOTH;
    return (st.st_mode & writeBit) == 0;
}
