// The scratch files of the split-screen benchmarks, and the saved game and
// second file lent to an open game for the length of a run.
#include "ScratchFiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "backend/HeadlessConsole.h"

// mkdtemp rewrites the trailing XXXXXX in place, so the form and its terminating NUL are first
// copied into a writable buffer.
std::string MakeScratchDirectory(const char* form) {
    std::vector<char> name(form, form + std::char_traits<char>::length(form) + 1);
    if (!mkdtemp(name.data())) std::abort();
    return name.data();
}

// The file is truncated on open, so with times zero it ends up empty; any short write stops the
// run.
void WriteScratchFile(const std::string& path, const std::vector<uint8_t>& block, int64_t times) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) std::abort();
    for (int64_t k = 0; k < times; ++k)
        if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) std::abort();
    close(fd);
}

// The DOS paths are relative to the working directory, which is the
// scratch directory only while the files are opened.
void OpenSaveAndSecond(const std::string& directory, DosFile& save, DosFile& second) {
    // GetCurrentDir must name the scratch directory, so the working directory moves there and is
    // put back once both files are open.
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    const std::string dir = GetCurrentDir();
    AssignFile(save, dir + "\\SAVE.DAT");
    AssignFile(second, dir + "\\SECOND.DAT");
    if (TryOpenFileForReading(save, 1) != DosOk || TryOpenFileForReading(second, 1) != DosOk) std::abort();
    std::filesystem::current_path(saved);
}

ScratchPair::ScratchPair(const char* form, const std::vector<uint8_t>& save, const std::vector<uint8_t>& second,
                         int64_t times)
    : path_(MakeScratchDirectory(form)) {
    WriteScratchFile(path_ + "/SAVE.DAT", save, times);
    WriteScratchFile(path_ + "/SECOND.DAT", second, times);
    // The files are written before they are opened.
    OpenSaveAndSecond(path_, Save, Second);
}

// The files are closed before their directory is removed.
ScratchPair::~ScratchPair() {
    CloseFile(Save);
    CloseFile(Second);
    std::filesystem::remove_all(path_);
}

void LendSplitFiles(OpenGame& game, const DosFile& save, const DosFile& second, int64_t saveSize) {
    HeadlessReset();
    // The handles are copied, so the game and the pair share one set of open descriptors.
    game.SaveFile = save;
    game.SecondFile = second;
    game.SplitScreen = true;
    game.SaveFileSize = static_cast<int32_t>(saveSize);
}

void GiveBackSplitFiles(OpenGame& game) {
    // Empty handles replace the lent ones.
    game.SaveFile = DosFile{};
    game.SecondFile = DosFile{};
    game.SplitScreen = false;
}

uint8_t MixedSaveByte(int64_t offset) {
    // The offset is multiplied and shifted so that neighbouring offsets fall into different kinds.
    // For example, offset 0 gives h = 0 and kind 0, so the byte is 0.
    uint32_t h = static_cast<uint32_t>(offset) * 2654435761u;
    h ^= h >> 13;
    // Over the kinds 0 to 99, about 40% of bytes are zeros, 25% are 0 to 31, 20% are capital
    // letters and 15% are 128 to 255.
    uint32_t kind = h % 100;
    if (kind < 40) return 0;
    if (kind < 65) return static_cast<uint8_t>((h >> 8) % 32);
    if (kind < 85) return static_cast<uint8_t>('A' + (h >> 8) % 26);
    return static_cast<uint8_t>(128 + (h >> 8) % 128);
}
