// Checksum rules: the rules file's lines read and written, and each kind of
// sum computed over a source of bytes.
#include "game/ChecksumRules.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace {

// ---- The words of a rule line -------------------------------------------

struct KindWord {
    // The word as a rule line spells it, lowercase; ReadRule lowers the line's word before
    // comparing, so any case matches.
    const char* Word;
    SumKind Kind;
    // Meaningful only for the kinds HasWordOrder names; KindName ignores it for the others.
    bool BigEndian;
};
// The algorithm's word as a line names it; the first of each kind and
// order is the one RuleLine writes.
constexpr KindWord KindWords[] = {
    {"sum8", SumKind::ByteSum, false},        {"sum16le", SumKind::WordSum16, false},
    {"sum16be", SumKind::WordSum16, true},    {"sum32le", SumKind::WordSum32, false},
    {"sum32be", SumKind::WordSum32, true},    {"xor8", SumKind::ByteXor, false},
    {"xor16le", SumKind::WordXor16, false},   {"xor16be", SumKind::WordXor16, true},
    {"neighbour-xor", SumKind::NeighbourXor, false}, {"rotate-add", SumKind::RotateAdd, false},
    {"add-rotate", SumKind::AddRotate, false}, {"crc16", SumKind::Crc16, false},
    {"crc32", SumKind::Crc32, false},         {"variables", SumKind::VariableSum, false},
};

// The kinds whose word comes in an le and a be form; only for these does KindName also match the
// byte order.
bool HasWordOrder(SumKind kind) {
    return kind == SumKind::WordSum16 || kind == SumKind::WordSum32 || kind == SumKind::WordXor16;
}
// The kinds that take "width" and "by" clauses and whose running value StreamSum keeps masked to
// Width bits.
bool Rotates(SumKind kind) { return kind == SumKind::RotateAdd || kind == SumKind::AddRotate; }
// For these kinds Combine and Remove are both XOR, since XOR undoes itself; all other kinds add
// and subtract modulo 2^32.
bool Xors(SumKind kind) { return kind == SumKind::ByteXor || kind == SumKind::WordXor16; }
// Bytes per word when SpanPart places a byte in its word; 1 for the kinds that treat each byte
// alone.
int WordSize(SumKind kind) {
    if (kind == SumKind::WordSum16 || kind == SumKind::WordXor16) return 2;
    if (kind == SumKind::WordSum32) return 4;
    return 1;
}

// Takes the first table entry of the rule's kind (and order, where it has one), so the word
// RuleLine writes reads back through ReadRule as the same kind and order; a WordSum32 big-endian
// rule gives "sum32be".
const char* KindName(const ChecksumRule& rule) {
    for (const KindWord& k : KindWords)
        if (k.Kind == rule.Kind && (!HasWordOrder(rule.Kind) || k.BigEndian == rule.BigEndian)) return k.Word;
    return "sum8";
}

// The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values, which
// it does not accept.
std::string Lower(std::string_view word) {
    std::string s(word);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "123" or "$7B", at most 32 bits.
std::optional<uint32_t> ReadNumber(std::string_view text) {
    // A leading '$' marks hexadecimal; a bare "$" is left empty and refused below. No sign is
    // read, so "-4" fails.
    const bool hex = !text.empty() && text[0] == '$';
    if (hex) text.remove_prefix(1);
    // Eight hex or ten decimal digits cannot overflow the 64-bit accumulator, so the 32-bit limit
    // can be checked once at the end.
    if (text.empty() || text.size() > (hex ? 8u : 10u)) return std::nullopt;
    uint64_t n = 0;
    for (char c : text) {
        // Hex letters of either case map through tolower: 'B' gives 'b' - 'a' + 10 = 11. In
        // decimal a letter gives -1 and the number is refused.
        const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : hex && std::isxdigit(static_cast<unsigned char>(c))
                          ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                          : -1;
        if (d < 0) return std::nullopt;
        n = n * (hex ? 16 : 10) + uint64_t(d);
    }
    // Ten decimal digits can still exceed 32 bits: "4294967296" passes the length test and is
    // refused here.
    if (n > UINT32_MAX) return std::nullopt;
    return uint32_t(n);
}

// Builds the digits least significant first, each inserted at the front; the do-while makes 0 come
// out as "$0". 0x1021 gives "$1021", which ReadNumber reads back.
std::string HexNumber(uint32_t n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), digits[n & 15]);
        n >>= 4;
    } while (n);
    return "$" + s;
}

