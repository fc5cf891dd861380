// Directory search. The whole directory is read when a search begins and the
// matches wait in the SearchRec, so FindNext never touches the disk and a
// directory changing in between cannot skip or repeat an entry.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "fs/DosNames.h"
#include "fs/FileSystem.h"
#include "fs/HostIo.h"

namespace {
// A searched directory: open, so that each entry is looked at relative to
// it, and with the user its entries' read-only attribute is worked out for,
// asked once for the whole search. A directory of thousands of entries then
// costs one system call for each entry.
struct SearchedDirectory {
    int Fd = -1;
    HostUser User;
    struct stat Own;
    ~SearchedDirectory() {
        if (Fd >= 0) close(Fd);
    }
};

int OpenSearchedDirectory(const std::string& hostDir, SearchedDirectory& dir) {
    // O_NONBLOCK: should the path name a FIFO after all, opening it must not wait.
    dir.Fd = open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (dir.Fd < 0 || fstat(dir.Fd, &dir.Own) != 0) return DirectoryErrorFromErrno(errno);
    dir.User = CurrentHostUser();
    return DosOk;
}

SearchRec DirectoryRec(std::string name, std::string hostName, const struct stat& st) {
    SearchRec r;
    r.Name = std::move(name);
    r.HostName = std::move(hostName);
    r.Size = 0;
    r.Time = PackHostTime(st.st_mtim.tv_sec);
    r.Attr = AttrDirectory;
    return r;
}

// The entry as a search shows it; false for what is never listed: devices,
// FIFOs, sockets and links that lead nowhere. stat only looks at the entry,
// so a special file cannot make the search wait.
bool DescribeEntry(const SearchedDirectory& dir, const ShortNameEntry& e, SearchRec& r) {
    struct stat st;
    if (fstatat(dir.Fd, e.Host.c_str(), &st, 0) != 0) return false;
    if (S_ISDIR(st.st_mode)) {
        r = DirectoryRec(e.Short, e.Host, st);
        return true;
    }
    if (!S_ISREG(st.st_mode)) return false;
    r.Name = e.Short;
    r.HostName = e.Host;
    r.Size = static_cast<int32_t>(std::min<int64_t>(st.st_size, INT32_MAX));
    r.Time = PackHostTime(st.st_mtim.tv_sec);
    r.Attr = AttrArchive;
    if (IsReadOnlyFor(st, dir.User)) r.Attr |= AttrReadOnly;
    if (e.Host.front() == '.') r.Attr |= AttrHidden;
    return true;
}

// Ordinary files, read-only ones included, are always wanted; directories
// and hidden files only when the mask asks for them.
bool Wanted(uint8_t attr, uint8_t mask) {
    if ((attr & AttrDirectory) && !(mask & AttrDirectory)) return false;
    if ((attr & AttrHidden) && !(mask & AttrHidden)) return false;
    return true;
}

// The matches of a search, in the order they are reported.
int CollectMatches(std::string_view pattern, uint8_t mask, std::vector<SearchRec>& found) {
    size_t cut = pattern.find_last_of("\\/:");
    std::string dirPart(cut == std::string_view::npos ? "." : pattern.substr(0, cut + 1));
    std::string_view wildcard = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
    std::string hostDir;
    if (int e = DosToHostPath(dirPart, hostDir)) return e;
    SearchedDirectory dir;
    if (int e = OpenSearchedDirectory(hostDir, dir)) return e;
    std::vector<ShortNameEntry> entries;
    if (int e = ListShortNames(hostDir, entries)) return e;
    if ((mask & AttrDirectory) && hostDir != "/") {
        for (const char* dots : {".", ".."})
            if (MatchesWildcard(wildcard, dots)) found.push_back(DirectoryRec(dots, dots, dir.Own));
    }
    for (const auto& e : entries) {
        SearchRec r;
        if (e.Short.empty() || !MatchesWildcard(wildcard, e.Short)) continue;
        if (DescribeEntry(dir, e, r) && Wanted(r.Attr, mask)) found.push_back(std::move(r));
    }
    return DosOk;
}

// The kind a directory gives for an entry, as an attribute, where it gives
// one that is listed as it is; 0 where only a look at the entry tells.
uint8_t AttrOfKind(uint8_t kind) {
    if (kind == DT_DIR) return AttrDirectory;
    if (kind == DT_REG) return AttrArchive;
    return 0;
}

// As CollectMatches, but a directory or a regular file by its kind is only
// named: Size and Time 0, Attr by the kind (hidden for a dot name).
int CollectMatchesByName(std::string_view pattern, uint8_t mask, std::vector<SearchRec>& found,
                         std::string& hostDir) {
    size_t cut = pattern.find_last_of("\\/:");
    std::string dirPart(cut == std::string_view::npos ? "." : pattern.substr(0, cut + 1));
    std::string_view wildcard = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
    if (int e = DosToHostPath(dirPart, hostDir)) return e;
    SearchedDirectory dir;
    if (int e = OpenSearchedDirectory(hostDir, dir)) return e;
    std::vector<ShortNameEntry> entries;
    std::vector<uint8_t> kinds;
    if (int e = ListShortNamesWithKinds(hostDir, entries, kinds)) return e;
    if ((mask & AttrDirectory) && hostDir != "/") {
        for (const char* dots : {".", ".."})
            if (MatchesWildcard(wildcard, dots)) found.push_back(DirectoryRec(dots, dots, dir.Own));
    }
    found.reserve(found.size() + entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        ShortNameEntry& e = entries[i];
        if (e.Short.empty() || !MatchesWildcard(wildcard, e.Short)) continue;
        SearchRec r;
        r.Attr = AttrOfKind(kinds[i]);
        if (r.Attr == 0) {
            if (!DescribeEntry(dir, e, r)) continue;
        } else {
            r.Name = std::move(e.Short);
            r.HostName = std::move(e.Host);
            r.Size = r.Time = 0;
            if (r.Attr == AttrArchive && r.HostName.front() == '.') r.Attr |= AttrHidden;
            r.Described = false;
        }
        if (Wanted(r.Attr, mask)) found.push_back(std::move(r));
    }
    return DosOk;
}
} // namespace

