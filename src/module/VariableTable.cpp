#include "module/VariableTable.h"

#include "games/GameList.h"
#include "module/ModuleScreen.h"
#include "module/ValueCodec.h"

ModuleState Module;

void ResetModuleState() {
    Module = ModuleState{};
    ModuleList = ModuleListState{};
}

bool LiesInsideSaveFile(const VariableRecord& record) {
    int64_t offset = int32_t(record.Offset);
    return IsValidType(record.Type) && offset >= 0 && offset + TypeSize(record.Type) - 1 < Module.SaveFileSize;
}

std::string ModuleFileName() { return Games.GameList[Games.CurrentGame].ModuleFileName.Str(); }

std::string SaveFilePath() {
    const GameRecord& game = Games.GameList[Games.CurrentGame];
    return game.SaveDirectory.Str() + "\\" + game.SaveFileName.Str();
}

namespace {
void ReadValueOf(int i) {
    Module.ValueTexts[i].Set(LiesInsideSaveFile(Module.Records[i]) ? ReadValueText(i) : std::string());
}

void EmptyFirstSlot() {
    Module.Records[0] = VariableRecord{};
    Module.Records[0].Type = UnsignedByte;
}

// The whole file in one read; its length is checked first so that nothing
// is read past the table.
ModuleFileCheck ReadModuleFile(const std::string& name) {
    DosFile file;
    AssignFile(file, name);
    OpenFile(file, sizeof(VariableRecord));
    int64_t bytes = FileSizeInBytes(file);
    ModuleFileCheck check = ModuleFileSound;
    if (bytes % int64_t(sizeof(VariableRecord)) != 0)
        check = ModuleFilePartialRecord;
    else if (bytes / int64_t(sizeof(VariableRecord)) > MaxVariables)
        check = ModuleFileTooLong;
    if (check == ModuleFileSound && bytes > 0) {
        if (ReadBytesAt(file, 0, Module.Records, bytes) != bytes) RunError(ErrDiskRead, name);
        Module.VariableCount = static_cast<int>(bytes / int64_t(sizeof(VariableRecord)));
    }
    CloseFile(file);
    return check;
}
} // namespace

ModuleFileCheck LoadModule() {
    Module.VariableCount = 0;
    std::string name = ModuleFileName();
    if (!FileExists(name)) {
        // A new module: no file is created until the first variable is added.
        EmptyFirstSlot();
        return ModuleFileSound;
    }
    ModuleFileCheck check = ReadModuleFile(name);
    for (int i = 0; i < Module.VariableCount; ++i) ReadValueOf(i);
    return check;
}

void SaveModule() {
    SaveWholeFile(ModuleFileName(), Module.Records, size_t(Module.VariableCount) * sizeof(VariableRecord));
}

void AppendVariable(const VariableRecord& record) {
    // Callers refuse to go beyond MaxVariables; the table is never overrun.
    if (Module.VariableCount >= MaxVariables) return;
    Module.Records[Module.VariableCount] = record;
    ++Module.VariableCount;
    Module.CurrentVariable = Module.VariableCount - 1;
    ReadValueOf(Module.CurrentVariable);
    if (Module.VariableCount > 1) SortVariables();
    SaveModule();
}

void ReplaceVariable() {
    int i = Module.CurrentVariable;
    if (i < 0 || i >= Module.VariableCount) return;
    Module.Records[i] = Module.EditedVariable;
    ReadValueOf(i);
    if (Module.VariableCount > 1) SortVariables();
    SaveModule();
    Module.ModuleChanged = false;
}

void DeleteVariable() {
    int i = Module.CurrentVariable;
    if (i < 0 || i >= Module.VariableCount) return;
    for (int j = i; j < Module.VariableCount - 1; ++j) {
        Module.Records[j] = Module.Records[j + 1];
        Module.ValueTexts[j] = Module.ValueTexts[j + 1];
    }
    --Module.VariableCount;
    if (Module.VariableCount > 0) {
        SaveModule();
        return;
    }
    // An empty module has no file. One already gone is what was wanted.
    DosFile file;
    AssignFile(file, ModuleFileName());
    int error = TryEraseFile(file);
    if (error != DosOk && error != ErrFileNotFound) RunError(error, file.Name);
}

void SortVariables() { SortByOffset(Module.Records, Module.ValueTexts, Module.VariableCount, Module.CurrentVariable); }

// An insertion sort: stable (equal offsets never pass each other) and quick on
// the usual case of one record out of place after an append or a replace.
void SortByOffset(VariableRecord* records, ValueText* values, int count, int& current) {
    for (int k = 1; k < count; ++k) {
        int32_t offset = records[k].Offset;
        int j = k;
        while (j > 0 && int32_t(records[j - 1].Offset) > offset) --j;
        if (j == k) continue;
        VariableRecord record = records[k];
        ValueText value = values[k];
        for (int m = k; m > j; --m) {
            records[m] = records[m - 1];
            values[m] = values[m - 1];
        }
        records[j] = record;
        values[j] = value;
        if (current == k)
            current = j;
        else if (current >= j && current < k)
            ++current;
    }
}