// "100", "$64", "end" or "end-4".
std::optional<FilePlace> ReadPlace(std::string_view text) {
    // "end" matches in any case; "end-4" becomes FromEnd with Value 4, which PlaceOffset turns
    // into fileSize - 4.
    const std::string low = Lower(text);
    if (low == "end") return FilePlace{true, 0};
    if (low.starts_with("end-")) {
        // The number is read from the original text, not the lowered copy; ReadNumber accepts hex
        // digits of either case itself.
        const auto n = ReadNumber(text.substr(4));
        if (!n) return std::nullopt;
        return FilePlace{true, int64_t(*n)};
    }
    const auto n = ReadNumber(text);
    if (!n) return std::nullopt;
    return FilePlace{false, int64_t(*n)};
}

// Writes what ReadPlace reads: plain offsets in decimal, Value 0 from the end as bare "end".
std::string PlaceText(const FilePlace& place) {
    if (!place.FromEnd) return std::to_string(place.Value);
    return place.Value == 0 ? "end" : "end-" + std::to_string(place.Value);
}

// Always returns at least one part: empty text gives one empty part, and two separators side by
// side give an empty part between them, which callers must reject or skip.
std::vector<std::string_view> SplitOn(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t stop = text.find(at, start);
        // With stop at npos, substr takes the rest of the text.
        parts.push_back(text.substr(start, stop == std::string_view::npos ? stop : stop - start));
        if (stop == std::string_view::npos) return parts;
        start = stop + 1;
    }
}

bool IsNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

// Two places of the same anchor can be ordered without the file's size.
bool KnownBefore(const FilePlace& a, const FilePlace& b) {
    // Places of different anchors cannot be ordered without the size, so false means "not known",
    // not "after". Counted from the end a larger Value lies earlier: end-8 is before end-4.
    if (a.FromEnd != b.FromEnd) return false;
    return a.FromEnd ? a.Value > b.Value : a.Value < b.Value;
}

// ---- Reading one rule line ----------------------------------------------

// The words of a line after "checksum", read in turn; the first problem
// stops the reading.
struct LineReader {
    // Views into the line body, which must outlive the reader.
    std::vector<std::string_view> Words;
    size_t At = 0;
    // Holds the first failure only; later calls to Fail leave it as it is, so the message names
    // the word that stopped reading.
    std::string Problem;

    bool AtEnd() const { return At >= Words.size(); }
    // Past the last word it gives an empty view, so a clause missing its word fails on comparison
    // instead of reading past the list.
    std::string_view Next() { return AtEnd() ? std::string_view() : Words[At++]; }
    // Returns false so a caller can write "return in.Fail(...)".
    bool Fail(std::string what) {
        if (Problem.empty()) Problem = std::move(what);
        return false;
    }
    // most bounds the value: "by 32" fails as larger than 31.
    bool Number(std::string_view after, uint32_t& into, uint32_t most = UINT32_MAX) {
        if (AtEnd()) return Fail("a number must follow \"" + std::string(after) + "\"");
        const std::string_view word = Next();
        const auto n = ReadNumber(word);
        if (!n) return Fail("\"" + std::string(word) + "\" after \"" + std::string(after) + "\" is not a number");
        if (*n > most) return Fail("\"" + std::string(word) + "\" after \"" + std::string(after) + "\" is larger than " + std::to_string(most));
        into = *n;
        return true;
    }
};

// All the ranges sit in one word, comma-separated, with no spaces between them.
bool ReadRanges(LineReader& in, ChecksumRule& rule) {
    if (in.AtEnd()) return in.Fail("ranges must follow \"over\", as 0..end-5");
    for (std::string_view part : SplitOn(in.Next(), ',')) {
        const size_t dots = part.find("..");
        if (dots == std::string_view::npos) return in.Fail("\"" + std::string(part) + "\" is not a range such as 32..97");
        const auto first = ReadPlace(part.substr(0, dots));
        const auto last = ReadPlace(part.substr(dots + 2));
        if (!first || !last) return in.Fail("\"" + std::string(part) + "\" is not a range such as 32..97");
        // Only an order knowable without the file is refused here; "end-4..10" waits for
        // CheckRule, which has the size.
        if (KnownBefore(*last, *first)) return in.Fail("the range " + std::string(part) + " ends before it starts");
        rule.Ranges.push_back({*first, *last});
    }
    return true;
}

bool ReadVariables(LineReader& in, ChecksumRule& rule) {
    if (in.AtEnd()) return in.Fail("the variables' names must follow \"of\", as Gold,Health");
    for (std::string_view name : SplitOn(in.Next(), ',')) {
        if (name.empty()) return in.Fail("a variable's name is missing after \"of\"");
        rule.Variables.emplace_back(name);
    }
    return true;
}

// An absent word reads as "" and falls to the error below.
bool ReadFinal(LineReader& in, ChecksumRule& rule) {
    const std::string step = Lower(in.Next());
    if (step == "not") rule.Final = FinalStep::Not;
    else if (step == "negate") rule.Final = FinalStep::Negate;
    else if (step == "xor") rule.Final = FinalStep::XorWith;
    else if (step == "subtract-from") rule.Final = FinalStep::SubtractFrom;
    else return in.Fail("\"final\" must be followed by not, negate, xor N or subtract-from N");
    // Only xor and subtract-from take a number; the message for a bad one names "final xor" or
    // "final subtract-from".
    if (rule.Final == FinalStep::XorWith || rule.Final == FinalStep::SubtractFrom)
        return in.Number("final " + step, rule.FinalValue);
    return true;
}

