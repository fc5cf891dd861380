// The variable table: loading and saving the module file, reading each
// variable's value, and adding, replacing and deleting definitions.
#include "game/VariableTable.h"

#include <algorithm>
#include <cstdlib>

#include "game/ValueCodec.h"
#include "text/Text.h"

bool LiesInsideSaveFile(const VariableRecord& record, int32_t saveFileSize) {
    int64_t offset = int32_t(record.Offset);
    return IsValidType(record.Type) && offset >= 0 && offset + TypeSize(record.Type) - 1 < saveFileSize;
}

DefinitionCheck CheckDefinition(int64_t offset, int bytes, int32_t saveFileSize) {
    if (offset < 0) return DefinitionCheck::NegativeOffset;
    if (offset + bytes > saveFileSize) return DefinitionCheck::PastEndOfFile;
    return DefinitionCheck::Fits;
}

int OffsetFieldWidth(int32_t saveFileSize) {
    return std::max(7, static_cast<int>(std::to_string(int64_t(saveFileSize) - 1).size()));
}

std::string ReadValueText(OpenGame& game, const VariableRecord& record) {
    int32_t offset = record.Offset;
    if (!IsValidType(record.Type) || offset < 0) return {};
    uint8_t bytes[MaxTypeSize] = {};
    int size = TypeSize(record.Type);
    auto got = static_cast<int>(ReadBytesAt(game.SaveFile, offset, bytes, size));
    return ValueTextOf(record.Type, bytes, got);
}

void ReadValueOf(VariableTable& table, OpenGame& game, int i) {
    const VariableRecord& record = table.Records[i];
    table.ValueTexts[i].Set(LiesInsideSaveFile(record, game.SaveFileSize) ? ReadValueText(game, record)
                                                                          : std::string());
}

namespace {

void EmptyFirstSlot(VariableTable& table) {
    table.Records[0] = VariableRecord{};
    table.Records[0].Type = UnsignedByte;
}

// Whether a module file of that many bytes can be loaded whole.
ModuleFileCheck CheckModuleFileSize(int64_t bytes) {
    if (bytes % int64_t(sizeof(VariableRecord)) != 0) return ModuleFilePartialRecord;
    if (bytes / int64_t(sizeof(VariableRecord)) > MaxVariables) return ModuleFileTooLong;
    return ModuleFileSound;
}

// The whole file in one read; its length is checked first so that nothing
// is read past the table. False when the read came short.
bool ReadRecordsOf(VariableTable& table, DosFile& file, ModuleFileCheck& check) {
    const int64_t bytes = FileSizeInBytes(file);
    check = CheckModuleFileSize(bytes);
    if (check != ModuleFileSound || bytes == 0) return true;
    if (ReadBytesAt(file, 0, table.Records, bytes) != bytes) return false;
    table.VariableCount = static_cast<int>(bytes / int64_t(sizeof(VariableRecord)));
    return true;
}

// The module file, open, read whole and closed.
ModuleFileCheck ReadModuleFile(VariableTable& table, DosFile& file) {
    ModuleFileCheck check = ModuleFileSound;
    if (!ReadRecordsOf(table, file, check)) RunError(ErrDiskRead, file.Name);
    CloseFile(file);
    return check;
}
} // namespace

ModuleFileCheck LoadModule(VariableTable& table, OpenGame& game) {
    table.VariableCount = 0;
    game.ModuleReadOnly = false;
    DosFile file;
    AssignFile(file, ModuleFilePath(game));
    if (TryOpenFile(file, sizeof(VariableRecord)) != DosOk) {
        // One that may only be read is shown all the same.
        game.ModuleReadOnly = TryOpenFileForReading(file, sizeof(VariableRecord)) == DosOk;
        if (!game.ModuleReadOnly) {
            // A new module: no file is created until the first variable is added.
            EmptyFirstSlot(table);
            return ModuleFileSound;
        }
    }
    ModuleFileCheck check = ReadModuleFile(table, file);
    RereadValues(table, game);
    return check;
}

int ReadModuleFileAt(VariableTable& table, std::string_view dosPath, ModuleFileCheck& check) {
    table.VariableCount = 0;
    check = ModuleFileSound;
    DosFile file;
    AssignFile(file, dosPath);
    if (const int error = TryOpenFileForReading(file, 1)) return error;
    const bool whole = ReadRecordsOf(table, file, check);
    CloseFile(file);
    if (whole) return DosOk;
    table.VariableCount = 0;
    return ErrDiskRead;
}

// An empty module has no file. One already gone is what was wanted.
int SaveModule(const VariableTable& table, const OpenGame& game) {
    if (table.VariableCount > 0)
        return TrySaveWholeFile(ModuleFilePath(game), table.Records,
                                size_t(table.VariableCount) * sizeof(VariableRecord));
    DosFile file;
    AssignFile(file, ModuleFilePath(game));
    const int error = TryEraseFile(file);
    return error == ErrFileNotFound ? DosOk : error;
}

