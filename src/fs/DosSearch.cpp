// Directory search. The whole directory is read when a search begins and the
// matches wait in the SearchRec, so FindNext never touches the disk and a
// directory changing in between cannot skip or repeat an entry.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>

#include "fs/DosNames.h"
#include "fs/FileSystem.h"
#include "fs/HostIo.h"

namespace {
SearchRec DirectoryRec(std::string name, const struct stat& st) {
    SearchRec r;
    r.Name = std::move(name);
    r.Size = 0;
    r.Time = PackHostTime(st.st_mtim.tv_sec);
    r.Attr = AttrDirectory;
    return r;
}

// The entry as a search shows it; false for what is never listed: devices,
// FIFOs, sockets and links that lead nowhere. stat only looks at the entry,
// so a special file cannot make the search wait.
bool DescribeEntry(const std::string& hostDir, const ShortNameEntry& e, SearchRec& r) {
    struct stat st;
    if (stat(HostChildPath(hostDir, e.Host).c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) {
        r = DirectoryRec(e.Short, st);
        return true;
    }
    if (!S_ISREG(st.st_mode)) return false;
    r.Name = e.Short;
    r.Size = static_cast<int32_t>(std::min<int64_t>(st.st_size, INT32_MAX));
    r.Time = PackHostTime(st.st_mtim.tv_sec);
    r.Attr = AttrArchive;
    if (IsReadOnlyForUser(st)) r.Attr |= AttrReadOnly;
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
    struct stat dirSt;
    if (stat(hostDir.c_str(), &dirSt) != 0 || !S_ISDIR(dirSt.st_mode)) return ErrPathNotFound;
    std::vector<ShortNameEntry> entries;
    if (int e = ListShortNames(hostDir, entries)) return e;
    if ((mask & AttrDirectory) && hostDir != "/") {
        for (const char* dots : {".", ".."})
            if (MatchesWildcard(wildcard, dots)) found.push_back(DirectoryRec(dots, dirSt));
    }
    for (const auto& e : entries) {
        SearchRec r;
        if (e.Short.empty() || !MatchesWildcard(wildcard, e.Short)) continue;
        if (DescribeEntry(hostDir, e, r) && Wanted(r.Attr, mask)) found.push_back(std::move(r));
    }
    return DosOk;
}
} // namespace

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