bool ReadStore(LineReader& in, ChecksumRule& rule) {
    uint32_t size = 0;
    // A missing word makes Number fail with "a number must follow".
    if (!in.Number("store", size)) return false;
    if (size != 1 && size != 2 && size != 4) return in.Fail("the store must be 1, 2 or 4 bytes, not " + std::to_string(size));
    rule.StoreSize = int(size);
    // Order words may repeat before "at", and the last one stands; running out of words reads ""
    // and fails.
    for (;;) {
        const std::string word = Lower(in.Next());
        if (word == "le") rule.StoreBigEndian = false;
        else if (word == "be") rule.StoreBigEndian = true;
        else if (word == "signed") rule.StoreSigned = true;
        else if (word == "at") break;
        else return in.Fail("\"store N\" must be followed by le or be, signed, and \"at\" with the place");
    }
    // One byte has no order; setting little-endian matches RuleLine, which writes an order only
    // for sizes above 1.
    if (rule.StoreSize == 1) rule.StoreBigEndian = false;
    const std::string_view where = in.Next();
    const auto place = ReadPlace(where);
    if (!place) return in.Fail("\"" + std::string(where) + "\" is not a place such as 255 or end-4");
    rule.StoreAt = *place;
    return true;
}

// The clauses after the algorithm, in any order, each once.
bool ReadClauses(LineReader& in, ChecksumRule& rule) {
    // Keyed by the lowered word, so "Over" after "over" counts as given twice.
    std::vector<std::string> seen;
    bool hasStore = false;
    while (!in.AtEnd()) {
        const std::string word = Lower(in.Next());
        if (std::find(seen.begin(), seen.end(), word) != seen.end()) return in.Fail("\"" + word + "\" is given twice");
        seen.push_back(word);
        // A clause that does not fit the rule's kind, such as "over" in a variables rule or "poly"
        // outside crc16, falls through to the last else and is reported as not a word of this
        // rule.
        const bool crc16 = rule.Kind == SumKind::Crc16;
        bool ok = true;
        if (word == "over" && rule.Kind != SumKind::VariableSum) ok = ReadRanges(in, rule);
        else if (word == "of" && rule.Kind == SumKind::VariableSum) ok = ReadVariables(in, rule);
        else if (word == "initial") ok = in.Number(word, rule.Initial, crc16 ? 0xFFFF : UINT32_MAX);
        else if (word == "width" && Rotates(rule.Kind)) {
            uint32_t w = 0;
            ok = in.Number(word, w);
            if (ok && w != 8 && w != 16 && w != 32) return in.Fail("the width must be 8, 16 or 32 bits");
            rule.Width = int(w);
        } else if (word == "by" && Rotates(rule.Kind)) {
            uint32_t by = 0;
            ok = in.Number(word, by, 31);
            rule.RotateBy = int(by);
        } else if (word == "poly" && crc16) ok = in.Number(word, rule.Poly, 0xFFFF);
        else if (word == "xorout" && crc16) ok = in.Number(word, rule.XorOut, 0xFFFF);
        else if (word == "reflect" && crc16) rule.Reflect = true;
        else if (word == "stored-as-zero") rule.StoredAsZero = true;
        else if (word == "final") ok = ReadFinal(in, rule);
        else if (word == "store") ok = hasStore = ReadStore(in, rule);
        else return in.Fail("\"" + word + "\" is not a word of a " + KindName(rule) + " rule");
        if (!ok) return false;
    }
    // A variables rule needs "of"; every other kind needs "over".
    if (rule.Kind == SumKind::VariableSum ? rule.Variables.empty() : rule.Ranges.empty())
        return in.Fail(rule.Kind == SumKind::VariableSum ? "the rule names no variables (\"of Gold,Health\")"
                                                         : "the rule has no ranges (\"over 0..end-5\")");
    if (!hasStore) return in.Fail("the rule does not say where it is stored (\"store 4 le at end-4\")");
    // A rotation as wide as the width is refused: width 8 by 8 fails, width 8 by 7 passes.
    if (Rotates(rule.Kind) && rule.RotateBy >= rule.Width) return in.Fail("the rotation must be less than the width");
    return true;
}

