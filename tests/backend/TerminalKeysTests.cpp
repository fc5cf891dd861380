// Terminal keys as PC keys: typed characters, curses key codes, Alt and Ctrl,
// modified escape sequences, and the decoding of the bytes typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/Keys.h"
#include "backend/TerminalKeys.h"

#include <curses.h> // after the rest: its macros are for KEY_ codes only

namespace {
std::string Show(KeyEvent key) { return std::to_string(key.Char) + "/" + std::to_string(key.Scan); }

KeyEvent Char(uint8_t c) { return {c, 0}; }
KeyEvent Scan(uint8_t scan) { return {0, scan}; }
} // namespace

TEST(TerminalKeys, TypedCharacters) {
    struct Case {
        char32_t Typed;
        KeyEvent Key;
    };
    for (Case c : {Case{U'a', Char('a')}, {U' ', Char(' ')}, {U'~', Char('~')}, {13, Char(KeyEnter)},
                   {27, Char(KeyEsc)}, {8, Char(KeyBackspace)}, {127, Char(KeyBackspace)}, {9, Char(9)},
                   {U'é', Char(0x82)}, {U'ß', Char(0xE1)}, {U'£', Char(0x9C)}, {U'░', Char(0xB0)},
                   // never a printable character by accident, never an extended key
                   {0, NoKey}, {U'€', NoKey}, {U'☺', NoKey}, {0x85, NoKey}, {0x00A0, NoKey}, {U'中', NoKey}})
        EXPECT_EQ(Show(CharacterKey(c.Typed)), Show(c.Key)) << "U+" << std::hex << int(c.Typed);
}

TEST(TerminalKeys, CursesKeyCodes) {
    struct Case {
        int Code;
        KeyEvent Key;
    };
    for (Case c : {Case{KEY_UP, Scan(ScanUp)}, {KEY_DOWN, Scan(ScanDown)}, {KEY_LEFT, Scan(ScanLeft)},
                   {KEY_RIGHT, Scan(ScanRight)}, {KEY_HOME, Scan(ScanHome)}, {KEY_END, Scan(ScanEnd)},
                   {KEY_PPAGE, Scan(ScanPgUp)}, {KEY_NPAGE, Scan(ScanPgDn)}, {KEY_IC, Scan(ScanIns)},
                   {KEY_DC, Scan(ScanDel)}, {KEY_BACKSPACE, Char(KeyBackspace)}, {KEY_ENTER, Char(KeyEnter)},
                   {KEY_FIND, Scan(ScanHome)}, {KEY_SELECT, Scan(ScanEnd)}, {KEY_SLEFT, Scan(ScanLeft)},
                   {KEY_F(1), Scan(0x3B)}, {KEY_F(10), Scan(0x44)}, {KEY_F(12), Scan(0x86)},
                   {KEY_MOUSE, NoKey}, {KEY_F(20), NoKey}})
        EXPECT_EQ(Show(FunctionKey(c.Code)), Show(c.Key)) << "code " << c.Code;
}

TEST(TerminalKeys, AltAndCtrl) {
    EXPECT_EQ(Show(AltKey(Char('p'))), Show(Scan(ScanAltP)));
    EXPECT_EQ(Show(AltKey(Char('P'))), Show(Scan(ScanAltP)));
    EXPECT_EQ(Show(AltKey(Char('a'))), Show(Scan(0x1E)));
    EXPECT_EQ(Show(AltKey(Char('1'))), Show(Scan(0x78)));
    EXPECT_EQ(Show(AltKey(Char('0'))), Show(Scan(0x81)));
    EXPECT_EQ(Show(AltKey(Scan(ScanPgUp))), Show(Scan(ScanCtrlPgUp))) << "Alt-PgUp stands in for Ctrl-PgUp";
    EXPECT_EQ(Show(AltKey(Scan(ScanPgDn))), Show(Scan(ScanCtrlPgDn)));
    EXPECT_EQ(Show(AltKey(Char(KeyEsc))), Show(NoKey)) << "two Esc keys stay two Esc keys";
    EXPECT_EQ(Show(AltKey(Char(KeyEnter))), Show(NoKey));
    EXPECT_EQ(Show(CtrlKey(Scan(ScanLeft))), Show(Scan(ScanCtrlLeft)));
    EXPECT_EQ(Show(CtrlKey(Scan(ScanRight))), Show(Scan(ScanCtrlRight)));
    EXPECT_EQ(Show(CtrlKey(Scan(ScanPgUp))), Show(Scan(ScanCtrlPgUp)));
    EXPECT_EQ(Show(CtrlKey(Scan(ScanPgDn))), Show(Scan(ScanCtrlPgDn)));
    EXPECT_EQ(Show(CtrlKey(Char('a'))), Show(NoKey));
}

