// Terminal keys as PC keys: curses key codes, escape sequences with their
// modifiers, Alt and meta bytes, each turned into a character or a scan code.
#include "backend/TerminalKeys.h"

#include <curses.h>

#include "text/Cp437.h"
#include "ui/Keys.h"

namespace {
constexpr KeyEvent Extended(uint8_t scan) { return {0, scan}; }

struct CodeKey {
    int Code;
    KeyEvent Key;
};
constexpr CodeKey FunctionKeys[] = {
    {KEY_UP, Extended(ScanUp)},         {KEY_DOWN, Extended(ScanDown)},
    {KEY_LEFT, Extended(ScanLeft)},     {KEY_RIGHT, Extended(ScanRight)},
    {KEY_HOME, Extended(ScanHome)},     {KEY_END, Extended(ScanEnd)},
    {KEY_PPAGE, Extended(ScanPgUp)},    {KEY_NPAGE, Extended(ScanPgDn)},
    {KEY_IC, Extended(ScanIns)},        {KEY_DC, Extended(ScanDel)},
    {KEY_BACKSPACE, {KeyBackspace, 0}}, {KEY_ENTER, {KeyEnter, 0}},
    // the keypad's corners, and what some terminals send for Home and End
    {KEY_A1, Extended(ScanHome)},       {KEY_A3, Extended(ScanPgUp)},
    {KEY_C1, Extended(ScanEnd)},        {KEY_C3, Extended(ScanPgDn)},
    {KEY_FIND, Extended(ScanHome)},     {KEY_SELECT, Extended(ScanEnd)},
    // Shift changes none of these keys on a PC
    {KEY_SR, Extended(ScanUp)},         {KEY_SF, Extended(ScanDown)},
    {KEY_SLEFT, Extended(ScanLeft)},    {KEY_SRIGHT, Extended(ScanRight)},
    {KEY_SHOME, Extended(ScanHome)},    {KEY_SEND, Extended(ScanEnd)},
    {KEY_SPREVIOUS, Extended(ScanPgUp)}, {KEY_SNEXT, Extended(ScanPgDn)},
    {KEY_SIC, Extended(ScanIns)},       {KEY_SDC, Extended(ScanDel)},
    {KEY_BTAB, Extended(0x0F)},
    {KEY_F(11), Extended(0x85)},        {KEY_F(12), Extended(0x86)},
};

struct ScanPair {
    uint8_t From;
    uint8_t To;
};
constexpr ScanPair CtrlScans[] = {
    {ScanLeft, ScanCtrlLeft}, {ScanRight, ScanCtrlRight}, {ScanPgUp, ScanCtrlPgUp},
    {ScanPgDn, ScanCtrlPgDn}, {ScanHome, 0x77},           {ScanEnd, 0x75},
    {ScanUp, 0x8D},           {ScanDown, 0x91},           {ScanIns, 0x92},
    {ScanDel, 0x93},
};
constexpr ScanPair AltScans[] = {
    {ScanPgUp, ScanCtrlPgUp}, {ScanPgDn, ScanCtrlPgDn}, {ScanHome, 0x97}, {ScanUp, 0x98},
    {ScanLeft, 0x9B},         {ScanRight, 0x9D},        {ScanEnd, 0x9F},  {ScanDown, 0xA0},
    {ScanIns, 0xA2},          {ScanDel, 0xA3},
};

// Scan codes of Alt with the letters a..z, and with the digits 1..9 and 0.
constexpr uint8_t AltLetterScans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                        0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                        0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

KeyEvent MapScan(KeyEvent key, const ScanPair* begin, const ScanPair* end) {
    if (key.Char != 0) return NoKey;
    for (const ScanPair* p = begin; p != end; ++p)
        if (p->From == key.Scan) return Extended(p->To);
    return NoKey;
}

// The final byte of an unmodified ESC [ or ESC O cursor key.
KeyEvent CursorFinalKey(char final) {
    switch (final) {
    case 'A': return Extended(ScanUp);
    case 'B': return Extended(ScanDown);
    case 'C': return Extended(ScanRight);
    case 'D': return Extended(ScanLeft);
    case 'H': return Extended(ScanHome);
    case 'F': return Extended(ScanEnd);
    default: return NoKey;
    }
}

// The unmodified key of CSI 1;m<final> or CSI <number>;m~.
KeyEvent BaseOfSequence(int number, char final) {
    if (final != '~') return CursorFinalKey(final);
    constexpr uint8_t Numbered[] = {ScanHome, ScanIns, ScanDel, ScanEnd, ScanPgUp, ScanPgDn};
    if (number < 1 || number > 6) return NoKey;
    return Extended(Numbered[number - 1]);
}

// Reads a decimal number of at most three digits; -1 when there is none.
int ReadNumber(std::string_view& s) {
    int n = 0, digits = 0;
    while (!s.empty() && s.front() >= '0' && s.front() <= '9' && digits < 3) {
        n = n * 10 + (s.front() - '0');
        s.remove_prefix(1);
        ++digits;
    }
    return digits ? n : -1;
}
} // namespace