// The store lies inside a range, as far as can be told without the file.
bool StoreInsideKnownRange(const ChecksumRule& rule) {
    const FilePlace& s = rule.StoreAt;
    for (const ByteRange& r : rule.Ranges) {
        // Only a range whose both ends share the store's anchor can be compared without the file's
        // size.
        if (r.First.FromEnd != s.FromEnd || r.Last.FromEnd != s.FromEnd) continue;
        // Counted from the end the store's bytes run towards it.
        const int64_t lo = s.FromEnd ? -s.Value : s.Value;
        const int64_t hi = lo + rule.StoreSize - 1;
        const int64_t first = r.First.FromEnd ? -r.First.Value : r.First.Value;
        const int64_t last = r.Last.FromEnd ? -r.Last.Value : r.Last.Value;
        // Two inclusive intervals overlap when each starts no later than the other ends: store
        // -4..-1 against range end-8..end-1 (-8..-1) overlaps.
        if (lo <= last && first <= hi) return true;
    }
    return false;
}

std::optional<ChecksumRule> ReadRule(std::string_view body, int line, std::string& problem) {
    LineReader in;
    // Tabs were already turned into spaces, and runs of spaces give empty words that are dropped
    // here.
    for (std::string_view w : SplitOn(body, ' '))
        if (!w.empty()) in.Words.push_back(w);
    // The first word is the line's kind, which ReadRulesText has already checked is "checksum".
    in.Next(); // "checksum"
    ChecksumRule rule;
    rule.Line = line;
    const std::string_view name = in.Next();
    if (name.empty()) {
        problem = "the rule has no name";
        return std::nullopt;
    }
    if (!std::all_of(name.begin(), name.end(), IsNameCharacter)) {
        problem = "the name \"" + std::string(name) + "\" may hold only letters, digits, _ - and .";
        return std::nullopt;
    }
    rule.Name = name;
    const std::string kind = Lower(in.Next());
    const auto k = std::find_if(std::begin(KindWords), std::end(KindWords), [&](const KindWord& w) { return kind == w.Word; });
    if (k == std::end(KindWords)) {
        problem = kind.empty() ? "the rule names no algorithm" : "\"" + kind + "\" is not an algorithm this build knows";
        return std::nullopt;
    }
    rule.Kind = k->Kind;
    rule.BigEndian = k->BigEndian;
    // The default polynomial is set before the clauses are read, so a "poly" clause overrides it.
    if (rule.Kind == SumKind::Crc16) rule.Poly = 0x1021;
    if (!ReadClauses(in, rule)) {
        problem = in.Problem;
        return std::nullopt;
    }
    // Only overlaps visible without the size are refused here; CheckRule refuses the rest once the
    // file's size is known.
    if (!rule.StoredAsZero && StoreInsideKnownRange(rule)) {
        problem = "the stored bytes lie inside the rule's own ranges: add stored-as-zero if the game counts them as 0";
        return std::nullopt;
    }
    return rule;
}

// Tab is the only control character allowed; bytes from 128 up pass.
bool IsText(std::string_view line) {
    return std::none_of(line.begin(), line.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 32 && c != '\t') || u == 127;
    });
}

// ---- Computing ----------------------------------------------------------

uint32_t Mask(int bytes) { return bytes >= 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1; }

// Rotates v left within width bits. For by 0 it returns early because v >> width would shift a
// 32-bit value by 32, which C++ leaves undefined. Width 8, by 1: 0x81 becomes 0x03.
uint32_t Rotl(uint32_t v, int by, int width) {
    const uint32_t m = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
    v &= m;
    if (by == 0) return v;
    return ((v << by) | (v >> (width - by))) & m;
}

// Reverses the 16 bits: 0x0001 gives 0x8000, and polynomial 0x1021 gives 0x8408.
uint16_t Reflect16(uint16_t v) {
    uint16_t r = 0;
    for (int i = 0; i < 16; ++i)
        if (v & (1u << i)) r = uint16_t(r | (1u << (15 - i)));
    return r;
}

struct Crc16Table {
    std::array<uint16_t, 256> Entry{};
};
// The value of each possible byte pushed through eight shift-and-divide steps. A reflected CRC
// uses the reversed polynomial and shifts right with the byte in the low bits; the plain one
// shifts left with the byte in the high bits.
Crc16Table MakeCrc16Table(const ChecksumRule& rule) {
    Crc16Table t;
    const uint16_t poly = rule.Reflect ? Reflect16(uint16_t(rule.Poly)) : uint16_t(rule.Poly);
    for (unsigned b = 0; b < 256; ++b) {
        uint16_t crc = uint16_t(rule.Reflect ? b : b << 8);
        for (int i = 0; i < 8; ++i) {
            if (rule.Reflect) crc = uint16_t((crc & 1) ? (crc >> 1) ^ poly : crc >> 1);
            else crc = uint16_t((crc & 0x8000) ? (crc << 1) ^ poly : crc << 1);
        }
        t.Entry[b] = crc;
    }
    return t;
}