TEST(TerminalKeys, XtermModifiedSequences) {
    struct Case {
        const char* Sequence;
        KeyEvent Key;
    };
    for (Case c : {Case{"\x1B[5;5~", Scan(ScanCtrlPgUp)}, {"\x1B[6;5~", Scan(ScanCtrlPgDn)},
                   {"\x1B[1;5D", Scan(ScanCtrlLeft)}, {"\x1B[1;5C", Scan(ScanCtrlRight)},
                   {"\x1B[5;3~", Scan(ScanCtrlPgUp)}, {"\x1B[6;3~", Scan(ScanCtrlPgDn)},
                   {"\x1B[1;2A", Scan(ScanUp)}, {"\x1B[1;6D", Scan(ScanCtrlLeft)}, {"\x1B[1;5H", Scan(0x77)},
                   {"\x1B[3;5~", Scan(0x93)}, {"\x1B[1;3B", Scan(0xA0)}, {"\x1B[5;9~", Scan(ScanCtrlPgUp)},
                   // not keys the PC knows, or not well formed
                   {"\x1B[5~", NoKey}, {"\x1B[5;5", NoKey}, {"\x1B[9;5~", NoKey}, {"\x1B[2;5D", NoKey},
                   {"\x1B[1;5Z", NoKey}, {"\x1B[1;99D", NoKey}, {"\x1BO5D", NoKey}, {"", NoKey}})
        EXPECT_EQ(Show(ModifiedKey(c.Sequence)), Show(c.Key)) << c.Sequence + 1;
}

// Binding a sequence is only worth it when it decodes to a key.
TEST(TerminalKeys, EveryBoundSequenceIsAKey) {
    auto sequences = ModifiedKeySequences();
    EXPECT_FALSE(sequences.empty());
    for (const std::string& sequence : sequences) EXPECT_TRUE(IsKey(ModifiedKey(sequence))) << sequence.substr(1);
    for (const char* wanted : {"\x1B[5;5~", "\x1B[6;5~", "\x1B[1;5D", "\x1B[1;5C", "\x1B[5;3~", "\x1B[6;3~"})
        EXPECT_NE(std::find(sequences.begin(), sequences.end(), wanted), sequences.end()) << wanted + 1;
}

// --- The decoder ---

namespace {
constexpr int Esc = 27;

KeyDecoding Utf8Decoding() {
    KeyDecoding decoding{};
    decoding.Utf8 = true;
    return decoding;
}

// A single-byte locale: Latin-1, or the C locale, where no byte above ASCII
// is a character.
KeyDecoding SingleByteDecoding(bool latin1) {
    KeyDecoding decoding{};
    decoding.Utf8 = false;
    for (int byte = 0x80; byte <= 0xFF; ++byte) decoding.HighBytes[byte - 0x80] = latin1 ? char32_t(byte) : 0;
    return decoding;
}

std::vector<int> Bytes(std::string_view text) {
    std::vector<int> inputs;
    for (char c : text) inputs.push_back(static_cast<unsigned char>(c));
    return inputs;
}

// Feeds the inputs as one burst, then ends it as a pause in typing would,
// and shows the keys that came out.
std::string Decode(const std::vector<int>& inputs, const KeyDecoding& decoding = Utf8Decoding()) {
    KeyDecoder decoder;
    std::string shown;
    auto take = [&](KeyEvent key) {
        if (IsKey(key)) shown += (shown.empty() ? "" : " ") + Show(key);
    };
    for (int input : inputs)
        for (bool again = true; again;) {
            DecodeStep step = FeedDecoder(decoder, decoding, input);
            take(step.Key);
            again = step.Again;
        }
    while (decoder.Stage != DecoderStage::Ground) take(FlushDecoder(decoder, decoding));
    return shown;
}

std::string Decode(std::string_view text, const KeyDecoding& decoding = Utf8Decoding()) {
    return Decode(Bytes(text), decoding);
}

const std::string AltP = Show(Scan(ScanAltP));
} // namespace

