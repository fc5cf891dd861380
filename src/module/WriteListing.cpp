#include <string>

#include "games/GameList.h"
#include "module/ModuleScreen.h"
#include "module/ValueCodec.h"
#include "module/VariableDialogs.h"
#include "module/VariableTable.h"
#include "picker/Country.h"
#include "text/Text.h"

// The module's name up to its first dot, then ".LST". A name without a dot
// keeps all of it: a listing named only ".LST" could not be created.
std::string ListingFileName() {
    std::string module = ModuleFileName();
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

std::string ListingLine(int index) {
    const VariableRecord& record = Module.Records[index];
    return RightAligned(index + 1, 4) + "  " + FitText(record.Name.Str(), 20) + "  " +
           RightAligned(int32_t(record.Offset), 9) + "  " + std::string(TypeLabel(record.Type)) + "  " +
           std::string(TypeRangeText(record.Type));
}

void WriteListing() {
    std::string name = ListingFileName();
    if (ListingExists(name)) {
        ModuleErrorBox(1);
        ModuleScreenHelp();
        return;
    }
    DosTextFile listing;
    CreateTextFile(listing, name);
    WriteLine(listing, "Report for " + Games.GameList[Games.CurrentGame].GameName.Str());
    WriteLine(listing, "Created by Tessaly");
    WriteLine(listing, "");
    WriteLine(listing, ListingHeaderLine());
    WriteLine(listing, std::string(75, '='));
    for (int i = 0; i < Module.VariableCount; ++i) WriteLine(listing, ListingLine(i));
    CloseTextFile(listing);
}
