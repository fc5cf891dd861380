// Reading definitions into a module: the three forms, each row checked as
// the Edit Variable dialog checks one.
#include "cli/ImportModule.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "cli/ScriptCommandLine.h"
#include "cli/ScriptFormats.h"
#include "game/ValueCodec.h"
#include "text/Cp437.h"
#include "text/Text.h"

// Reads the whole file at hostPath into text. It returns an empty ImportFileRead on success.
// Otherwise it returns a status and a line that starts with the path as PrintableText shows it. A
// failure before the size check leaves text untouched. A failure after it leaves text sized to the
// file but only partly filled, so callers must test Status before using text.
ImportFileRead ReadImportFile(const std::string& hostPath, std::string& text) {
    const std::string shown = PrintableText(hostPath);
    // O_NONBLOCK keeps an open of a FIFO from waiting for a writer, so fstat can refuse it.
    // O_CLOEXEC keeps the descriptor out of any child process.
    const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // errno is read before any other call can change it. ENOTDIR covers a path whose directory
        // part is a file. Both count as "not there" (ScriptNotFound, 3). Every other failure is
        // ScriptFileError (4).
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        return {missing ? ScriptNotFound : ScriptFileError,
                shown + (missing ? ": the file is not there" : ": the file cannot be read: " + std::string(std::strerror(errno)))};
    }
    struct stat info{};
    // Only a regular file passes, so a directory, FIFO or device is refused. Each early return
    // closes the descriptor first.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return {ScriptFileError, shown + ": not a plain file"};
    }
    // The limit is checked before any buffer is made. A 2097152-byte file is over 1048576 and is
    // refused with ScriptRefused (2), and nothing is allocated.
    if (info.st_size > MaxImportBytes) {
        close(fd);
        return {ScriptRefused, shown + ": " + std::to_string(info.st_size) + " bytes is no table of definitions (at most " +
                                   std::to_string(MaxImportBytes) + ")"};
    }
    // The buffer is sized from fstat. The loop then fills it across as many reads as the kernel
    // returns.
    text.assign(static_cast<size_t>(info.st_size), '\0');
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = read(fd, text.data() + got, text.size() - got);
        // An interrupted read is retried. A read of 0 (the file ended early, for example because
        // it shrank) or an error ends the loop, and the size check below reports the short read.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    if (got != text.size()) return {ScriptFileError, shown + ": the file could not be read whole"};
    return {};
}

namespace {
// The reasons a whole file is refused: control bytes (a binary file), too
// many lines, a line too long. Empty when none holds.
std::string DamageOf(std::string_view text) {
    // Lines count from 1, the same numbering Lines() gives by index + 1, so messages here and row
    // messages agree.
    int line = 1;
    int64_t lineLength = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            ++line;
            lineLength = 0;
            if (line > MaxImportLines)
                return "more than " + std::to_string(MaxImportLines) +
                       " lines; a module holds at most 1000 variables, so this is no table of definitions";
            continue;
        }
        // Tab and carriage return are allowed because tab separates text-form fields and CR ends
        // CRLF lines. Bytes 0x80 and above pass, so UTF-8 names reach the per-row check, which
        // converts them to the PC character set.
        if ((byte < 0x20 && c != '\t' && c != '\r') || byte == 0x7F)
            return "line " + std::to_string(line) + " holds binary bytes (" + PrintableText(std::string(1, c)) +
                   "); this is no table of definitions, and nothing was added";
        // The length counts bytes, including tabs and CRs, not characters. A line of 401 bytes is
        // refused, and so is a shorter line of multibyte UTF-8 if its bytes pass 400.
        if (++lineLength > MaxImportLineLength)
            return "line " + std::to_string(line) + " is longer than " + std::to_string(MaxImportLineLength) +
                   " characters; this is no table of definitions, and nothing was added";
    }
    return {};
}

// Spaces and tabs are stripped at both ends, but CR only at the end, where a CRLF line leaves it.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// An offset as typed: decimal, "$" or "0x" and hexadecimal digits.
std::optional<int64_t> OffsetFrom(std::string_view typed) {
    // "0x1F" is rewritten as "$1F" so TextToWideNumber sees one hexadecimal form. A bare "0x" has
    // size 2, is not rewritten, and fails later as a number.
    std::string text(Trimmed(typed));
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = "$" + text.substr(2);
    // Inner blanks and signs are rejected, so "-3", "+3" and "1 2" are no offsets. Negative
    // offsets can therefore only arise elsewhere.
    if (text.empty() || text.find_first_of(" +-") != std::string::npos) return std::nullopt;
    const WideNumber n = TextToWideNumber(text);
    // The cap keeps every accepted offset inside int32_t for VariableRecord::Offset. "$80000000"
    // is 2147483648, one over INT32_MAX, and is refused.
    if (!n.Ok || n.Magnitude > uint64_t(INT32_MAX)) return std::nullopt;
    return static_cast<int64_t>(n.Magnitude);
}