TableChange AppendVariable(VariableTable& table, OpenGame& game, const VariableRecord& record) {
    // Callers refuse to go beyond MaxVariables; the table is never overrun.
    if (table.VariableCount >= MaxVariables) return {table.VariableCount - 1, DosOk};
    int index = table.VariableCount++;
    table.Records[index] = record;
    ReadValueOf(table, game, index);
    index = SortVariables(table, index);
    return {index, SaveModule(table, game)};
}

TableChange ReplaceVariable(VariableTable& table, OpenGame& game, int index, const VariableRecord& record) {
    if (index < 0 || index >= table.VariableCount) return {index, DosOk};
    table.Records[index] = record;
    ReadValueOf(table, game, index);
    index = SortVariables(table, index);
    return {index, SaveModule(table, game)};
}

TableChange DeleteVariable(VariableTable& table, OpenGame& game, int index) {
    if (index < 0 || index >= table.VariableCount) return {index, DosOk};
    for (int j = index; j < table.VariableCount - 1; ++j) {
        table.Records[j] = table.Records[j + 1];
        table.ValueTexts[j] = table.ValueTexts[j + 1];
    }
    --table.VariableCount;
    return {index, SaveModule(table, game)};
}

int SortVariables(VariableTable& table, int index) {
    if (table.VariableCount > 1) SortByOffset(table.Records, table.ValueTexts, table.VariableCount, index);
    return index;
}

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

SaveWrite WriteValue(VariableTable& table, OpenGame& game, int index, std::string_view text) {
    if (index < 0 || index >= table.VariableCount) return {};
    const VariableRecord& record = table.Records[index];
    // Never extends the saved game file: only a variable that lies wholly
    // inside it is written.
    if (!LiesInsideSaveFile(record, game.SaveFileSize)) return {};
    // A bit or a nibble shares its byte: the rest of it is kept as it is.
    uint8_t old[MaxTypeSize] = {};
    ReadBytesAt(game.SaveFile, int32_t(record.Offset), old, TypeSize(record.Type));
    const std::string bytes = ValueBytes(record.Type, text, old);
    if (bytes.empty()) return {};
    const SaveWrite write = WriteSaveBytes(game, int32_t(record.Offset), bytes.data(), std::ssize(bytes));
    if (write.Status == WriteStatus::Written) table.ValueTexts[index].Set(text);
    for (const WrittenSpan& span : write.AlsoWritten) RefreshValuesIn(table, game, span.Offset, span.Count);
    return write;
}

void RefreshValuesAt(VariableTable& table, OpenGame& game, int64_t offset) { RefreshValuesIn(table, game, offset, 1); }

// The walk relies on the table being sorted by offset. A variable that
// reaches past the end of the file is read as far as the file goes.
void RefreshValuesIn(VariableTable& table, OpenGame& game, int64_t offset, int64_t count) {
    const int64_t last = offset + count - 1;
    for (int i = 0; i < table.VariableCount && int32_t(table.Records[i].Offset) <= last; ++i) {
        const VariableRecord& v = table.Records[i];
        if (int64_t(int32_t(v.Offset)) + TypeSize(v.Type) - 1 >= offset)
            table.ValueTexts[i].Set(ReadValueText(game, v));
    }
}

void RefreshWrittenValues(VariableTable& table, OpenGame& game, const SaveWrite& write) {
    RefreshValuesIn(table, game, write.Offset, write.Count);
    for (const WrittenSpan& span : write.AlsoWritten) RefreshValuesIn(table, game, span.Offset, span.Count);
}

// A variable's value as the checksum rules sum it: the number its bytes
// hold now, read afresh, since a rule is computed in the middle of a write.
VariableValue TableValues(VariableTable& table, OpenGame& game) {
    return [&table, &game](const std::string& name, int64_t& value) {
        for (int i = 0; i < table.VariableCount; ++i) {
            const VariableRecord& v = table.Records[i];
            if (TrimRight(v.Name.Str()) != name || !IsNumericType(v.Type) || !LiesInsideSaveFile(v, game.SaveFileSize))
                continue;
            const std::string text = ReadValueText(game, v);
            char* end = nullptr;
            value = std::strtoll(text.c_str(), &end, 10);
            return end != text.c_str() && *end == '\0';
        }
        return false;
    };
}

int FirstVariableIn(const VariableTable& table, int64_t offset, int64_t count) {
    const int64_t last = offset + count - 1;
    for (int i = 0; i < table.VariableCount; ++i) {
        const VariableRecord& v = table.Records[i];
        const int64_t start = int32_t(v.Offset);
        if (start <= last && start + TypeSize(v.Type) - 1 >= offset) return i;
    }
    return -1;
}

void RereadValues(VariableTable& table, OpenGame& game) {
    for (int i = 0; i < table.VariableCount; ++i) ReadValueOf(table, game, i);
    RecheckChecksums(game);
}