int FindAllByName(std::string_view pattern, uint8_t attrMask, std::vector<SearchRec>& found, std::string& hostDir) {
    found.clear();
    int e = CollectMatchesByName(pattern, attrMask, found, hostDir);
    if (e) found.clear();
    return e;
}

void DescribeFoundEntries(const std::string& hostDir, std::vector<SearchRec>& recs) {
    SearchedDirectory dir;
    if (OpenSearchedDirectory(hostDir, dir) != DosOk) {
        for (SearchRec& r : recs) r.Attr = 0;
        return;
    }
    for (SearchRec& r : recs) {
        if (r.Described) continue;
        const ShortNameEntry e{r.HostName, r.Name};
        SearchRec described;
        if (DescribeEntry(dir, e, described)) {
            r = std::move(described);
        } else {
            r.Attr = 0;
            r.Described = true;
        }
    }
}

int FindAll(std::string_view pattern, uint8_t attrMask, std::vector<SearchRec>& found) {
    found.clear();
    int e = CollectMatches(pattern, attrMask, found);
    if (e) found.clear();
    return e;
}

// Pending holds the matches still to come, the next one last.
int FindFirst(std::string_view pattern, uint8_t attrMask, SearchRec& rec) {
    rec = SearchRec{};
    std::vector<SearchRec> found;
    if (int e = CollectMatches(pattern, attrMask, found)) return e;
    if (found.empty()) return ErrNoMoreFiles;
    std::reverse(found.begin(), found.end());
    rec.Pending = std::move(found);
    return FindNext(rec);
}

int FindNext(SearchRec& rec) {
    if (rec.Pending.empty()) return ErrNoMoreFiles;
    std::vector<SearchRec> rest = std::move(rec.Pending);
    rec = std::move(rest.back());
    rest.pop_back();
    rec.Pending = std::move(rest);
    return DosOk;
}