// One row as read, before the module and the file are asked.
struct Row {
    int Line = 0;
    // OffsetText and TypeText keep the typed forms so refusals can quote them even when parsing
    // failed.
    std::optional<int64_t> Offset; // none: not a number
    std::string OffsetText;
    // Type is empty when TypeFromWords did not recognise TypeText.
    std::optional<int> Type;
    std::string TypeText;
    std::string Name; // UTF-8 as typed
    // The reader fills this in when the row cannot be judged at all, for example a table row with
    // no offset or a CSV record with too few fields. RowRefusal reports it before any other check.
    std::string Refusal; // set when the row's shape is already wrong
};

// ---- the three forms ---------------------------------------------------------

std::vector<std::string_view> Lines(std::string_view text) {
    // The text is split at each '\n' and one trailing CR is dropped per line. A final newline adds
    // no empty last line, because the loop stops at text.size(). An empty text gives no lines.
    std::vector<std::string_view> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// Blank lines and lines whose first non-blank character is '#' are skipped by all three readers
// when choosing rows, but they still count for line numbers.
bool SkippedLine(std::string_view line) {
    const std::string_view t = Trimmed(line);
    return t.empty() || t.front() == '#';
}

// The first word of a line and the rest after the blanks or the tab that
// follow it.
std::string_view FirstWord(std::string_view line, std::string_view& rest) {
    // Leading blanks are skipped and the word ends at the first blank or tab. After the word,
    // exactly one tab is consumed, or else every following space. "12\tu16\tHP" gives "12" and
    // rest "u16\tHP". "12   u16 HP" gives "12" and rest "u16 HP".
    line = line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
    const size_t end = std::min(line.find_first_of(" \t"), line.size());
    rest = line.substr(end);
    if (!rest.empty() && rest.front() == '\t') rest.remove_prefix(1);
    else rest = rest.substr(std::min(rest.find_first_not_of(' '), rest.size()));
    return line.substr(0, end);
}

// "OFFSET<tab>TYPE<tab>NAME", or with blanks when the type is one word.
Row TextRow(std::string_view line, int number) {
    Row row;
    row.Line = number;
    std::string_view rest;
    row.OffsetText = FirstWord(line, rest);
    row.Offset = OffsetFrom(row.OffsetText);
    // If a tab is still left, the type is everything before it, trimmed, so a type of several
    // words works. The name keeps all text after that tab, inner blanks included. Without a tab,
    // "$10 u16 Gold coins" gives offset 16, type "u16" and name "Gold coins".
    const size_t tab = rest.find('\t');
    if (tab != std::string_view::npos) {
        row.TypeText = Trimmed(rest.substr(0, tab));
        row.Name = rest.substr(tab + 1);
    } else {
        row.TypeText = FirstWord(rest, rest);
        row.Name = rest;
    }
    if (!row.Name.empty() && row.Name.back() == '\r') row.Name.pop_back();
    row.Type = TypeFromWords(row.TypeText);
    return row;
}

// Each row's line number is its index + 1 among all lines, skipped ones included, so it matches
// the file as an editor shows it.
std::vector<Row> TextRows(const std::vector<std::string_view>& lines) {
    std::vector<Row> rows;
    for (size_t i = 0; i < lines.size(); ++i)
        if (!SkippedLine(lines[i])) rows.push_back(TextRow(lines[i], static_cast<int>(i + 1)));
    return rows;
}

// "@ OFFSET" lines and "TYPE NAME" rows; a row of a type not known leaves
// the offsets after it unknown until the next "@".
std::vector<Row> TableRows(const std::vector<std::string_view>& lines) {
    std::vector<Row> rows;
    // next is the offset the next row gets. It is empty before the first "@" line and after an "@"
    // line that gave no offset. known turns false after a row of unrecognised type, whose size
    // cannot be added.
    std::optional<int64_t> next;
    bool known = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (SkippedLine(lines[i])) continue;
        const std::string_view line = Trimmed(lines[i]);
        Row row;
        row.Line = static_cast<int>(i + 1);
        // An "@" line sets next and makes offsets known again. An unreadable one is reported as a
        // row of its own and leaves next empty, so the rows after it are refused until a good "@".
        if (line.front() == '@') {
            next = OffsetFrom(line.substr(1));
            known = true;
            if (!next) {
                row.Refusal = "'" + PrintableText(line) + "' gives no offset";
                rows.push_back(row);
            }
            continue;
        }
        std::string_view rest;
        row.TypeText = FirstWord(line, rest);
        row.Name = rest;
        row.Type = TypeFromWords(row.TypeText);
        // When there is no offset and known is false, the refusal is left empty here and filled in
        // as "no offset" below.
        if (!next) row.Refusal = known ? "no offset yet: the table starts with a line '@ OFFSET'" : "";
        if (next && !known) row.Refusal = "it follows a row of unknown size; give its offset with a line '@ OFFSET'";
        if (next && known) {
            row.Offset = *next;
            row.OffsetText = std::to_string(*next);
        }
        // Each known type advances next by its size. After "@ $10", "u16 A" and "u8 B", A lies at
        // 16 and B at 16 plus TypeSize of u16. An unrecognised type stops the counting instead.
        if (row.Type && next && known) *next += TypeSize(*row.Type);
        else if (!row.Type) known = false;
        // This catches the one case left with neither offset nor reason: rows with no "@" yet
        // after an unknown type.
        if (row.Refusal.empty() && !row.Offset) row.Refusal = "no offset";
        rows.push_back(row);
    }
    return rows;
}

