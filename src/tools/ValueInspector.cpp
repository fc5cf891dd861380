// The value inspector in the tools screen's bottom window: where each
// reading stands, how the window is drawn from the bytes the view read, and
// the inspector's keys.
#include "tools/ValueInspector.h"

#include <optional>
#include <string>

#include "text/Text.h"
#include "tools/OfferedType.h"
#include "tools/ShowToolError.h"
#include "tools/ToolDialog.h"
#include "tools/ToolsHelp.h"
#include "ui/ScreenKit.h"

namespace {
// Where each reading's value stands, in the order of the readings: a table
// of the whole numbers by width (rows) and by byte order and sign (columns),
// the bits and nibbles of the byte beside its row, the decimal and float
// readings on the right, and the text on the bottom edge. A value wider
// than its place is cut, its last cell showing the continuation mark.
struct ReadingPlace {
    int X, Y, Width;
};
constexpr int LeSigned = 5, LeUnsigned = 17, BeSigned = 28, BeUnsigned = 40, RightValues = 58;
constexpr ReadingPlace Places[ReadingCount] = {
    {LeSigned, 20, 11}, {LeUnsigned, 20, 10}, {BeSigned, 20, 8}, {40, 20, 2}, {46, 20, 2}, {RightValues, 20, 21},
    {LeSigned, 21, 11}, {LeUnsigned, 21, 10}, {BeSigned, 21, 11}, {BeUnsigned, 21, 10},
    {RightValues, 21, 2}, {61, 21, 4}, {66, 21, 8},
    {LeSigned, 22, 11}, {LeUnsigned, 22, 10}, {BeSigned, 22, 11}, {BeUnsigned, 22, 10}, {RightValues, 22, 21},
    {LeSigned, 23, 11}, {LeUnsigned, 23, 10}, {BeSigned, 23, 11}, {BeUnsigned, 23, 10}, {RightValues, 23, 21},
    {LeSigned, 24, 11}, {LeUnsigned, 24, 10}, {BeSigned, 24, 11}, {BeUnsigned, 24, 10}, {RightValues, 24, 21},
    {10, 25, 20},
};

// The labels around the values, light grey on the frame's top edge and cyan
// inside.
void DrawInspectorLabels() {
    SetTextColor(LightGrey);
    WriteAt(LeSigned - 1, 19, " LE signed ");
    WriteAt(LeUnsigned - 1, 19, " unsigned ");
    WriteAt(BeSigned - 1, 19, " BE signed ");
    WriteAt(BeUnsigned - 1, 19, " unsigned ");
    DrawTitle(56, 19, "Value Inspector");
    const char* widths[] = {" 8", "16", "24", "32", "64"};
    for (int row = 0; row < 5; ++row) WriteAt(2, 20 + row, Cyan, widths[row]);
    WriteAt(37, 20, "hi");
    WriteAt(43, 20, "lo");
    WriteAt(51, 20, "real48");
    WriteAt(51, 21, "bcd");
    WriteAt(51, 22, "f32");
    WriteAt(51, 23, "f32 BE");
    WriteAt(51, 24, "f64");
    SetTextColor(LightGrey);
    WriteAt(3, 25, "\xB5 ");
    WriteAt(5, 25, Cyan, "text ");
    WriteAt(30, 25, LightGrey, " \xC6");
}

// The text cut to the width, padded with blanks; a cut shows as the mark.
std::string FitPlace(const std::string& text, int width) {
    if (static_cast<int>(text.size()) <= width) return text + std::string(size_t(width - int(text.size())), ' ');
    return text.substr(0, size_t(width - 1)) + "\xAF";
}

HeldBytes PrimaryBytes(const ToolsView& view) { return {view.CursorBytes, view.CursorBytesHeld}; }
HeldBytes SecondBytes(const ToolsView& view) { return {view.SecondCursorBytes, view.SecondCursorBytesHeld}; }

// Picked: white on blue, as the view marks its bytes. While split a reading
// that reads otherwise in the second file is yellow.
void DrawReading(const ToolsSession& session, int index) {
    const Reading& reading = ReadingAt(index);
    const ToolsView& view = session.View;
    const std::string text = ReadingText(reading, PrimaryBytes(view));
    const bool differs = session.Game.SplitScreen && text != ReadingText(reading, SecondBytes(view));
    const bool picked = index == session.Inspector.Picked;
    SetTextBackground(picked ? Blue : Black);
    SetTextColor(picked ? White : differs ? Yellow : LightGrey);
    const ReadingPlace& place = Places[index];
    WriteAt(place.X, place.Y, FitPlace(DisplayForm(text), place.Width));
    SetTextBackground(Black);
}

// The right part of the bottom edge: the keys, or while split the picked
// reading of both files and how far the second lies from the first.
void DrawBottomEdgeRight(const ToolsSession& session) {
    constexpr int Room = 41;
    const int picked = session.Inspector.Picked;
    std::string text = "Tab pick  Enter change  M make  I help";
    if (session.Game.SplitScreen && picked >= 0) {
        const Reading& reading = ReadingAt(picked);
        const ToolsView& view = session.View;
        text = std::string(reading.Name) + ": " + ReadingText(reading, PrimaryBytes(view)) + " / " +
               ReadingText(reading, SecondBytes(view));
        if (const std::optional<std::string> d = ReadingDifference(reading, PrimaryBytes(view), SecondBytes(view)))
            text += "  " + *d;
    }
    const std::string shown = DisplayForm(FitText(text, Room));
    SetTextColor(LightGrey);
    DrawTitle(78 - static_cast<int>(TrimRight(shown).size()) - 4, 25, TrimRight(shown));
}

bool HasPick(const ToolsSession& session) { return session.Inspector.Open && session.Inspector.Picked >= 0; }
} // namespace

