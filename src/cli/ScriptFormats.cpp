// CSV and JSON as the commands for scripts write and read them, and the
// words of the types.
#include "cli/ScriptFormats.h"

#include <charconv>
#include <cstdio>

#include "game/ValueCodec.h"
#include "text/Text.h"

std::string CsvField(std::string_view text) {
    const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted) return std::string(text);
    std::string field = "\"";
    for (char c : text) {
        if (c == '"') field += '"';
        field += c;
    }
    return field + "\"";
}

std::string CsvRow(const std::vector<std::string>& fields) {
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i) row += (i ? "," : "") + CsvField(fields[i]);
    return row + "\r\n";
}

namespace {
// One field from at: a quoted one up to its closing quote, or plain text up
// to the next comma or line end. False for a quote left open or text after
// the closing quote.
bool ReadCsvField(std::string_view text, size_t& at, int& line, std::string& field) {
    field.clear();
    if (at < text.size() && text[at] == '"') {
        for (++at;; ++at) {
            if (at >= text.size()) return false;
            if (text[at] == '"') {
                if (at + 1 < text.size() && text[at + 1] == '"') {
                    field += '"';
                    ++at;
                    continue;
                }
                ++at;
                break;
            }
            if (text[at] == '\n') ++line;
            field += text[at];
        }
        return at >= text.size() || text[at] == ',' || text[at] == '\n' || text[at] == '\r';
    }
    while (at < text.size() && text[at] != ',' && text[at] != '\n' && text[at] != '\r') {
        if (text[at] == '"') return false;
        field += text[at++];
    }
    return true;
}
} // namespace

CsvRead ReadCsv(std::string_view text) {
    CsvRead read;
    int line = 1;
    size_t at = 0;
    while (at < text.size()) {
        CsvRecord record;
        record.Line = line;
        for (;;) {
            std::string field;
            if (!ReadCsvField(text, at, line, field)) {
                read.Ok = false;
                read.BadLine = record.Line;
                read.Records.clear();
                return read;
            }
            record.Fields.push_back(std::move(field));
            if (at < text.size() && text[at] == ',') {
                ++at;
                continue;
            }
            break;
        }
        if (at < text.size() && text[at] == '\r') ++at;
        if (at < text.size() && text[at] == '\n') ++at;
        ++line;
        read.Records.push_back(std::move(record));
    }
    return read;
}

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

namespace {
// Inner runs of blanks count as one, so that a hand-typed phrase matches.
std::string Collapsed(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Either case matches.
std::string Squeezed(std::string_view text) { return LowerCaseText(Collapsed(text)); }

struct ShortName {
    std::string_view Name;
    int Code;
};
// The names plain offset tables use for the same types.
constexpr ShortName ShortNames[] = {
    {"u8", UnsignedByte},      {"s8", SignedByte},        {"i8", SignedByte},
    {"byte", UnsignedByte},    {"char", 1},               {"u16", UnsignedWord},
    {"s16", SignedWord},       {"i16", SignedWord},       {"word", UnsignedWord},
    {"u24", Unsigned24},       {"s24", Signed24},         {"i24", Signed24},
    {"u32", UnsignedLong},     {"s32", SignedLong},       {"i32", SignedLong},
    {"dword", UnsignedLong},   {"u64", Unsigned64},       {"s64", Signed64},
    {"i64", Signed64},         {"u16be", UnsignedWordBe}, {"s16be", SignedWordBe},
    {"i16be", SignedWordBe},   {"u32be", UnsignedLongBe}, {"s32be", SignedLongBe},
    {"i32be", SignedLongBe},   {"f32", Float32},          {"float", Float32},
    {"f32be", Float32Be},      {"f64", Float64},          {"double", Float64},
    {"real48", PascalReal},    {"bcd8", Bcd8},            {"bcd16", Bcd16},
    {"bcd32", Bcd32},
};

// "char[8]" or "text[8]": a text of that many letters ended by a 0.
std::optional<int> TextOfLetters(std::string_view words) {
    for (std::string_view prefix : {"char[", "text["}) {
        if (words.substr(0, prefix.size()) != prefix || words.back() != ']') continue;
        const std::string_view digits = words.substr(prefix.size(), words.size() - prefix.size() - 1);
        int letters = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), letters);
        if (error == std::errc() && end == digits.data() + digits.size() && letters >= 1 && letters <= 20)
            return letters;
    }
    return std::nullopt;
}
} // namespace

std::string TypeWords(int code) {
    if (!IsValidType(code)) return std::to_string(code);
    return std::string(TrimRight(TypeLabel(code))) + " (" + Collapsed(TypeRangeText(code)) + ")";
}

std::optional<int> TypeFromWords(std::string_view words) {
    const std::string wanted = Squeezed(words);
    if (wanted.empty()) return std::nullopt;
    int code = 0;
    auto [end, error] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), code);
    if (error == std::errc() && end == wanted.data() + wanted.size())
        return IsValidType(code) ? std::optional<int>(code) : std::nullopt;
    for (int i = 0; i < TypeCount(); ++i)
        if (Squeezed(TypeWords(TypeCodeAt(i))) == wanted) return TypeCodeAt(i);
    for (const ShortName& name : ShortNames)
        if (name.Name == wanted) return name.Code;
    return TextOfLetters(wanted);
}
