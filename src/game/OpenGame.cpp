#include "game/OpenGame.h"

std::string ModuleFileName(const OpenGame& game) { return game.Game.ModuleFileName.Str(); }

std::string SaveFilePath(const OpenGame& game) {
    return game.Game.SaveDirectory.Str() + "\\" + game.Game.SaveFileName.Str();
}

void WriteSaveBytes(OpenGame& game, int64_t offset, const void* bytes, int64_t count) {
    WriteBytesAt(game.SaveFile, offset, bytes, count);
}

void CloseGameFiles(OpenGame& game) {
    if (game.SaveFile.Handle >= 0) CloseFile(game.SaveFile);
    if (game.SecondFile.Handle >= 0) CloseFile(game.SecondFile);
    game.SplitScreen = false;
}