// What the bytes of a span add to the sums and XORs. The span starts at
// spanStart, in a range that starts at rangeFirst (which fixes each byte's
// place in its word); the neighbour XOR takes the pairs inside the span.
uint32_t SpanPart(const ChecksumRule& rule, int64_t rangeFirst, int64_t spanStart, const uint8_t* p, size_t n) {
    uint32_t part = 0;
    const int size = WordSize(rule.Kind);
    switch (rule.Kind) {
    case SumKind::ByteSum:
        for (size_t i = 0; i < n; ++i) part += p[i];
        return part;
    case SumKind::ByteXor:
        for (size_t i = 0; i < n; ++i) part ^= p[i];
        return part;
    case SumKind::NeighbourXor:
        // Adds the XOR of each adjacent pair inside the span; a pair that crosses a span's edge is
        // added by the caller.
        for (size_t i = 0; i + 1 < n; ++i) part += uint32_t(p[i] ^ p[i + 1]);
        return part;
    default:
        break;
    }
    for (size_t i = 0; i < n; ++i) {
        // The byte's position in its word is counted from the range's first byte, not the span's,
        // so a span that starts mid-word lines up. sum16be over a range starting at 10: the byte
        // at 13 has k = 1 and shift 0, the low byte.
        const int k = int((spanStart + int64_t(i) - rangeFirst) % size);
        const int shift = 8 * (rule.BigEndian ? size - 1 - k : k);
        const uint32_t v = uint32_t(p[i]) << shift;
        // Words add into 32 bits and wrap; a 16-bit sum's carries above bit 15 are cut only by
        // FinishedSum's mask.
        part = Xors(rule.Kind) ? part ^ v : part + v;
    }
    return part;
}

uint32_t Combine(const ChecksumRule& rule, uint32_t a, uint32_t b) { return Xors(rule.Kind) ? a ^ b : a + b; }
// Subtraction modulo 2^32 exactly undoes an earlier addition, which SumAfterChange relies on.
uint32_t Remove(const ChecksumRule& rule, uint32_t a, uint32_t b) { return Xors(rule.Kind) ? a ^ b : a - b; }

int64_t RangeFirst(const ByteRange& r, int64_t size) { return PlaceOffset(r.First, size); }
int64_t RangeLast(const ByteRange& r, int64_t size) { return PlaceOffset(r.Last, size); }

// The bytes from..to inclusive, the rule's stored bytes read as 0 when it
// says so.
std::string ReadSpan(const ChecksumRule& rule, const ByteSource& bytes, int64_t from, int64_t to) {
    // Sized for the whole span first, then cut to what Read returned, so a read that stops at the
    // end of the file gives a shorter span and a negative result an empty one.
    std::string span(size_t(to - from + 1), '\0');
    span.resize(size_t(std::max<int64_t>(0, bytes.Read(from, reinterpret_cast<uint8_t*>(span.data()), std::ssize(span)))));
    // The loop bounds clip the store's bytes to the part inside from..to; a store outside the span
    // changes nothing.
    if (rule.StoredAsZero) {
        const int64_t store = StoreOffset(rule, bytes.Size);
        for (int64_t i = std::max(from, store); i < std::min(to + 1, store + rule.StoreSize); ++i) span[size_t(i - from)] = 0;
    }
    return span;
}