KeyEvent CharacterKey(char32_t ch) {
    if (ch == 127) return {KeyBackspace, 0};
    if (ch == 0) return NoKey; // Ctrl-Space: a character 0 would read as an extended key
    if (ch < 127) return {static_cast<uint8_t>(ch), 0};
    uint8_t code = UnicodeToCp437(ch);
    if (code != 0) return code >= 128 ? KeyEvent{code, 0} : NoKey;
    if (ch >= 0xA0 && ch <= 0xFF) return MetaByteKey(static_cast<uint8_t>(ch));
    return NoKey;
}

// A stray byte never undoes a change: Alt-Backspace comes only as an Esc
// followed by Backspace.
KeyEvent MetaByteKey(uint8_t byte) {
    const KeyEvent key = CharacterKey(static_cast<char32_t>(byte & 0x7F));
    return key.Char == KeyBackspace ? NoKey : AltKey(key);
}

KeyEvent FunctionKey(int code) {
    for (CodeKey k : FunctionKeys)
        if (k.Code == code) return k.Key;
    if (code >= KEY_F(1) && code <= KEY_F(10))
        return Extended(static_cast<uint8_t>(0x3B + code - KEY_F(1)));
    return NoKey;
}

KeyEvent AltKey(KeyEvent key) {
    uint8_t c = key.Char;
    if (c >= 'a' && c <= 'z') return Extended(AltLetterScans[c - 'a']);
    if (c >= 'A' && c <= 'Z') return Extended(AltLetterScans[c - 'A']);
    if (c >= '1' && c <= '9') return Extended(static_cast<uint8_t>(0x78 + c - '1'));
    if (c == '0') return Extended(0x81);
    if (c == KeyBackspace) return Extended(ScanAltBackspace);
    return MapScan(key, std::begin(AltScans), std::end(AltScans));
}

KeyEvent CtrlKey(KeyEvent key) { return MapScan(key, std::begin(CtrlScans), std::end(CtrlScans)); }

KeyEvent ModifiedKey(std::string_view s) {
    if (s.substr(0, 2) != "\x1B[") return NoKey;
    s.remove_prefix(2);
    int number = ReadNumber(s);
    if (s.empty() || s.front() != ';') return NoKey;
    s.remove_prefix(1);
    int modifier = ReadNumber(s);
    if (s.size() != 1 || modifier < 1 || modifier > 16) return NoKey;
    char final = s.front();
    if (final != '~' && number != 1) return NoKey;
    KeyEvent base = BaseOfSequence(number, final);
    int bits = modifier - 1; // 1 Shift, 2 Alt, 4 Ctrl, 8 Meta
    if (!IsKey(base)) return NoKey;
    if (bits & 4) return CtrlKey(base);
    if (bits & (2 | 8)) return AltKey(base);
    return base;
}

