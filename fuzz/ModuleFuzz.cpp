// A module file as any program may have left it, against a saved game file
// of a fuzzed size: loaded, shown on the module screen and in the tools, and
// moved through by fuzzed keys. A module that would lose records is not
// loaded; otherwise every variable that lies wholly inside the file shows
// the value its bytes hold and every other one shows none, and the program
// never stops.
//
// Input: two bytes of the saved game file's size, a count of keys and the
// keys (each byte picks one of the keys that move, draw or leave), then the
// module file.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "fs/FileSystem.h"
#include "game/OpenGame.h"
#include "module/ModuleScreen.h"
#include "game/VariableTable.h"
#include "ui/Console.h"
#include "backend/HeadlessConsole.h"

namespace {
// Keys that move, draw the tools and leave, but change no file: Enter,
// Alter and the Make commands would write fuzzed values.
constexpr KeyEvent ViewKeys[] = {
    {0, ScanUp},   {0, ScanDown},  {0, ScanPgUp},  {0, ScanPgDn},      {0, ScanHome},
    {0, ScanEnd},  {'t', 0},       {0, ScanLeft},  {0, ScanRight},     {0, ScanCtrlRight},
    {'d', 0},      {'1', 0},       {'6', 0},       {KeyEsc, 0},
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

void WriteFile(const char* name, const std::string& bytes) {
    unlink(name);
    std::ofstream(name, std::ios::binary) << bytes;
}

std::string SaveBytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 37 + (i >> 8));
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WorkInScratchDirectory();
    if (size < 3) return 0;
    const size_t saveSize = (size_t(data[0]) | size_t(data[1]) << 8) % 4096;
    const size_t keys = std::min<size_t>(data[2] % 24, size - 3);
    const std::string module(reinterpret_cast<const char*>(data) + 3 + keys, size - 3 - keys);
    WriteFile("SAVE.DAT", SaveBytes(saveSize));
    WriteFile("GAME.MDL", module);

    GameRecord record{};
    record.GameName.Set("Fuzzed");
    record.SaveDirectory.Set(HomeDirectory());
    record.SaveFileName.Set("SAVE.DAT");
    record.ModuleFileName.Set("GAME.MDL");

    // The table as the module screen loads it.
    {
        OpenGame game(record);
        AssignFile(game.SaveFile, SaveFilePath(game));
        OpenFile(game.SaveFile, 1);
        game.SaveFileSize = static_cast<int32_t>(saveSize);
        auto table = std::make_unique<VariableTable>();
        const ModuleFileCheck check = LoadModule(*table, game);
        const size_t records = module.size() / sizeof(VariableRecord);
        if (module.size() % sizeof(VariableRecord) != 0)
            Check(check == ModuleFilePartialRecord && table->VariableCount == 0);
        else if (records > MaxVariables)
            Check(check == ModuleFileTooLong && table->VariableCount == 0);
        else
            Check(check == ModuleFileSound && table->VariableCount == static_cast<int>(records));
        for (int i = 0; i < table->VariableCount; ++i) {
            const VariableRecord& v = table->Records[i];
            const std::string shown = table->ValueTexts[i].Str();
            if (LiesInsideSaveFile(v, game.SaveFileSize))
                Check(shown == ReadValueText(game, v).substr(0, 20));
            else
                Check(shown.empty());
        }
        CloseGameFiles(game);
    }

    // The screens over it, with keys that change no file.
    ConsoleReset();
    HeadlessReset();
    for (size_t k = 0; k < keys; ++k) {
        const KeyEvent key = ViewKeys[data[3 + k] % std::size(ViewKeys)];
        key.Char ? PushKey(key.Char) : PushScan(key.Scan);
    }
    for (int i = 0; i < 4; ++i) PushKey(KeyEsc);
    OpenGame game(record);
    ClusterStateRecord cluster;
    try {
        ModuleScreen(game, cluster);
    } catch (const KeyQueueExhausted&) {
        CloseGameFiles(game);
    }
    Check(SaveBytes(saveSize) == [] {
        std::ifstream in("SAVE.DAT", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    return 0;
}
