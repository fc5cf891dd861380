#include "fs/FileSystem.h"
#include "picker/Picker.h"

std::string ChangeDirectory(std::string path) {
    for (int attempt = 1; attempt <= 4; ++attempt) {
        // A bare drive ("C:") means its root.
        int error = TryChangeDir(path.size() < 3 ? path + "\\" : path);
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
