#pragma once
// How the keys a terminal sends become the PC keys the console delivers: a
// character code, or 0 and the scan code of an extended key.
//
// Curses decodes the sequences it knows from the terminal description into
// KEY_ codes and hands everything else over byte by byte; the decoder below
// makes keys of both. The modified keys of xterm-style terminals (Ctrl-PgUp
// arrives as CSI 5;5~) are bound on top of the description, because many
// descriptions lack them, and are also understood when curses passes them
// through. Alt arrives as an Esc immediately followed by the key, or as an
// 8-bit meta character (see CharacterKey).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ConsoleBackend.h"

// A character the terminal delivered. Characters beyond ASCII become their
// code of the PC character set when it has one; other input never turns into
// a printable character by accident.
//
// The 8-bit meta rule: a terminal that sends Alt as the eighth bit (xterm's
// default) turns Alt-p into 0xF0, which a UTF-8 terminal sends as U+00F0.
// A character of U+00A0..U+00FF whose low seven bits are a letter or digit
// and which the PC character set cannot show is read as Alt with that letter
// or digit (U+00F0 is Alt-P, U+00C3 Alt-C). One it can show is a letter typed
// on the keyboard (U+00E9 is code 0x82), so every code page 437 letter still
// types as itself; Alt with those letters needs the Esc prefix form.
KeyEvent CharacterKey(char32_t ch);

// A byte that is no character of the locale's encoding (not valid UTF-8, or
// no character of a single-byte locale): an 8-bit meta key, Alt with its low
// seven bits, or NoKey when that is no key.
KeyEvent MetaByteKey(uint8_t byte);

// A curses KEY_ code.
KeyEvent FunctionKey(int code);

// What Alt with the key means (an Esc followed at once by the key), or NoKey.
// Alt-Backspace is the PC's scan code 0x0E.
// Alt-PgUp and Alt-PgDn stand in for Ctrl-PgUp and Ctrl-PgDn, which many
// desktop terminals keep for their own tabs.
KeyEvent AltKey(KeyEvent key);
// What Ctrl with the extended key means, or NoKey.
KeyEvent CtrlKey(KeyEvent key);

// An xterm-style key sequence with a modifier parameter, as CSI 1;5D or
// CSI 6;3~, or NoKey when it is none of the keys the PC knows.
KeyEvent ModifiedKey(std::string_view sequence);
// Every modified sequence worth binding for the terminal.
std::vector<std::string> ModifiedKeySequences();

// A whole control sequence (ESC [ ... final) or single-shift sequence
// (ESC O ... final) as keys of PC, VT220, xterm and rxvt terminals send
// them, or NoKey for every other sequence: those are dropped whole.
KeyEvent SequenceKey(std::string_view sequence);

// --- The decoder ---

// A KEY_ code curses chose for a sequence bound with define_key, and the key.
struct BoundSequence {
    int Code;
    KeyEvent Key;
};

// What the decoder must know of the terminal and the locale.
struct KeyDecoding {
    bool Utf8;                  // the locale's encoding is UTF-8
    char32_t HighBytes[128];    // else: the character of bytes 128..255, 0 for none
    std::vector<BoundSequence> Bound;
};

enum class DecoderStage : uint8_t {
    Ground,          // between keys
    AfterEsc,        // an Esc: the key itself, or the start of Alt or a sequence
    AfterTwoEsc,     // Esc Esc: an Esc key, then Alt or another Esc
    ControlSequence, // inside ESC [ (or C1 CSI)
    SingleShift,     // inside ESC O (or C1 SS3)
    LinuxFunction,   // after ESC [ [, where the Linux console's F1..F5 end
    Utf8Character,   // inside a multi-byte UTF-8 character
    MouseReport,     // the rest of a mouse report after curses' KEY_MOUSE
    ControlString,   // inside ESC ] , ESC P, ESC _ or ESC ^ (OSC, DCS, APC, PM), up to its terminator
    ControlStringEsc, // an Esc inside such a string: the start of ESC \ (ST), or the string's end
};

// The state between two inputs. Invariants: Sequence holds the bytes of the
// control or single-shift sequence under way after its introducer (at most
// its size; a longer one is Overlong and can only be dropped); Alt says the
// key under way came after an Esc prefix; in Utf8Character, Lead is the
// first byte, Code the bits gathered so far and Missing the continuation
// bytes still due; in MouseReport, MouseBytes counts the bytes taken and
// MouseParameters tells the SGR form (parameters up to a final byte) from
// the X10 form (three bytes); in ControlString, Lead is the introducer's
// byte after the Esc (0 for a C1 introducer) and SequenceLength is 1 once a
// byte of the string came (nothing of it is kept).
struct KeyDecoder {
    DecoderStage Stage = DecoderStage::Ground;
    bool Alt = false;
    char Sequence[24] = {};
    int SequenceLength = 0;
    bool Overlong = false;
    uint8_t Lead = 0;
    char32_t Code = 0;
    int Missing = 0;
    int MouseBytes = 0;
    bool MouseParameters = false;
};

// One input as curses' wgetch delivers it with keypad mode on: a byte 0..255
// or a KEY_ code. The step yields at most one key; Again means the same
// input must be fed once more (it ended the sequence before it, and starts
// something of its own).
struct DecodeStep {
    KeyEvent Key;
    bool Again;
};
DecodeStep FeedDecoder(KeyDecoder& decoder, const KeyDecoding& decoding, int input);

// No further input came in time: ends the sequence under way one step at a
// time (a lone Esc is the Esc key, a cut sequence is dropped). Call until
// the stage is Ground.
KeyEvent FlushDecoder(KeyDecoder& decoder, const KeyDecoding& decoding);