// An 8-bit Meta key or a Latin-1 paste in a UTF-8 locale sends bytes that are
// not UTF-8: each is read as Alt with its low seven bits, or dropped; none
// ends the input or turns into a printable character.
TEST(KeyDecoder, BytesThatAreNotUtf8AreMetaKeysOrDropped) {
    struct Case {
        const char* Bytes;
        std::string Keys;
    };
    const Case cases[] = {
        {"\xFF", ""},                 // 8-bit Alt-Backspace: no key, a stray byte never undoes
        {"\x80", ""},                 // a stray continuation byte
        {"\xC3", Show(Scan(0x2E))},   // a lone lead byte: Alt-C
        {"\xC3z", Show(Scan(0x2E)) + " 122/0"},
        {"\xF0", AltP},               // raw 8-bit Alt-p
        {"\xF0p", AltP + " 112/0"},
        {"\xE2\x82z", Show(Scan(0x30)) + " 122/0"}, // a cut three-byte character: its lead, then z
        {"\xC0\xAF", ""},             // an overlong slash
        {"\xED\xA0\x80", Show(Scan(0x32))}, // a surrogate: its lead byte, Alt-M
        {"\xF5\x80\x80\x80", Show(Scan(0x16))}, // no lead byte: Alt-U, then three strays
        {"a\xFF" "b", "97/0 98/0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.Bytes), c.Keys) << testing::PrintToString(c.Bytes);
}

// Alt-letters as 8-bit meta characters: the characters the PC character set
// cannot show are Alt keys, those it shows are typed letters.
TEST(KeyDecoder, EightBitMetaCharacters) {
    struct Case {
        const char* Text;
        std::string Keys;
    };
    const Case utf8[] = {
        {"ð", AltP},                  // U+00F0: xterm's Alt-p in a UTF-8 locale
        {"Ð", AltP},                  // Alt-P with Shift
        {"ã", Show(Scan(0x2E))},      // Alt-c
        {"ø", Show(Scan(0x2D))},      // Alt-x
        {"³", Show(Scan(0x7A))},      // Alt-3
        {"é", Show(Char(0x82))},      // typed letters of the PC character set
        {"á", Show(Char(0xA0))},
        {"ñ", Show(Char(0xA4))},
        {"Ä", Show(Char(0x8E))},
        {"×", Show(Scan(0x11))},      // U+00D7, no letter but Alt-W all the same
        {"€", ""},                    // beyond U+00FF: no meta form
    };
    for (const Case& c : utf8) EXPECT_EQ(Decode(c.Text), c.Keys) << c.Text;

    // A Latin-1 locale reads each byte as its character, by the same rule.
    EXPECT_EQ(Decode("\xF0", SingleByteDecoding(true)), AltP);
    EXPECT_EQ(Decode("\xE9", SingleByteDecoding(true)), Show(Char(0x82)));
    // The C locale has no characters above ASCII: every such byte is meta.
    EXPECT_EQ(Decode("\xF0", SingleByteDecoding(false)), AltP);
    EXPECT_EQ(Decode("\xE9", SingleByteDecoding(false)), Show(Scan(0x17)));
}

TEST(KeyDecoder, CursorAndEditingKeysInEveryForm) {
    struct Case {
        const char* Sequence;
        KeyEvent Key;
    };
    const Case cases[] = {
        {"\x1B[A", Scan(ScanUp)},        {"\x1BOA", Scan(ScanUp)},      {"\x1B[B", Scan(ScanDown)},
        {"\x1BOD", Scan(ScanLeft)},      {"\x1B[C", Scan(ScanRight)},   {"\x1B[H", Scan(ScanHome)},
        {"\x1BOF", Scan(ScanEnd)},       {"\x1B[1~", Scan(ScanHome)},   {"\x1B[4~", Scan(ScanEnd)},
        {"\x1B[7~", Scan(ScanHome)},     {"\x1B[8~", Scan(ScanEnd)},    {"\x1B[2~", Scan(ScanIns)},
        {"\x1B[3~", Scan(ScanDel)},      {"\x1B[5~", Scan(ScanPgUp)},   {"\x1B[6~", Scan(ScanPgDn)},
        {"\x1B[1;5D", Scan(ScanCtrlLeft)}, {"\x1BO5C", Scan(ScanCtrlRight)}, {"\x1B[5;5~", Scan(ScanCtrlPgUp)},
        {"\x1B[11~", Scan(0x3B)},        {"\x1BOP", Scan(0x3B)},        {"\x1B[[A", Scan(0x3B)},
        {"\x1B[21~", Scan(0x44)},        {"\x1B[24~", Scan(0x86)},      {"\x1B[Z", Scan(0x0F)},
        // the numeric keypad in application mode types what it shows
        {"\x1BOp", Char('0')},           {"\x1BOy", Char('9')},         {"\x1BOM", Char(KeyEnter)},
        {"\x1BOk", Char('+')},
        // C1 forms: CSI as one byte, or as the character U+009B
        {"\x9B" "A", Scan(ScanUp)},      {"\xC2\x9B" "B", Scan(ScanDown)},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.Sequence), Show(c.Key)) << c.Sequence + 1;
}

// Sequences that are no key are consumed whole, with their parameters,
// intermediates and final byte: nothing of them is typed or taken as a
// command.
TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
    struct Case {
        std::vector<int> Inputs;
        std::string Keys;
    };
    const Case cases[] = {
        {Bytes("\x1B[200~name\x1B[201~"), "110/0 97/0 109/0 101/0"}, // a bracketed paste
        {Bytes("\x1B[<0;10;5M"), ""},                                 // an SGR mouse report
        {Bytes("\x1B[<0;10;5m" "a"), "97/0"},
        {Bytes("\x1B[?1;2c"), ""},                                    // a device attributes reply
        {Bytes("\x1B[12;40R"), ""},                                   // a cursor position report
        {Bytes("\x1B[2 q"), ""},                                      // with an intermediate byte
        {Bytes("\x1B[99~"), ""},
        {Bytes("\x1B[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;5A"), ""}, // longer than kept
        {Bytes("\x1BOz"), ""},
        {Bytes("\x9B" "200~"), ""},
        // cut short by another key: what came so far is dropped, the key stays
        {Bytes("\x1B[12\x1B[A"), Show(Scan(ScanUp))},
        {Bytes("\x1B[1\x08"), "8/0"},
        // curses' KEY_MOUSE with the rest of the report behind it
        {{KEY_MOUSE, '0', ';', '1', '0', ';', '5', 'M', 'x'}, "120/0"},
        {{KEY_MOUSE, ' ', '!', '!', 'x'}, "120/0"},
        {{KEY_MOUSE}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.Inputs), c.Keys) << testing::PrintToString(c.Inputs);
}

