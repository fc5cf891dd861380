// The open game's checksum rules at work on its saved game file.
#include "game/GameChecksums.h"

#include <algorithm>

namespace {
// A change: where, and what the file held there before.
struct Change {
    // Before's length is also the change's length in bytes.
    int64_t Offset;
    std::string Before;
};

// Half-open spans: [10,12) and [11,12) overlap, [10,12) and [12,13) do not.
bool Overlaps(int64_t a, int64_t aCount, int64_t b, int64_t bCount) { return a < b + bCount && b < a + aCount; }

// Whether the change can alter the rule's sum. The neighbour XOR pairs a
// range's first byte with nothing before it, so the ranges alone tell.
// The variables' bytes are not known here: such a rule is always taken.
bool ChangeTouches(const ChecksumRule& rule, int64_t size, const Change& c) {
    return rule.Kind == SumKind::VariableSum || RangesTouch(rule, size, c.Offset, std::ssize(c.Before));
}

void FollowChange(ChecksumState& state, const ByteSource& file, const Change& c) {
    for (size_t i = 0; i < state.File.Rules.size(); ++i) {
        const ChecksumRule& rule = state.File.Rules[i];
        // Rules that were not placed have no sum to follow; the others have their sum carried
        // forward from its previous value with the old bytes.
        if (!state.Checks[i].Placed || !ChangeTouches(rule, file.Size, c)) continue;
        state.Sums[i] = SumAfterChange(rule, state.Sums[i], file, c.Offset, c.Before, state.Values);
    }
}

std::string ReadBytes(const ByteSource& file, int64_t offset, int64_t count) {
    std::string bytes(size_t(count), '\0');
    // A short or failed read shortens the string to what was read, never below zero bytes.
    bytes.resize(size_t(std::max<int64_t>(0, file.Read(offset, reinterpret_cast<uint8_t*>(bytes.data()), count))));
    return bytes;
}

// The checks told again from the sums and the stored bytes as they are.
void RetellChecks(ChecksumState& state, const ByteSource& file) {
    for (size_t i = 0; i < state.File.Rules.size(); ++i) {
        RuleCheck& check = state.Checks[i];
        if (!check.Placed) continue;
        const ChecksumRule& rule = state.File.Rules[i];
        // A store cut short by the file's end reads shorter than StoredBytes gives, so the rule
        // cannot hold.
        const std::string stored = ReadBytes(file, StoreOffset(rule, file.Size), rule.StoreSize);
        check.Computed = FinishedSum(rule, state.Sums[i]);
        check.Holds = stored == StoredBytes(rule, check.Computed);
        check.Stored = 0;
        for (int k = 0; k < rule.StoreSize && k < std::ssize(stored); ++k) {
            // Rebuilds the number with the most significant byte first: little endian bytes 0x34
            // 0x12 take index 1 then 0, giving 0x1234.
            const int at = rule.StoreBigEndian ? k : rule.StoreSize - 1 - k;
            check.Stored = (check.Stored << 8) | uint8_t(stored[size_t(at)]);
        }
    }
}

// Writes the rule's stored bytes as computed, when they differ; the change
// is returned for the sums to follow.
bool WriteStore(ChecksumState& state, const ByteSource& file, size_t i, const StoreWriter& write, Change& made) {
    const ChecksumRule& rule = state.File.Rules[i];
    const int64_t at = StoreOffset(rule, file.Size);
    const std::string bytes = StoredBytes(rule, FinishedSum(rule, state.Sums[i]));
    std::string before = ReadBytes(file, at, rule.StoreSize);
    // Nothing is written or returned when the store is already right, so the caller has no change
    // to follow.
    if (before == bytes) return false;
    write(at, bytes);
    // The old store bytes go with the change, so rules whose ranges cover this store can follow
    // it.
    made = {at, std::move(before)};
    return true;
}
} // namespace

ByteSource OpenFileBytes(DosFile& file) {
    ByteSource source;
    // A file that cannot be read reads as short: its rules do not hold.
    if (TryFileSizeInBytes(file, source.Size) != DosOk) source.Size = 0;
    // The reader holds the DosFile by reference, so the ByteSource must not outlive it; a failed
    // read still returns the count it got.
    source.Read = [&file](int64_t offset, uint8_t* into, int64_t count) {
        int64_t read = 0;
        TryReadBytesAt(file, offset, into, count, read);
        return read;
    };
    return source;
}

