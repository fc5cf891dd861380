// The picker's way from one directory to the next, and its reading of a
// directory. The program's current directory never moves: a directory is
// entered by its full path alone.
#include "fs/FileSystem.h"
#include "picker/Picker.h"

namespace {
// A bare drive ("C:") means its root.
int TryFullPathOf(const std::string& path, std::string& fullPath) {
    return TryFullDirectoryPath(path.size() < 3 ? path + "\\" : path, fullPath);
}
} // namespace

std::string ChangeDirectory(std::string path) {
    for (int attempt = 1; attempt <= 4; ++attempt) {
        std::string fullPath;
        int error = TryFullPathOf(path, fullPath);
        if (error == DosOk) {
            path = fullPath;
            break;
        }
        path = (error == ErrPathNotFound ? path : HomeDirectory()).substr(0, 2);
    }
    return WithoutTrailingBackslashes(path);
}

std::string WithoutTrailingBackslashes(std::string path) {
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

DirectoryRead ReadPickerDirectory(std::string_view dir) {
    DirectoryRead read;
    std::string fullPath;
    read.Error = TryFullPathOf(std::string(dir), fullPath);
    if (read.Error == DosOk) {
        read.Dir = WithoutTrailingBackslashes(fullPath);
        read.Error = FindAll(DosChildPath(read.Dir, "*.*"), AttrDirectory | AttrArchive, read.Found);
    }
    return read;
}