const uint8_t* Data(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Bounds the memory one read takes; being a multiple of 4, it keeps every piece after the first
// starting on a word boundary.
constexpr int64_t PieceBytes = 1 << 20;

uint32_t StreamSum(const ChecksumRule& rule, const ByteSource& bytes) {
    uint32_t acc = rule.Initial;
    std::optional<Crc16Table> table;
    if (rule.Kind == SumKind::Crc16) {
        table = MakeCrc16Table(rule);
        // A reflected CRC holds its register reversed, so its initial value is reversed to match.
        acc = rule.Reflect ? Reflect16(uint16_t(rule.Initial)) : rule.Initial & 0xFFFF;
    }
    // Width 32 takes the full mask directly, since 1u << 32 is undefined.
    const uint32_t widthMask = rule.Width >= 32 ? 0xFFFFFFFFu : (1u << rule.Width) - 1;
    if (Rotates(rule.Kind)) acc &= widthMask;
    // A range is read a piece at a time; the neighbour XOR pairs the last
    // byte of a piece with the first of the next.
    for (const ByteRange& r : rule.Ranges) {
        const int64_t first = RangeFirst(r, bytes.Size), last = RangeLast(r, bytes.Size);
        // Reset for each range, so neighbour pairs never join the last byte of one range to the
        // first of the next.
        int previous = -1;
        for (int64_t from = first; from <= last; from += PieceBytes) {
            const std::string span = ReadSpan(rule, bytes, from, std::min(last, from + PieceBytes - 1));
            // A read that returns nothing ends this range early.
            if (span.empty()) break;
            switch (rule.Kind) {
            case SumKind::Crc32:
                // zlib's crc32 continues from the value passed in, so each piece carries the
                // running CRC on.
                acc = uint32_t(crc32(acc, Data(span), uInt(span.size())));
                break;
            case SumKind::Crc16:
                for (unsigned char b : span) {
                    // Reflected update: the low byte meets the input byte and the register shifts
                    // right; the plain update below takes the high byte and shifts left, masked to
                    // 16 bits.
                    if (rule.Reflect) acc = (acc >> 8) ^ table->Entry[(acc ^ b) & 0xFF];
                    else acc = ((acc << 8) & 0xFFFF) ^ table->Entry[((acc >> 8) ^ b) & 0xFF];
                }
                break;
            case SumKind::RotateAdd:
                for (unsigned char b : span) acc = (Rotl(acc, rule.RotateBy, rule.Width) + b) & widthMask;
                break;
            case SumKind::AddRotate:
                for (unsigned char b : span) acc = Rotl((acc + b) & widthMask, rule.RotateBy, rule.Width);
                break;
            default:
                // Adds the pair formed by the previous piece's last byte and this piece's first.
                if (rule.Kind == SumKind::NeighbourXor && previous >= 0) acc += uint32_t(previous ^ uint8_t(span[0]));
                // The range's start, not the piece's, is passed so word positions stay aligned
                // across pieces.
                acc = Combine(rule, acc, SpanPart(rule, first, from, Data(span), span.size()));
            }
            previous = uint8_t(span.back());
        }
    }
    // xorout is applied once after all ranges, then the register is cut to 16 bits.
    if (rule.Kind == SumKind::Crc16) acc = (acc ^ rule.XorOut) & 0xFFFF;
    return acc;
}

// Builds the value most significant byte first: little-endian starts from the last byte, so bytes
// 34 12 in a 2-byte le store give 0x1234. Bytes past the file stay 0 from the zeroed buffer.
uint32_t ReadStored(const ChecksumRule& rule, const ByteSource& bytes) {
    uint8_t b[4] = {};
    bytes.Read(StoreOffset(rule, bytes.Size), b, rule.StoreSize);
    uint32_t v = 0;
    for (int i = 0; i < rule.StoreSize; ++i) {
        const int at = rule.StoreBigEndian ? i : rule.StoreSize - 1 - i;
        v = (v << 8) | b[at];
    }
    return v;
}

} // namespace

// ---- The calls ----------------------------------------------------------

int64_t PlaceOffset(const FilePlace& place, int64_t fileSize) {
    // end-4 in a 100-byte file gives 96. The result may be negative or past the end; CheckRule
    // tests for both.
    return place.FromEnd ? fileSize - place.Value : place.Value;
}

// A dot counts as an extension only after the last '/', '\\' or ':': "C:\\GAMES\\CROWN.MOD" gives
// "C:\\GAMES\\CROWN.RUL", while "DIR.X\\FILE" gives "DIR.X\\FILE.RUL".
std::string RulesFileNameFor(std::string_view moduleFileName) {
    const size_t slash = moduleFileName.find_last_of("/\\:");
    const size_t dot = moduleFileName.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    return std::string(moduleFileName.substr(0, hasExtension ? dot : moduleFileName.size())) + ".RUL";
}

RulesFile ReadRulesText(std::string_view text) {
    RulesFile file;
    int number = 0;
    // Splitting on LF and stripping one CR reads both CRLF and LF files. The count includes blank
    // and comment lines, so problem numbers match the file as the user sees it.
    for (std::string_view line : SplitOn(text, '\n')) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Everything from ';' on is a comment; with no ';' the whole line is kept.
        const size_t comment = line.find(';');
        std::string body(line.substr(0, comment));
        std::replace(body.begin(), body.end(), '\t', ' ');
        const size_t start = body.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        if (!IsText(body)) {
            file.Problems.push_back({number, "the line holds bytes that are not text"});
            continue;
        }
        // The length limit is measured on the whole line, comment included.
        if (std::ssize(line) > LongestRuleLine) {
            file.Problems.push_back({number, "the line is longer than " + std::to_string(LongestRuleLine) + " characters"});
            continue;
        }
        // For a one-word line find returns npos, and substr clamps the oversize length to the rest
        // of the body.
        const std::string kind = Lower(std::string_view(body).substr(start, body.find(' ', start) - start));
        if (kind != "checksum") {
            // Each unknown kind is listed once, with the line it first appeared on.
            if (std::find(file.UnknownKinds.begin(), file.UnknownKinds.end(), kind) == file.UnknownKinds.end()) {
                file.UnknownKinds.push_back(kind);
                file.UnknownKindLines.push_back(number);
            }
            continue;
        }
        // Reaching the cap stops the reading: later lines give no rules and no problems.
        if (std::ssize(file.Rules) == MostRules) {
            file.Problems.push_back({number, "more than " + std::to_string(MostRules) + " rules: this one and those after it are not read"});
            break;
        }
        std::string problem;
        if (auto rule = ReadRule(body, number, problem)) file.Rules.push_back(std::move(*rule));
        else file.Problems.push_back({number, problem});
    }
    return file;
}