// Terminal answers in strings (OSC, DCS, APC, PM; ESC or C1 introducer) are
// dropped up to their terminator (BEL, ST as ESC \\, or CAN and SUB that cut
// them off): no byte of them is typed. The introducer alone in time is Alt
// with its key, as before.
TEST(KeyDecoder, TerminalAnswerStringsAreDroppedUpToTheirTerminator) {
    struct Case {
        std::vector<int> Inputs;
        std::string Keys;
    };
    const Case cases[] = {
        {Bytes("\x1B]11;rgb:0000/0000/0000\x07" "a"), "97/0"},    // a colour answer ended by BEL
        {Bytes("\x1B]0;title\x1B\\" "b"), "98/0"},             // a title ended by ST
        {Bytes("\x1BP1+r544e=787465726d\x1B\\" "c"), "99/0"},   // a DCS capability answer
        {Bytes("\x1B_Gi=1;OK\x1B\\" "d"), "100/0"},             // APC
        {Bytes("\x1B^private\x1B\\" "e"), "101/0"},             // PM
        {Bytes("\xC2\x9D" "0;t\x07" "f"), "102/0"},              // C1 OSC, as UTF-8
        {Bytes("\xC2\x90" "x\xC2\x9C\x1B\\" "g"), "103/0"},   // C1 DCS
        {Bytes("\x1B]0;cut\x18" "h"), "104/0"},                  // CAN cuts it off
        {Bytes("\x1B]0;\xE2\x9C\x9C\x07" "i"), "105/0"},        // text in the string
        {Bytes("\x1B]0;t\x1B[A"), Show(Scan(ScanUp))},         // an Esc that starts a key ends it
        {Bytes("\x1B]0;never ended"), ""},                      // a pause ends it
        {Bytes("\x1BP"), AltP},                                 // Alt-P, nothing behind it
        {Bytes("\x1B]"), IsKey(AltKey({']', 0})) ? Show(AltKey({']', 0})) : ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.Inputs), c.Keys) << testing::PrintToString(c.Inputs);
}