std::vector<std::string> ModifiedKeySequences() {
    std::vector<std::string> sequences;
    for (int modifier = 2; modifier <= 8; ++modifier) {
        std::string m = std::to_string(modifier);
        for (char final : std::string_view("ABCDHF")) sequences.push_back("\x1B[1;" + m + final);
        for (char number = '1'; number <= '6'; ++number)
            sequences.push_back(std::string("\x1B[") + number + ';' + m + '~');
    }
    return sequences;
}

namespace {
// ESC [ n ~: the editing keys of PC and VT220 terminals (7 and 8 are rxvt's
// Home and End) and the function keys; 0 where no key has the number.
uint8_t TildeKeyScan(int number) {
    constexpr uint8_t Scans[25] = {0,    ScanHome, ScanIns, ScanDel, ScanEnd, ScanPgUp, ScanPgDn,
                                   ScanHome, ScanEnd, 0,    0,       0x3B,    0x3C,     0x3D,
                                   0x3E, 0x3F,     0,       0x40,    0x41,    0x42,     0x43,
                                   0x44, 0,        0x85,    0x86};
    return number >= 0 && number < 25 ? Scans[number] : 0;
}

// ESC O x beyond the cursor keys: F1..F4, and the numeric keypad in
// application mode, which must type what its keys show.
KeyEvent SingleShiftKey(char final) {
    if (final >= 'P' && final <= 'S') return Extended(static_cast<uint8_t>(0x3B + final - 'P'));
    if (final >= 'p' && final <= 'y') return {static_cast<uint8_t>('0' + final - 'p'), 0};
    switch (final) {
    case 'M': return {KeyEnter, 0};
    case 'j': return {'*', 0};
    case 'k': return {'+', 0};
    case 'l': return {',', 0};
    case 'm': return {'-', 0};
    case 'n': return {'.', 0};
    case 'o': return {'/', 0};
    case 'X': return {'=', 0};
    default: return CursorFinalKey(final);
    }
}

KeyEvent ControlSequenceKey(std::string_view body) {
    if (body.find(';') != std::string_view::npos) return ModifiedKey("\x1B[" + std::string(body));
    if (body.size() == 1) return body[0] == 'Z' ? Extended(0x0F) : CursorFinalKey(body[0]);
    if (body.size() == 2 && body[0] == '[' && body[1] >= 'A' && body[1] <= 'E')
        return Extended(static_cast<uint8_t>(0x3B + body[1] - 'A')); // the Linux console's F1..F5
    if (body.back() != '~') return NoKey;
    body.remove_suffix(1);
    int number = ReadNumber(body);
    return body.empty() && TildeKeyScan(number) ? Extended(TildeKeyScan(number)) : NoKey;
}

// ESC O x, and ESC O m x with a modifier digit m as some terminals send
// their modified cursor keys.
KeyEvent SingleShiftSequenceKey(std::string_view body) {
    if (body.size() == 1) return SingleShiftKey(body[0]);
    if (body.size() == 2 && body[0] >= '2' && body[0] <= '8')
        return ModifiedKey(std::string("\x1B[1;") + body[0] + body[1]);
    return NoKey;
}
} // namespace

KeyEvent SequenceKey(std::string_view sequence) {
    if (sequence.size() < 3 || sequence[0] != '\x1B') return NoKey;
    if (sequence[1] == '[') return ControlSequenceKey(sequence.substr(2));
    if (sequence[1] == 'O') return SingleShiftSequenceKey(sequence.substr(2));
    return NoKey;
}

// --- The decoder ---