// Clauses come out in one fixed order, which ReadClauses accepts since it takes any order. Initial
// and xorout are written only when nonzero; poly is always written for crc16.
std::string RuleLine(const ChecksumRule& rule) {
    std::string line = "checksum " + rule.Name + " " + KindName(rule);
    if (Rotates(rule.Kind)) line += " width " + std::to_string(rule.Width) + " by " + std::to_string(rule.RotateBy);
    if (rule.Kind == SumKind::Crc16) {
        line += " poly " + HexNumber(rule.Poly);
        if (rule.Reflect) line += " reflect";
        if (rule.XorOut) line += " xorout " + HexNumber(rule.XorOut);
    }
    if (rule.Initial) line += " initial " + HexNumber(rule.Initial);
    if (rule.Kind == SumKind::VariableSum) {
        line += " of ";
        for (size_t i = 0; i < rule.Variables.size(); ++i) line += (i ? "," : "") + rule.Variables[i];
    } else {
        line += " over ";
        for (size_t i = 0; i < rule.Ranges.size(); ++i)
            line += (i ? "," : "") + PlaceText(rule.Ranges[i].First) + ".." + PlaceText(rule.Ranges[i].Last);
    }
    if (rule.StoredAsZero) line += " stored-as-zero";
    switch (rule.Final) {
    case FinalStep::None: break;
    case FinalStep::Not: line += " final not"; break;
    case FinalStep::Negate: line += " final negate"; break;
    case FinalStep::XorWith: line += " final xor " + HexNumber(rule.FinalValue); break;
    case FinalStep::SubtractFrom: line += " final subtract-from " + HexNumber(rule.FinalValue); break;
    }
    line += " store " + std::to_string(rule.StoreSize);
    // A 1-byte store has no order to write; ReadStore forces such stores to little-endian.
    if (rule.StoreSize > 1) line += rule.StoreBigEndian ? " be" : " le";
    if (rule.StoreSigned) line += " signed";
    return line + " at " + PlaceText(rule.StoreAt);
}

ByteSource MemoryBytes(const std::string& bytes) {
    ByteSource source;
    source.Size = std::ssize(bytes);
    // The lambda holds a reference to bytes, so the returned source may be used only while that
    // string lives.
    source.Read = [&bytes](int64_t offset, uint8_t* into, int64_t count) -> int64_t {
        // An offset outside the string reads nothing; a count past the end is clipped to what
        // remains.
        if (offset < 0 || offset >= std::ssize(bytes)) return 0;
        const int64_t n = std::min(count, std::ssize(bytes) - offset);
        std::copy_n(bytes.data() + offset, n, reinterpret_cast<char*>(into));
        return n;
    };
    return source;
}

int64_t StoreOffset(const ChecksumRule& rule, int64_t fileSize) { return PlaceOffset(rule.StoreAt, fileSize); }

