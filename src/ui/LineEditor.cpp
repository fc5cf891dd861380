// The line input editor: a field in white on red, edited in overwrite mode
// and ended with Enter or Esc, and the number field built on it.
#include "ui/LineEditor.h"

#include "text/Text.h"
#include "ui/Console.h"
#include "ui/ScreenKit.h"

namespace {
// Codes the console would act on rather than show, and the blank-looking 255.
bool IsUnprintableInField(uint8_t c) {
    return c == 0 || c == 7 || c == 8 || c == 10 || c == 11 || c == 12 || c == 13 || c == 255;
}

// One call of EditLine: the field and where its cursor is (P is 1-based).
// Invariants: Buffer holds exactly Width characters; 1 <= P <= Width.
struct FieldEdit {
    int X, Y, Width;
    std::string Initial; // the offered text, at most 255 characters
    std::string Buffer;
    int P;
    bool Changed;

    void PlaceCursor() const { GotoXY(X + P - 1, Y); }
    void Redraw() const {
        GotoXY(X, Y);
        DrawInputField(Buffer);
        PlaceCursor();
    }
    void Delete() {
        Buffer.erase(static_cast<size_t>(P - 1), 1);
        Buffer.push_back(' ');
        Changed = true;
        Redraw();
    }
    void Backspace() {
        if (P <= 1) return;
        if (P == Width) Buffer[P - 1] = ' ';
        --P;
        Buffer[P - 1] = ' ';
        Changed = true;
        Redraw();
    }
    // Typing over the start of the field replaces the whole old text, so a
    // new value is simply typed over an offered one; a space there only
    // moves on, which lets the user edit inside the old text.
    void Type(char c) {
        Changed = true;
        if (P == 1 && c != ' ') Buffer.assign(static_cast<size_t>(Width), ' ');
        if (!(P == 1 && c == ' ')) Buffer[P - 1] = c;
        if (P < Width) ++P;
        Redraw();
    }
    // The end of the initial text, not of what has been typed since.
    void GoToEnd() {
        const int length = static_cast<int>(Initial.size());
        P = length < Width ? length + 1 : Width;
    }
    void MoveByExtendedKey(uint8_t scan) {
        switch (scan) {
        case ScanHome: P = 1; break;
        case ScanLeft: if (P > 1) --P; break;
        case ScanRight: if (P < Width) ++P; break;
        case ScanEnd: GoToEnd(); break;
        case ScanDel: Delete(); break;
        default: break;
        }
    }
};

// After Esc the field still shows what was typed; an untouched field shows
// the offered text again.
void ShowFinalField(const FieldEdit& field, const std::string& typed) {
    GotoXY(field.X, field.Y);
    if (!typed.empty())
        DrawInputField(FitText(typed, field.Width));
    else
        DrawInputField(field.Initial.substr(0, static_cast<size_t>(field.Width)));
}
} // namespace

void DrawInputField(std::string_view text) {
    SetTextBackground(Red);
    SetTextColor(White);
    for (char ch : text) {
        auto c = static_cast<uint8_t>(ch);
        if (IsUnprintableInField(c)) {
            SetTextColor(White + Blinking);
            WriteChar(219);
            SetTextColor(White);
        } else {
            WriteChar(c);
        }
    }
}

std::optional<std::string> EditLine(int x, int y, int width, std::string_view initial) {
    const uint8_t savedAttr = GetTextAttr();
    SetCursorHidden(false);
    FieldEdit field{x, y, width, std::string(initial.substr(0, 255)), "", 1, false};
    field.Buffer = FitText(field.Initial, width);
    field.Redraw();

    KeyEvent key;
    for (;;) {
        key = ReadKeyEvent();
        if (key.Char == KeyEnter || key.Char == KeyEsc) break;
        if (IsExtended(key))
            field.MoveByExtendedKey(key.Scan);
        else if (key.Char == KeyBackspace)
            field.Backspace();
        else if (key.Char >= 32 && key.Char <= 126)
            field.Type(static_cast<char>(key.Char));
        field.PlaceCursor();
    }

    const std::string typed = TrimRight(field.Buffer);
    ShowFinalField(field, typed);
    SetCursorHidden(true);
    SetTextAttr(savedAttr);
    if (key.Char == KeyEsc) return std::nullopt;
    return field.Changed ? typed : std::string();
}

NumberEntry EditNumber(int x, int y, int width, std::string_view initial) {
    const std::optional<std::string> text = EditLine(x, y, width, initial);
    if (!text) return {NumberEntry::Cancelled, 0};
    if (text->empty()) return {NumberEntry::Empty, 0};
    const ConvertedNumber n = TextToNumber(*text);
    if (!n.Ok()) return {NumberEntry::NotANumber, 0};
    return {NumberEntry::Typed, n.Value};
}
