#pragma once
// The readings of the value inspector: every way the bytes at the cursor can
// be read, each tied to the type whose codec reads and writes it, and the
// arithmetic on the few bytes the view already holds. No console, no file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The most bytes any reading looks at: a text of 20 letters.
constexpr int InspectedBytes = 20;

// How a reading's bytes go through the codec: a number of its type, the
// eight bits of one byte, or a text up to its first 0. The widths that have
// no big-endian type (3 and 8 bytes) are read big-endian by reversing the
// bytes around the little-endian type, so one piece of code reads each.
enum class ReadingForm : uint8_t { Number, Bits, Text };

struct Reading {
    std::string_view Name; // as the inspector names it: "u16 BE"
    ReadingForm Form;
    int Type;        // the codec's type (its little-endian form); unused for bits and text
    int Size;        // bytes it spans; a text spans up to its first 0, at most this many
    bool Reversed;   // big-endian without a type of its own: bytes reversed around Type
    int OfferedType; // the type M offers for a variable made from it
};

constexpr int ReadingCount = 29;
const Reading& ReadingAt(int index); // 0 <= index < ReadingCount

// The bytes from the cursor on: Held of them (0..InspectedBytes) lie inside
// the file. Every function below reads no byte past Held.
struct HeldBytes {
    const uint8_t* Bytes;
    int Held;
};

// The reading as the inspector shows it; "--" when it runs past the end of
// the file. A text comes as stored, not yet fit for the screen.
std::string ReadingText(const Reading& reading, HeldBytes at);
// The bytes the reading covers from the cursor on, for the view to mark:
// a text its letters (at least one byte), any other its size; 0 past the end.
int ReadingSpan(const Reading& reading, HeldBytes at);
// Second minus first, signed ("+75", "-3", "0"), for two numbers that both
// lie inside the files; nothing for bits, texts and readings past the end.
std::optional<std::string> ReadingDifference(const Reading& reading, HeldBytes first, HeldBytes second);

// A typed value for the reading at the cursor: the bytes that storing it
// writes there, from the cursor on, or nothing when it is refused (it does
// not convert, lies outside the type's range, or would run past the end).
std::optional<std::string> ReadingBytes(const Reading& reading, std::string_view typed, HeldBytes at);
// The type M offers for a variable made from the reading at the cursor.
int OfferedTypeOf(const Reading& reading, HeldBytes at);
// The width of the field for a new value of the reading at the cursor.
int EntryWidthOf(const Reading& reading, HeldBytes at);