// Header names are compared trimmed and in lower case, so " Offset" matches "offset". The first
// matching column wins, and -1 means none.
int ColumnOf(const std::vector<std::string>& header, std::string_view name) {
    for (size_t i = 0; i < header.size(); ++i)
        if (LowerCaseText(std::string(Trimmed(header[i]))) == name) return static_cast<int>(i);
    return -1;
}

std::vector<Row> CsvRows(std::string_view text, std::string& damage) {
    std::vector<Row> rows;
    const CsvRead csv = ReadCsv(text);
    // A CSV that cannot be parsed is whole-file damage, so no row of it is added.
    if (!csv.Ok) {
        damage = "line " + std::to_string(csv.BadLine) + ": a quote is left open or stray text follows one";
        return rows;
    }
    const std::vector<std::string>& header = csv.Records.front().Fields;
    const int name = ColumnOf(header, "name"), offset = ColumnOf(header, "offset"), type = ColumnOf(header, "type");
    if (name < 0 || offset < 0 || type < 0) {
        damage = "the CSV header must name the columns name, offset and type";
        return rows;
    }
    // needed is the highest of the three column indices plus one. With the header
    // "offset,type,name,value", name is 2 and needed is 3, so a record of three fields is enough
    // and extra columns are ignored.
    const size_t needed = static_cast<size_t>(std::max({name, offset, type})) + 1;
    for (size_t i = 1; i < csv.Records.size(); ++i) {
        const CsvRecord& record = csv.Records[i];
        Row row;
        row.Line = record.Line;
        // A record of one blank field is an empty line and is skipped without a refusal.
        if (record.Fields.size() == 1 && Trimmed(record.Fields[0]).empty()) continue;
        if (record.Fields.size() < needed) {
            row.Refusal = "too few fields";
            rows.push_back(row);
            continue;
        }
        row.Name = record.Fields[static_cast<size_t>(name)];
        row.OffsetText = record.Fields[static_cast<size_t>(offset)];
        row.Offset = OffsetFrom(row.OffsetText);
        row.TypeText = record.Fields[static_cast<size_t>(type)];
        row.Type = TypeFromWords(row.TypeText);
        rows.push_back(row);
    }
    return rows;
}

// A first line counts as a CSV header if it starts with "name," or if it holds a comma and both
// the words "name" and "offset", in any case. "Offset,Type,Name" therefore qualifies.
bool IsCsvHeader(std::string_view line) {
    const std::string lower = LowerCaseText(std::string(Trimmed(line)));
    return lower.rfind("name,", 0) == 0 || (lower.find(',') != std::string::npos && lower.find("name") != std::string::npos &&
                                            lower.find("offset") != std::string::npos);
}

// Which form the file is in: CSV by its header on the first line that
// carries something, a table by any "@" line, text otherwise.
std::vector<Row> ReadRows(std::string_view text, std::string& damage) {
    // Only the first non-skipped line can make the file CSV. Otherwise the first "@" on any
    // non-skipped line, the first line included, makes it a table. Text form is the fallback when
    // neither is found.
    const std::vector<std::string_view> lines = Lines(text);
    bool first = true;
    for (std::string_view line : lines) {
        if (SkippedLine(line)) continue;
        if (first && IsCsvHeader(line)) return CsvRows(text, damage);
        first = false;
        if (Trimmed(line).front() == '@') return TableRows(lines);
    }
    return TextRows(lines);
}

