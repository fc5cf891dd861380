#pragma once
// What the fuzz targets share: reading host names out of fuzzed bytes, and
// stopping loudly when an invariant fails.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Host names never hold '/' or a 0 byte, are never "." or "..", and are at
// most 255 bytes long: the names of one directory, separated by '/', each
// once, at most max of them.
inline std::vector<std::string> FuzzedHostNames(std::string_view text, size_t max) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    size_t start = 0;
    while (start <= text.size() && names.size() < max) {
        size_t end = std::min(text.find('/', start), text.size());
        std::string name(text.substr(start, end - start));
        start = end + 1;
        if (name.empty() || name == "." || name == ".." || name.size() > 255 ||
            name.find('\0') != std::string::npos || !seen.insert(name).second)
            continue;
        names.push_back(name);
    }
    return names;
}

// The fuzzer reports an abort with the input that caused it.
inline void Check(bool ok) {
    if (!ok) std::abort();
}