// The inverse of ReadStored: value byte i, least significant first, goes to position i for le and
// to StoreSize - 1 - i for be. 0x1234 in a 2-byte be store gives 12 34.
std::string StoredBytes(const ChecksumRule& rule, uint32_t computed) {
    std::string bytes(size_t(rule.StoreSize), '\0');
    for (int i = 0; i < rule.StoreSize; ++i) {
        const int at = rule.StoreBigEndian ? rule.StoreSize - 1 - i : i;
        bytes[size_t(at)] = char((computed >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// Tests whether the half-open change [offset, offset + count) meets any inclusive range [first,
// last].
bool RangesTouch(const ChecksumRule& rule, int64_t fileSize, int64_t offset, int64_t count) {
    for (const ByteRange& r : rule.Ranges) {
        // The neighbour XOR pairs each byte with the next: a change just
        // after a range changes nothing, but one at its first byte does.
        if (RangeFirst(r, fileSize) < offset + count && offset <= RangeLast(r, fileSize)) return true;
    }
    return false;
}

// Each named value adds its low 32 bits; a name the values callback does not supply adds nothing
// (CheckRule refuses such names first).
uint32_t RuleSum(const ChecksumRule& rule, const ByteSource& bytes, const VariableValue& values) {
    if (rule.Kind != SumKind::VariableSum) return StreamSum(rule, bytes);
    uint32_t sum = rule.Initial;
    for (const std::string& name : rule.Variables) {
        int64_t v = 0;
        if (values && values(name, v)) sum += uint32_t(v);
    }
    return sum;
}

uint32_t FinishedSum(const ChecksumRule& rule, uint32_t sum) {
    switch (rule.Final) {
    case FinalStep::None: break;
    case FinalStep::Not: sum = ~sum; break;
    // Two's-complement negation in 32 bits.
    case FinalStep::Negate: sum = 0u - sum; break;
    case FinalStep::XorWith: sum ^= rule.FinalValue; break;
    case FinalStep::SubtractFrom: sum = rule.FinalValue - sum; break;
    }
    // The mask cuts the result to the store's size: final not of 0x12 with a 1-byte store gives
    // 0xFFFFFFED, stored as 0xED.
    return sum & Mask(rule.StoreSize);
}

// True for kinds where each byte's part (or each pair's, for the neighbour XOR) stands apart from
// the others, so a change can be patched in; CRCs and rotations depend on every earlier byte and
// are computed again.
bool SumFollowsChanges(const ChecksumRule& rule) {
    switch (rule.Kind) {
    case SumKind::ByteSum:
    case SumKind::WordSum16:
    case SumKind::WordSum32:
    case SumKind::ByteXor:
    case SumKind::WordXor16:
    case SumKind::NeighbourXor: return true;
    default: return false;
    }
}

// Each range's part of the changed bytes is taken out with the bytes as
// they were and put back as they are; the neighbour XOR's part is the pairs
// that hold a changed byte, so its span reaches one byte further each way.
uint32_t SumAfterChange(const ChecksumRule& rule, uint32_t sum, const ByteSource& after, int64_t offset,
                        const std::string& before, const VariableValue& values) {
    // The other kinds are summed again over the whole file.
    if (!SumFollowsChanges(rule)) return RuleSum(rule, after, values);
    const int64_t count = std::ssize(before);
    const int64_t reach = rule.Kind == SumKind::NeighbourXor ? 1 : 0;
    for (const ByteRange& r : rule.Ranges) {
        const int64_t first = RangeFirst(r, after.Size), last = RangeLast(r, after.Size);
        // The span is clipped to the range, so a change outside it, or a neighbour pair reaching
        // outside it, is left alone.
        const int64_t from = std::max(first, offset - reach), to = std::min(last, offset + count - 1 + reach);
        if (from > to) continue;
        const std::string now = ReadSpan(rule, after, from, to);
        std::string then = now;
        // The old span is the new one with the changed bytes put back from before; the extra
        // neighbour bytes did not change and are shared.
        for (int64_t i = std::max(from, offset); i <= std::min(to, offset + count - 1); ++i)
            then[size_t(i - from)] = before[size_t(i - offset)];
        if (rule.StoredAsZero) { // the store reads 0 in either
            const int64_t store = StoreOffset(rule, after.Size);
            for (int64_t i = std::max(from, store); i < std::min(to + 1, store + rule.StoreSize); ++i) then[size_t(i - from)] = 0;
        }
        // Taking out the old part and adding the new one: a sum8 byte changed from 5 to 9 takes 5
        // out and puts 9 in, a net +4.
        sum = Remove(rule, sum, SpanPart(rule, first, from, Data(then), then.size()));
        sum = Combine(rule, sum, SpanPart(rule, first, from, Data(now), now.size()));
    }
    return sum;
}

RuleCheck CheckRule(const ChecksumRule& rule, const ByteSource& bytes, const VariableValue& values) {
    RuleCheck check;
    const int64_t size = bytes.Size;
    const int64_t store = StoreOffset(rule, size);
    // Every check runs against the actual size, so places counted from the end are known now.
    if (store < 0 || store + rule.StoreSize > size) {
        check.Why = "the store at " + PlaceText(rule.StoreAt) + " lies outside the file";
        return check;
    }
    for (const ByteRange& r : rule.Ranges) {
        const int64_t first = RangeFirst(r, size), last = RangeLast(r, size);
        const std::string shown = PlaceText(r.First) + ".." + PlaceText(r.Last);
        if (first < 0 || last >= size) {
            check.Why = "the range " + shown + " lies past the end of the file";
            return check;
        }
        if (first > last) {
            check.Why = "the range " + shown + " ends before it starts";
            return check;
        }
        // The overlap left open at reading time when the anchors differed is refused here.
        if (!rule.StoredAsZero && first < store + rule.StoreSize && store <= last) {
            check.Why = "the stored bytes lie inside the range " + shown + " and are not counted as 0";
            return check;
        }
    }
    for (const std::string& name : rule.Variables) {
        int64_t v = 0;
        if (!values || !values(name, v)) {
            check.Why = "the module has no number named " + name;
            return check;
        }
    }
    // Placed is set only after every check passed. Stored is compared as read, raw and unsigned,
    // with the finished sum already masked to the store's size.
    check.Placed = true;
    check.Stored = ReadStored(rule, bytes);
    check.Computed = FinishedSum(rule, RuleSum(rule, bytes, values));
    check.Holds = check.Stored == check.Computed;
    return check;
}