void DrawValueInspector(const ToolsSession& session) {
    SetTextBackground(Black);
    SetTextColor(LightGrey);
    DrawFrame(1, 19, 79, 25);
    DrawInspectorLabels();
    for (int i = 0; i < ReadingCount; ++i) DrawReading(session, i);
    DrawBottomEdgeRight(session);
    SetTextColor(LightGrey);
}

void DrawBottomWindow(const ToolsSession& session) {
    if (session.Inspector.Open)
        DrawValueInspector(session);
    else
        DrawToolsHelp(session.Game);
}

ToolOutcome ToggleInspector(ToolsSession& session) {
    session.Inspector.Open = !session.Inspector.Open;
    return {};
}

void CloseInspector(ToolsSession& session) { session.Inspector.Open = false; }

ToolOutcome PickNextReading(ToolsSession& session) {
    InspectorState& inspector = session.Inspector;
    if (inspector.Open) inspector.Picked = (inspector.Picked + 1) % ReadingCount;
    return {};
}

ToolOutcome PickPreviousReading(ToolsSession& session) {
    InspectorState& inspector = session.Inspector;
    if (inspector.Open) inspector.Picked = (inspector.Picked <= 0 ? ReadingCount : inspector.Picked) - 1;
    return {};
}

// The field offers the whole value, which the window may have had to cut;
// typing over its start replaces it. A value that does not convert, lies
// outside the reading's range or would run past the end of the file is
// refused and nothing is written.
ToolOutcome ChangePickedReading(ToolsSession& session) {
    if (!HasPick(session)) return {};
    if (SaveIsReadOnlyNow(session.Game)) return TellRefusedWrite(session, {.Status = WriteStatus::ReadOnly});
    const Reading& reading = ReadingAt(session.Inspector.Picked);
    const ToolsView& view = session.View;
    const HeldBytes at = PrimaryBytes(view);
    if (ReadingSpan(reading, at) == 0) return RefuseToolInput(ToolError::PastEndOfFile, session);
    DrawToolDialog(33, "Change A Value");
    WriteAt(3, 21, "Enter the new value of " + std::string(reading.Name) + " at offset " +
                       std::to_string(view.CursorOffset) + ".");
    const std::optional<std::string> typed =
        EditLine(3, 23, EntryWidthOf(reading, at), DisplayForm(ReadingText(reading, at)));
    if (!typed) return Outcome::Cancelled;
    if (typed->empty()) return {};
    const std::optional<std::string> bytes = ReadingBytes(reading, *typed, at);
    if (!bytes) return RefuseToolInput(ToolError::InvalidValue, session);
    const int32_t offset = view.CursorOffset;
    const SaveWrite write = WriteSaveBytes(session.Game, offset, bytes->data(), std::ssize(*bytes));
    if (write.Status == WriteStatus::Written) RefreshWrittenValues(session.Table, session.Game, write);
    return TellRefusedWrite(session, write);
}

ToolOutcome MakeInspectedVariable(ToolsSession& session) {
    if (HasPick(session)) {
        const ToolsView& view = session.View;
        OfferTypeAt(session.Game, view.CursorOffset, OfferedTypeOf(ReadingAt(session.Inspector.Picked), PrimaryBytes(view)));
    }
    return MakeVariable(session);
}
