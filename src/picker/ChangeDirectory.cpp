#include "fs/FileSystem.h"
#include "picker/Picker.h"

namespace {
// A bare drive ("C:") means its root.
int TryEnterDirectory(const std::string& path) {
    return TryChangeDir(path.size() < 3 ? path + "\\" : path);
}
} // namespace

std::string ChangeDirectory(std::string path) {
    for (int attempt = 1; attempt <= 4; ++attempt) {
        int error = TryEnterDirectory(path);
        if (error == DosOk) {
            path = GetCurrentDir();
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
    read.Error = TryEnterDirectory(std::string(dir));
    if (read.Error == DosOk) {
        read.Dir = WithoutTrailingBackslashes(GetCurrentDir());
        read.Error = FindAll("*.*", AttrDirectory | AttrArchive, read.Found);
    }
    ChangeDir(HomeDirectory());
    return read;
}
