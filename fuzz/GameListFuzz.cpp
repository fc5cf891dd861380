// GAMEDAT.TSL as any program may have left it: loaded, shown on the games
// screen, moved through, reordered and deleted from by fuzzed keys, and
// written back on leaving. The records come back whole and clean (every
// length byte within its field, the bytes after each text zero), at most
// 256 of them, and the program never stops.
//
// Input: a count of keys and the keys (each byte picks one of the keys that
// only act on the list), then the file, cut to whole records (a partial
// record stops the program by design, before anything changes).
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "FuzzInput.h"
#include "fs/FileSystem.h"
#include "games/GameList.h"
#include "games/GamesScreen.h"
#include "ui/Console.h"
#include "backend/HeadlessConsole.h"

namespace {
// Keys that never open a game or a dialog: opening a fuzzed saved game file
// path could reach any file of the machine.
constexpr KeyEvent ListKeys[] = {
    {0, ScanUp},   {0, ScanDown},     {0, ScanPgUp},     {0, ScanPgDn}, {0, ScanHome}, {0, ScanEnd},
    {0, ScanDel},  {'y', 0},          {'n', 0},          {0, ScanCtrlPgUp}, {0, ScanCtrlPgDn}, {'x', 0},
};

void WorkInScratchDirectory() {
    static bool done = false;
    if (done) return;
    char dir[] = "/tmp/FZXXXXXX";
    Check(mkdtemp(dir) != nullptr);
    Check(chdir(dir) == 0);
    RecordHomeDirectory();
    done = true;
}

std::string ReadWhole(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

template <int N> bool Clean(const FixedText<N>& text) {
    if (text.Length > N) return false;
    for (int i = text.Length; i < N; ++i)
        if (text.Chars[i] != 0) return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WorkInScratchDirectory();
    if (size == 0) return 0;
    const size_t keys = std::min<size_t>(data[0] % 16, size - 1);
    const std::string file(reinterpret_cast<const char*>(data) + 1 + keys, size - 1 - keys);
    const size_t whole = file.size() - file.size() % sizeof(GameRecord);
    unlink(std::string(GameListFileName).c_str());
    std::ofstream(std::string(GameListFileName), std::ios::binary) << file.substr(0, whole);

    auto games = std::make_unique<GameListState>();
    if (whole > 0) LoadGameList(*games);
    Check(games->GameCount == static_cast<int>(std::min<size_t>(whole / sizeof(GameRecord), MaxGames)));

    ConsoleReset();
    HeadlessReset();
    for (size_t k = 0; k < keys; ++k) {
        const KeyEvent key = ListKeys[data[1 + k] % std::size(ListKeys)];
        key.Char ? PushKey(key.Char) : PushScan(key.Scan);
    }
    // Esc leaves; a box of too many records or a delete question may take
    // one or two of them first.
    for (int i = 0; i < 3; ++i) PushKey(KeyEsc);
    try {
        GamesScreen(*games);
    } catch (const KeyQueueExhausted&) {
        return 0; // still in a question: nothing was left yet
    }

    const std::string saved = ReadWhole(std::string(GameListFileName).c_str());
    Check(saved.size() == static_cast<size_t>(games->GameCount) * sizeof(GameRecord));
    for (int i = 0; i < games->GameCount; ++i) {
        GameRecord record;
        std::memcpy(&record, saved.data() + static_cast<size_t>(i) * sizeof record, sizeof record);
        Check(Clean(record.GameName) && Clean(record.SaveDirectory) && Clean(record.SaveFileName) &&
              Clean(record.ModuleFileName));
    }
    return 0;
}
