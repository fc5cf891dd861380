#pragma once
// The two files a benchmark of the split screen scans, SAVE.DAT and
// SECOND.DAT, in a scratch directory of its own under /tmp.
#include <cstdint>
#include <string>
#include <vector>

#include "fs/FileSystem.h"
#include "game/OpenGame.h"

// The byte at offset of a save with the mix the drawing benchmarks show:
// zeros, small numbers, letters and high bytes, the same in every run.
uint8_t MixedSaveByte(int64_t offset);

// A new, empty scratch directory from a mkdtemp form ("/tmp/TSXXXXXX");
// the run stops when none can be made.
std::string MakeScratchDirectory(const char* form);
// Writes a file of the block over and over, `times` times; the run stops
// when it cannot be written whole.
void WriteScratchFile(const std::string& path, const std::vector<uint8_t>& block, int64_t times = 1);
// Opens the directory's SAVE.DAT and SECOND.DAT by their DOS paths, as the
// tools open a game's files; the run stops when either cannot be opened.
void OpenSaveAndSecond(const std::string& directory, DosFile& save, DosFile& second);

// SAVE.DAT and SECOND.DAT in a scratch directory of their own (form as for
// MakeScratchDirectory), each its block written `times` times, open as the
// tools open them; closed and removed with the pair.
class ScratchPair {
public:
    ScratchPair(const char* form, const std::vector<uint8_t>& save, const std::vector<uint8_t>& second,
                int64_t times = 1);
    ~ScratchPair();
    ScratchPair(const ScratchPair&) = delete;
    ScratchPair& operator=(const ScratchPair&) = delete;
    std::string HostPath(const char* name) const { return path_ + "/" + name; }

    DosFile Save, Second;

private:
    std::string path_;
};
// Lends the two files to the game as the tools see them while split, the
// saved game file taken to be saveSize bytes long, on a fresh headless
// console. The game shares the descriptors and must give them back
// (GiveBackSplitFiles) before it goes.
void LendSplitFiles(OpenGame& game, const DosFile& save, const DosFile& second, int64_t saveSize);
void GiveBackSplitFiles(OpenGame& game);
