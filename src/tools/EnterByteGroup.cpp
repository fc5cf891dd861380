// The group of bytes that Find looks for, typed one number from 0 to 255 at
// a time.
#include "tools/FindValue.h"
#include "ui/LineEditor.h"

namespace {
constexpr int MaxGroupBytes = 10;

void WriteGroupPrompt() {
    SetTextBackground(Black);
    WriteAt(3, 21, LightGrey, "Enter a group of BYTES to search for.  Each BYTE is number from 0-255.");
    WriteAt(3, 22, LightGrey, "Hit ");
    WriteAt(7, 22, Cyan, "<ENTER>");
    WriteAt(14, 22, LightGrey, " on a blank entry when finished, or ");
    WriteAt(50, 22, Cyan, "<ESC>");
    WriteAt(55, 22, LightGrey, " to abort this FIND.");
}

// An error stays on row 24 while the same field is asked again.
void ShowGroupError(std::string_view text) {
    SetTextBackground(Black);
    WriteAt(3, 24, White + Blinking, text);
    SetTextColor(LightGrey);
}

} // namespace

// The group becomes the pattern only once it is complete, so an abandoned
// entry leaves the last search as it was for R)epeat.
Outcome EnterByteGroup(SearchStateRecord& search) {
    WriteGroupPrompt();
    uint8_t bytes[MaxGroupBytes];
    for (int k = 1; k <= MaxGroupBytes;) {
        const NumberEntry entry = EditNumber((k - 1) * 4 + 3, 23, 3, "   ");
        if (entry.How == NumberEntry::Cancelled) return Outcome::Cancelled;
        if (entry.How == NumberEntry::Empty) {
            if (k == 1) return Outcome::Cancelled; // nothing entered: the Find is abandoned
            UseAsSearchPattern(search, bytes, k - 1);
            return Outcome::Done;
        }
        const int32_t value = entry.Value;
        if (entry.How == NumberEntry::NotANumber) {
            ShowGroupError("ERROR : Value does not convert to NUMERIC!  Try again!");
        } else if (value < 0 || value > 255) {
            ShowGroupError("ERROR : Bytes must be in the range 0-255!  Try again!");
        } else {
            bytes[k - 1] = static_cast<uint8_t>(value);
            SetTextBackground(Black);
            ClearRect(3, 24, 77, 24);
            ++k;
        }
    }
    UseAsSearchPattern(search, bytes, MaxGroupBytes);
    return Outcome::Done;
}
