// The listing report: the .LST file named after the module, with its header
// and one fixed-column line per variable, never overwritten.
#include "module/WriteListing.h"

#include <string>

#include "fs/FileSystem.h"
#include "game/ValueCodec.h"
#include "text/Text.h"

// The module's name up to its first dot, then ".LST". A name without a dot
// keeps all of it: a listing named only ".LST" could not be created.
std::string ListingFileName(const OpenGame& game) {
    std::string module = ModuleFileName(game);
    return (module.substr(0, module.find('.')) + ".LST").substr(0, 12);
}

std::string ListingHeaderLine() {
    return std::string("Num.") + "  " + "Variable name       " + "  " + "   OFFSET" + "  " + "VAR.TYPE  " + "  " +
           "     RANGE";
}


std::string ListingLine(const VariableTable& table, int index) {
    const VariableRecord& record = table.Records[index];
    return RightAligned(index + 1, 4) + "  " + FitText(record.Name.Str(), 20) + "  " +
           RightAligned(int32_t(record.Offset), 9) + "  " + std::string(TypeLabel(record.Type)) + "  " +
           std::string(TypeRangeText(record.Type));
}

std::string ListingText(const OpenGame& game, const VariableTable& table) {
    std::string text;
    auto line = [&text](std::string_view l) { text.append(l).append("\r\n"); };
    line("Report for " + game.Game.GameName.Str());
    line("Created by Tessaly");
    line("");
    line(ListingHeaderLine());
    line(std::string(75, '='));
    for (int i = 0; i < table.VariableCount; ++i) line(ListingLine(table, i));
    return text;
}

// A listing is never overwritten, and it appears whole or not at all: a
// failure half-way (a full disk) leaves no file to stand in the way of the
// next try.
ListingWrite WriteListing(const OpenGame& game, const VariableTable& table) {
    const std::string text = ListingText(game, table);
    const int error = TrySaveNewFile(InHomeDirectory(ListingFileName(game)), text.data(), text.size());
    if (error == ErrFileExists) return {ListingStatus::AlreadyExists, error};
    if (error) return {ListingStatus::NotWritten, error};
    return {};
}