// An Esc followed at once by a key is Alt with that key; an Esc alone, or
// before another Esc, is the Esc key.
TEST(KeyDecoder, EscAndAlt) {
    struct Case {
        std::vector<int> Inputs;
        std::string Keys;
    };
    const std::string EscKey = Show(Char(KeyEsc));
    const Case cases[] = {
        {{Esc}, EscKey},
        {{Esc, 'p'}, AltP},
        {{Esc, 'P'}, AltP},
        {{Esc, Esc}, EscKey + " " + EscKey},
        {{Esc, Esc, Esc}, EscKey + " " + EscKey + " " + EscKey},
        {{Esc, Esc, 'p'}, EscKey + " " + AltP},
        {{Esc, KEY_PPAGE}, Show(Scan(ScanCtrlPgUp))},  // curses knew the PgUp after the Esc
        {Bytes("\x1B\x1B[6~"), Show(Scan(ScanCtrlPgDn))}, // it did not
        {Bytes("\x1B\x1B[A"), Show(Scan(0x98))},
        {{Esc, '['}, ""},                               // Alt-[ is no key
        {{Esc, 'O'}, Show(Scan(0x18))},                 // Alt-O
        {{Esc, 127}, Show(Scan(ScanAltBackspace))},     // Alt-Backspace as xterm and tmux send it
        {{Esc, 8}, Show(Scan(ScanAltBackspace))},       // with Backspace sending ^H
        {{Esc, KEY_BACKSPACE}, Show(Scan(ScanAltBackspace))},
        {{Esc, '.'}, ""},
        {Bytes("\x1B\xC3\xB0"), ""},                    // Alt with an 8-bit meta key
        {Bytes("\x1B\xC3\xA9"), ""},                    // Alt-é
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.Inputs), c.Keys) << testing::PrintToString(c.Inputs);
}

// A paste of many Esc bytes decodes in constant stack, one Esc key each.
TEST(KeyDecoder, AHundredThousandEscKeys) {
    std::vector<int> inputs(100'000, Esc);
    KeyDecoder decoder;
    KeyDecoding decoding = Utf8Decoding();
    int keys = 0;
    for (int input : inputs)
        for (bool again = true; again;) {
            DecodeStep step = FeedDecoder(decoder, decoding, input);
            keys += step.Key.Char == KeyEsc;
            again = step.Again;
        }
    while (decoder.Stage != DecoderStage::Ground) keys += FlushDecoder(decoder, decoding).Char == KeyEsc;
    EXPECT_EQ(keys, 100'000);
}

TEST(KeyDecoder, KeyCodesAndBoundSequences) {
    KeyDecoding decoding = Utf8Decoding();
    decoding.Bound.push_back({KEY_MAX + 7, Scan(ScanCtrlPgUp)});
    EXPECT_EQ(Decode({KEY_MAX + 7}, decoding), Show(Scan(ScanCtrlPgUp)));
    EXPECT_EQ(Decode({KEY_UP, KEY_NPAGE}, decoding), Show(Scan(ScanUp)) + " " + Show(Scan(ScanPgDn)));
    EXPECT_EQ(Decode({KEY_MAX + 8}, decoding), "") << "an unknown code is dropped";
}