void LoadRulesFile(ChecksumState& state, const std::string& dosPath) {
    // The variables' values survive the reload: they are moved out, the state is reset, and they
    // are moved back.
    VariableValue values = std::move(state.Values);
    state = ChecksumState{};
    state.RulesPath = dosPath;
    state.Values = std::move(values);
    if (!FileExists(dosPath)) return;
    state.Found = true;
    DosFile file;
    AssignFile(file, dosPath);
    if (const int e = TryOpenFileForReading(file, 1)) {
        state.File.Problems.push_back({0, "the rules file cannot be read: " + DosErrorMeaning(e)});
        return;
    }
    int64_t size = 0;
    if (const int e = TryFileSizeInBytes(file, size)) {
        state.File.Problems.push_back({0, "the rules file cannot be read: " + DosErrorMeaning(e)});
    } else if (size > LargestRulesFile) {
        state.File.Problems.push_back({0, "the rules file is larger than 1 MiB: it was not read"});
    } else {
        state.Text.resize(size_t(size));
        int64_t read = 0;
        if (const int readError = TryReadBytesAt(file, 0, state.Text.data(), size, read))
            state.File.Problems.push_back({0, "the rules file cannot be read: " + DosErrorMeaning(readError)});
        // After a read error Text keeps only what was read and the rules are not parsed, since
        // Problems is no longer empty.
        state.Text.resize(size_t(read));
        if (state.File.Problems.empty()) state.File = ReadRulesText(state.Text);
    }
    CloseFile(file);
}

void CheckAllRules(ChecksumState& state, const ByteSource& file) {
    // Checks and Sums are sized to the rules so that one index serves all three; an unplaced rule
    // keeps sum 0.
    state.Checks.assign(state.File.Rules.size(), RuleCheck{});
    state.Sums.assign(state.File.Rules.size(), 0);
    for (size_t i = 0; i < state.File.Rules.size(); ++i) {
        state.Checks[i] = CheckRule(state.File.Rules[i], file, state.Values);
        if (state.Checks[i].Placed) state.Sums[i] = RuleSum(state.File.Rules[i], file, state.Values);
    }
}

std::vector<std::string> RulesProblemLines(const ChecksumState& state) {
    std::vector<std::string> lines;
    // Lines of 0 or below get no "Line n: " prefix.
    auto lineText = [](int line) { return line > 0 ? "Line " + std::to_string(line) + ": " : std::string(); };
    for (const RuleProblem& p : state.File.Problems) lines.push_back(lineText(p.Line) + p.What + ".");
    for (size_t i = 0; i < state.File.UnknownKinds.size(); ++i)
        lines.push_back(lineText(state.File.UnknownKindLines[i]) + "\"" + state.File.UnknownKinds[i] +
                        "\" lines are kept but not used by this version.");
    for (size_t i = 0; i < state.Checks.size(); ++i)
        if (!state.Checks[i].Placed) lines.push_back(lineText(state.File.Rules[i].Line) + state.Checks[i].Why + ".");
    return lines;
}

void KeepChecksums(ChecksumState& state, const ByteSource& file, int64_t offset, const std::string& before,
                   const StoreWriter& write) {
    if (state.File.Rules.empty()) return;
    // Every store written is added to the changes, so a later rule whose range covers an earlier
    // rule's store is rewritten as well. A later store inside an earlier rule's range updates that
    // rule's sum but leaves its store unwritten.
    std::vector<Change> changes{{offset, before}};
    FollowChange(state, file, changes[0]);
    for (size_t i = 0; i < state.File.Rules.size(); ++i) {
        const ChecksumRule& rule = state.File.Rules[i];
        if (!state.Checks[i].Placed) continue;
        const bool touched = std::any_of(changes.begin(), changes.end(), [&](const Change& c) { return ChangeTouches(rule, file.Size, c); });
        // The user's own bytes cover this store, so it is left as typed even when it no longer
        // matches.
        const bool typedOver = Overlaps(StoreOffset(rule, file.Size), rule.StoreSize, offset, std::ssize(before));
        Change made;
        if (touched && !typedOver && WriteStore(state, file, i, write, made)) {
            FollowChange(state, file, made);
            changes.push_back(std::move(made));
        }
    }
    // The checks are retold once, after all stores and sums have settled.
    RetellChecks(state, file);
}

void FollowReplayedBytes(ChecksumState& state, const ByteSource& file, int64_t offset, const std::string& before) {
    if (state.File.Rules.empty()) return;
    // Only sums follow; the journal's bytes already hold the stores.
    FollowChange(state, file, {offset, before});
    RetellChecks(state, file);
}

bool FixRule(ChecksumState& state, const ByteSource& file, int index, const StoreWriter& write) {
    // An index out of range or an unplaced rule writes nothing and returns false.
    if (index < 0 || index >= std::ssize(state.File.Rules) || !state.Checks[size_t(index)].Placed) return false;
    Change made;
    if (!WriteStore(state, file, size_t(index), write, made)) return false;
    FollowChange(state, file, made);
    RetellChecks(state, file);
    return true;
}

bool AllRulesHold(const ChecksumState& state) {
    return std::all_of(state.Checks.begin(), state.Checks.end(), [](const RuleCheck& c) { return !c.Placed || c.Holds; });
}

std::string ChecksumStatus(const ChecksumState& state) {
    if (state.File.Rules.empty()) return "";
    // Rules are scanned in file order, so the first failing one is named.
    for (size_t i = 0; i < state.Checks.size(); ++i)
        if (!state.Checks[i].Holds) return "BAD " + state.File.Rules[i].Name;
    return "SUMS OK";
}