// ---- checking and adding -----------------------------------------------------------

bool InTable(const VariableTable& table, int count, const VariableRecord& record) {
    // Only the first count records are compared, so rows added earlier in the same import count as
    // well. Name bytes and offset must both match, and type is not compared: the same name at the
    // same offset with another type is skipped.
    for (int i = 0; i < count; ++i)
        if (table.Records[i].Name.Str() == record.Name.Str() && int32_t(table.Records[i].Offset) == int32_t(record.Offset))
            return true;
    return false;
}

// Why a row cannot become a variable; empty when it can.
std::string RowRefusal(const Row& row, int32_t saveFileSize, VariableRecord& record) {
    // The checks run in order and the first failure is the one reported. record is filled only
    // when every check passes.
    if (!row.Refusal.empty()) return row.Refusal;
    if (!row.Offset) return "'" + PrintableText(row.OffsetText) + "' is no offset";
    if (!row.Type) return "'" + PrintableText(row.TypeText) + "' is no type Tessaly knows";
    const std::optional<std::string> name = Utf8ToCp437(row.Name);
    if (!name) return "the name holds a character the PC character set lacks";
    // The limit counts bytes after conversion, one per character of the PC character set.
    if (name->size() > 20) return "the name '" + PrintableText(row.Name) + "' is longer than 20 letters";
    switch (CheckDefinition(*row.Offset, TypeSize(*row.Type), saveFileSize)) {
    case DefinitionCheck::Fits: break;
    case DefinitionCheck::NegativeOffset: return "the offset is negative";
    case DefinitionCheck::PastEndOfFile:
        return "it reaches past the end of the saved game file (" + std::to_string(saveFileSize) + " bytes)";
    }
    // record is reset before it is filled, so no field survives from a previous use.
    record = VariableRecord{};
    record.Name.Set(*name);
    record.Offset = static_cast<int32_t>(*row.Offset);
    record.Type = static_cast<int8_t>(*row.Type);
    return {};
}

// The name is converted back to UTF-8 for messages. The offset is shown in decimal.
std::string RowWords(const VariableRecord& record) {
    return "'" + Cp437ToUtf8(record.Name.Str()) + "' at " + std::to_string(int32_t(record.Offset)) + ", " +
           TypeWords(record.Type);
}
} // namespace

ImportReport ImportIntoTable(std::string_view text, VariableTable& table, int32_t saveFileSize) {
    ImportReport report;
    // The whole-file check comes first, so damaged input neither parses nor adds anything.
    if (!(report.Damage = DamageOf(text)).empty()) return report;
    // ReadRows sets Damage only for CSV problems; a damaged CSV also returns no rows.
    const std::vector<Row> rows = ReadRows(text, report.Damage);
    if (!report.Damage.empty()) return report;
    // count is kept locally while rows are added and stored to VariableCount once, before sorting.
    int count = table.VariableCount;
    for (const Row& row : rows) {
        const std::string at = "line " + std::to_string(row.Line) + ": ";
        VariableRecord record{};
        std::string refusal = RowRefusal(row, saveFileSize, record);
        // The duplicate test runs only for rows that passed every check. A skipped row is neither
        // added nor refused.
        if (refusal.empty() && InTable(table, count, record)) {
            report.Lines += at + "skipped " + RowWords(record) + ": already in the module\n";
            ++report.Skipped;
            continue;
        }
        // The room check comes after the duplicate test, so in a full module a duplicate row is
        // skipped, not refused.
        if (refusal.empty() && count >= MaxVariables)
            refusal = "the module holds " + std::to_string(MaxVariables) + " variables, as many as it may";
        if (!refusal.empty()) {
            report.Refusals.push_back(at + "refused: " + refusal);
            continue;
        }
        // The new record goes at the end with an empty value text. Reading its value is left to
        // the caller.
        table.Records[count] = record;
        table.ValueTexts[count] = ValueText{};
        ++count;
        report.Lines += at + "added " + RowWords(record) + "\n";
        ++report.Added;
    }
    table.VariableCount = count;
    int current = 0;
    // Records and their value texts are sorted together, so rows appended in file order end up by
    // offset.
    SortByOffset(table.Records, table.ValueTexts, count, current);
    // The summary line always comes last, even when nothing was added.
    report.Lines += std::to_string(report.Added) + " added, " + std::to_string(report.Skipped) + " skipped, " +
                    std::to_string(report.Refusals.size()) + " refused\n";
    return report;
}
