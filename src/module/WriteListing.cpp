#include "module/WriteListing.h"

#include <string>

#include "fs/FileSystem.h"
#include "module/ModuleErrorBox.h"
#include "module/ValueCodec.h"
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

namespace {
// A listing is never overwritten. A file that is there but cannot be opened
// for writing (read-only) is there all the same.
bool ListingExists(const std::string& name) {
    if (FileExists(name)) return true;
    DosFile file;
    AssignFile(file, name);
    if (TryOpenFileForReading(file, 1) != DosOk) return false;
    CloseFile(file);
    return true;
}
} // namespace

std::string ListingLine(const VariableTable& table, int index) {
    const VariableRecord& record = table.Records[index];
    return RightAligned(index + 1, 4) + "  " + FitText(record.Name.Str(), 20) + "  " +
           RightAligned(int32_t(record.Offset), 9) + "  " + std::string(TypeLabel(record.Type)) + "  " +
           std::string(TypeRangeText(record.Type));
}

bool WriteListing(const OpenGame& game, const VariableTable& table) {
    std::string name = ListingFileName(game);
    if (ListingExists(name)) {
        ModuleErrorBox(ModuleMessage::ListingExists);
        return false;
    }
    DosTextFile listing;
    CreateTextFile(listing, name);
    WriteLine(listing, "Report for " + game.Game.GameName.Str());
    WriteLine(listing, "Created by Tessaly");
    WriteLine(listing, "");
    WriteLine(listing, ListingHeaderLine());
    WriteLine(listing, std::string(75, '='));
    for (int i = 0; i < table.VariableCount; ++i) WriteLine(listing, ListingLine(table, i));
    CloseTextFile(listing);
    return true;
}