namespace {
using Stage = DecoderStage;

constexpr bool IsParameterByte(int b) { return b >= 0x30 && b <= 0x3F; }
constexpr bool IsIntermediateByte(int b) { return b >= 0x20 && b <= 0x2F; }
constexpr bool IsFinalByte(int b) { return b >= 0x40 && b <= 0x7E; }
constexpr bool IsContinuationByte(int b) { return b >= 0x80 && b <= 0xBF; }
constexpr int C1ControlSequence = 0x9B;
constexpr int C1SingleShift = 0x8F;
// Strings a terminal sends as answers (window titles, colours, capabilities),
// ended by BEL or ST (ESC \\), or cut off by CAN or SUB.
constexpr bool IsStringIntroducer(int b) { return b == ']' || b == 'P' || b == '_' || b == '^'; }
constexpr bool IsC1StringIntroducer(char32_t c) { return c == 0x90 || c == 0x9D || c == 0x9E || c == 0x9F; }
constexpr int Bell = 0x07, Cancel = 0x18, Substitute = 0x1A;

DecodeStep Emit(KeyEvent key) { return {key, false}; }
DecodeStep EmitAndAgain(KeyEvent key) { return {key, true}; }
DecodeStep Nothing() { return {NoKey, false}; }

KeyEvent WithAlt(bool alt, KeyEvent key) { return alt ? AltKey(key) : key; }

KeyEvent KeyOfCode(const KeyDecoding& decoding, int code) {
    for (const BoundSequence& bound : decoding.Bound)
        if (bound.Code == code) return bound.Key;
    return FunctionKey(code);
}

DecodeStep StartSequence(KeyDecoder& d, Stage stage, bool alt) {
    d.Stage = stage;
    d.Alt = alt;
    d.SequenceLength = 0;
    d.Overlong = false;
    return Nothing();
}

void AppendToSequence(KeyDecoder& d, int b) {
    if (d.SequenceLength < static_cast<int>(sizeof d.Sequence))
        d.Sequence[d.SequenceLength++] = static_cast<char>(b);
    else
        d.Overlong = true;
}

std::string_view SequenceSoFar(const KeyDecoder& d) { return {d.Sequence, static_cast<size_t>(d.SequenceLength)}; }

// Lead: the byte after the Esc, or 0 for a C1 introducer.
DecodeStep StartString(KeyDecoder& d, int lead) {
    d.Stage = Stage::ControlString;
    d.Lead = static_cast<uint8_t>(lead);
    d.SequenceLength = 0;
    return Nothing();
}

// A whole character: C1 CSI and SS3 start a sequence like their ESC forms,
// the C1 string introducers a string.
DecodeStep TakeCharacter(KeyDecoder& d, bool alt, char32_t ch) {
    if (ch == C1ControlSequence) return StartSequence(d, Stage::ControlSequence, alt);
    if (ch == C1SingleShift) return StartSequence(d, Stage::SingleShift, alt);
    if (IsC1StringIntroducer(ch)) return StartString(d, 0);
    d.Stage = Stage::Ground;
    return Emit(WithAlt(alt, CharacterKey(ch)));
}

// A byte that cannot be read as a character: on its own, a meta key.
DecodeStep TakeStrayByte(KeyDecoder& d, bool alt, uint8_t byte) {
    d.Stage = Stage::Ground;
    return Emit(alt ? NoKey : MetaByteKey(byte));
}

DecodeStep StartUtf8(KeyDecoder& d, bool alt, uint8_t lead) {
    int missing = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2 : lead >= 0xF0 && lead <= 0xF4 ? 3 : 0;
    if (missing == 0) return TakeStrayByte(d, alt, lead);
    d.Stage = Stage::Utf8Character;
    d.Alt = alt;
    d.Lead = lead;
    d.Missing = missing;
    d.Code = lead & (0x3F >> missing);
    return Nothing();
}

// Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
bool IsValidUtf8Result(uint8_t lead, char32_t code) {
    char32_t least = lead >= 0xF0 ? 0x10000 : lead >= 0xE0 ? 0x800 : 0x80;
    return code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

DecodeStep ContinueUtf8(KeyDecoder& d, int input) {
    if (!IsContinuationByte(input)) {
        DecodeStep step = TakeStrayByte(d, d.Alt, d.Lead);
        step.Again = true;
        return step;
    }
    d.Code = (d.Code << 6) | static_cast<char32_t>(input & 0x3F);
    if (--d.Missing > 0) return Nothing();
    if (!IsValidUtf8Result(d.Lead, d.Code)) return TakeStrayByte(d, d.Alt, d.Lead);
    return TakeCharacter(d, d.Alt, d.Code);
}

// A key code, a byte of ASCII, or the first byte of a character; alt when it
// came right after an Esc.
DecodeStep Begin(KeyDecoder& d, const KeyDecoding& decoding, int input, bool alt) {
    d.Stage = Stage::Ground;
    if (input > 0xFF) {
        if (input != KEY_MOUSE) return Emit(WithAlt(alt, KeyOfCode(decoding, input)));
        d.Stage = Stage::MouseReport;
        d.MouseBytes = 0;
        return Nothing();
    }
    if (input == C1ControlSequence || input == C1SingleShift) return TakeCharacter(d, alt, static_cast<char32_t>(input));
    if (input < 0x80) return Emit(WithAlt(alt, CharacterKey(static_cast<char32_t>(input))));
    const uint8_t byte = static_cast<uint8_t>(input);
    if (decoding.Utf8) return StartUtf8(d, alt, byte);
    char32_t ch = decoding.HighBytes[byte - 0x80];
    return ch ? TakeCharacter(d, alt, ch) : TakeStrayByte(d, alt, byte);
}

DecodeStep AfterEsc(KeyDecoder& d, const KeyDecoding& decoding, int input) {
    switch (input) {
    case KeyEsc: d.Stage = Stage::AfterTwoEsc; return Nothing();
    case '[': return StartSequence(d, Stage::ControlSequence, false);
    case 'O': return StartSequence(d, Stage::SingleShift, false);
    default: return IsStringIntroducer(input) ? StartString(d, input) : Begin(d, decoding, input, true);
    }
}

// Esc Esc: the first is a key of its own; the second may still be the Alt
// prefix of what follows (tmux sends Alt-PgUp as Esc and the PgUp sequence).
DecodeStep AfterTwoEsc(KeyDecoder& d, int input) {
    switch (input) {
    case '[': return StartSequence(d, Stage::ControlSequence, true);
    case 'O': return StartSequence(d, Stage::SingleShift, true);
    case KeyEsc: return Emit({KeyEsc, 0});
    default: d.Stage = Stage::AfterEsc; return EmitAndAgain({KeyEsc, 0});
    }
}

DecodeStep ContinueControlSequence(KeyDecoder& d, int input) {
    if (IsParameterByte(input) || IsIntermediateByte(input)) {
        AppendToSequence(d, input);
        return Nothing();
    }
    if (!IsFinalByte(input)) { // cut short: what came so far is dropped
        d.Stage = Stage::Ground;
        return EmitAndAgain(NoKey);
    }
    if (input == '[' && d.SequenceLength == 0) {
        d.Stage = Stage::LinuxFunction;
        return Nothing();
    }
    d.Stage = Stage::Ground;
    AppendToSequence(d, input);
    if (d.Overlong) return Nothing();
    return Emit(WithAlt(d.Alt, SequenceKey("\x1B[" + std::string(SequenceSoFar(d)))));
}

// Alt-O, the O of a single shift that never came.
KeyEvent AltO(const KeyDecoder& d) { return d.Alt || d.SequenceLength > 0 ? NoKey : AltKey({'O', 0}); }

DecodeStep ContinueSingleShift(KeyDecoder& d, int input) {
    if (IsParameterByte(input)) {
        AppendToSequence(d, input);
        return Nothing();
    }
    d.Stage = Stage::Ground;
    if (!IsFinalByte(input)) return EmitAndAgain(AltO(d));
    AppendToSequence(d, input);
    if (d.Overlong) return Nothing();
    return Emit(WithAlt(d.Alt, SequenceKey("\x1BO" + std::string(SequenceSoFar(d)))));
}

DecodeStep ContinueLinuxFunction(KeyDecoder& d, int input) {
    d.Stage = Stage::Ground;
    if (!IsFinalByte(input)) return EmitAndAgain(NoKey);
    const char sequence[] = {'\x1B', '[', '[', static_cast<char>(input), 0};
    return Emit(WithAlt(d.Alt, SequenceKey(sequence)));
}

// Curses knows the start of a mouse report from the terminal description
// but, with the mouse not in use, leaves the rest: the parameters and final
// byte of the SGR form, or the three bytes of the X10 form.
DecodeStep ContinueMouseReport(KeyDecoder& d, int input) {
    if (d.MouseBytes == 0) d.MouseParameters = input >= '0' && input <= '9';
    if (d.MouseParameters) {
        if (IsParameterByte(input)) {
            ++d.MouseBytes;
            return Nothing();
        }
        d.Stage = Stage::Ground;
        return IsFinalByte(input) ? Nothing() : EmitAndAgain(NoKey);
    }
    if (input > 0xFF || input < 0x20) {
        d.Stage = Stage::Ground;
        return EmitAndAgain(NoKey);
    }
    if (++d.MouseBytes == 3) d.Stage = Stage::Ground;
    return Nothing();
}
// Everything up to the terminator is dropped: its bytes are no keys.
DecodeStep ContinueControlString(KeyDecoder& d, int input) {
    if (input == Bell || input == Cancel || input == Substitute) {
        d.Stage = Stage::Ground;
        return Nothing();
    }
    d.SequenceLength = 1;
    if (input == KeyEsc) d.Stage = Stage::ControlStringEsc;
    return Nothing();
}

// ESC \\ ends the string; an Esc before anything else ends it too, and
// starts what follows.
DecodeStep ContinueControlStringEsc(KeyDecoder& d, int input) {
    if (input == '\\') {
        d.Stage = Stage::Ground;
        return Nothing();
    }
    d.Stage = Stage::AfterEsc;
    return EmitAndAgain(NoKey);
}

// The introducer with nothing behind it in time was Alt with its key
// (Alt-P, say), as an Esc and O alone is Alt-O.
KeyEvent AltOfIntroducer(const KeyDecoder& d) {
    return d.Lead != 0 && d.SequenceLength == 0 ? AltKey({d.Lead, 0}) : NoKey;
}
} // namespace

DecodeStep FeedDecoder(KeyDecoder& d, const KeyDecoding& decoding, int input) {
    switch (d.Stage) {
    case Stage::Ground: return input == KeyEsc ? (d.Stage = Stage::AfterEsc, Nothing()) : Begin(d, decoding, input, false);
    case Stage::AfterEsc: return AfterEsc(d, decoding, input);
    case Stage::AfterTwoEsc: return AfterTwoEsc(d, input);
    case Stage::ControlSequence: return ContinueControlSequence(d, input);
    case Stage::SingleShift: return ContinueSingleShift(d, input);
    case Stage::LinuxFunction: return ContinueLinuxFunction(d, input);
    case Stage::Utf8Character: return ContinueUtf8(d, input);
    case Stage::MouseReport: return ContinueMouseReport(d, input);
    case Stage::ControlString: return ContinueControlString(d, input);
    case Stage::ControlStringEsc: return ContinueControlStringEsc(d, input);
    }
    return Nothing();
}

KeyEvent FlushDecoder(KeyDecoder& d, const KeyDecoding&) {
    const Stage stage = d.Stage;
    d.Stage = Stage::Ground;
    switch (stage) {
    case Stage::AfterEsc: return {KeyEsc, 0};
    case Stage::AfterTwoEsc: d.Stage = Stage::AfterEsc; return {KeyEsc, 0};
    case Stage::SingleShift: return AltO(d);
    case Stage::Utf8Character: return d.Alt ? NoKey : MetaByteKey(d.Lead);
    case Stage::ControlString: return AltOfIntroducer(d);
    default: return NoKey;
    }
}
