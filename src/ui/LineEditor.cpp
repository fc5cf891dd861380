#include "ui/LineEditor.h"

#include "app/Program.h"
#include "ui/Console.h"
#include "ui/ScreenKit.h"

uint8_t SavedTextAttr;
std::string InputText;
int32_t InputNumber;

void ResetLineEditorState() {
    SavedTextAttr = 0;
    InputText.clear();
    InputNumber = 0;
}

namespace {
// Codes the console would act on rather than show, and the blank-looking 255.
bool IsUnprintableInField(uint8_t c) {
    return c == 0 || c == 7 || c == 8 || c == 10 || c == 11 || c == 12 || c == 13 || c == 255;
}

// One call of EditLine: the field and where its cursor is (P is 1-based).
struct FieldEdit {
    int X, Y, Width;
    std::string Buffer; // always exactly Width characters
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
};

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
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

std::string EditLine(int x, int y, int width, std::string_view initial) {
    std::string initialText(initial.substr(0, 255));
    SavedTextAttr = GetTextAttr();
    SetCursorHidden(false);

    FieldEdit field{x, y, width, initialText.substr(0, static_cast<size_t>(width)), 1, false};
    field.Buffer.resize(static_cast<size_t>(width), ' ');
    field.Redraw();

    for (bool done = false; !done;) {
        ReadKeyEvent();
        if (KeyEvent.Char == 0) {
            switch (KeyEvent.Scan) {
            case ScanHome: field.P = 1; break;
            case ScanLeft: if (field.P > 1) --field.P; break;
            case ScanRight: if (field.P < width) ++field.P; break;
            // The end of the initial text, not of what has been typed since.
            case ScanEnd:
                field.P = static_cast<int>(initialText.size()) < width
                              ? static_cast<int>(initialText.size()) + 1
                              : width;
                break;
            case ScanDel: field.Delete(); break;
            default: break;
            }
        } else if (KeyEvent.Char == KeyBackspace) {
            field.Backspace();
        } else if (KeyEvent.Char == KeyEnter) {
            done = true;
        } else if (KeyEvent.Char == KeyEsc) {
            done = true;
            field.Changed = false;
        } else if (KeyEvent.Char >= 32 && KeyEvent.Char <= 126) {
            field.Type(static_cast<char>(KeyEvent.Char));
        }
        field.PlaceCursor();
    }

    std::string typed = TrimRight(field.Buffer);
    std::string result = field.Changed ? typed : std::string();
    // After Esc the field still shows what was typed.
    GotoXY(x, y);
    if (!typed.empty()) {
        typed.resize(static_cast<size_t>(width), ' ');
        DrawInputField(typed);
    } else {
        DrawInputField(initialText.substr(0, static_cast<size_t>(width)));
    }
    SetCursorHidden(true);
    SetTextAttr(SavedTextAttr);
    return result;
}
