#pragma once
// The open game's checksum rules at work: read from the rules file, checked
// against the saved game file, kept right after every write, fixed on
// request, and told in a few words on the screens.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fs/FileSystem.h"
#include "game/ChecksumState.h"

// A rules file larger than this is not read.
constexpr int64_t LargestRulesFile = 1 << 20;

// The bytes of an open file, for the rules to read.
ByteSource OpenFileBytes(DosFile& file);

// Reads the rules file at dosPath into the state (Found false, and nothing
// else, when there is none). A file that cannot be read, or is too large,
// is one problem on line 0.
void LoadRulesFile(ChecksumState& state, const std::string& dosPath);
// Every rule checked against the file; the sums taken afresh.
void CheckAllRules(ChecksumState& state, const ByteSource& file);
// What the user is told when the game opens: the lines that could not be
// read, the kinds this build does not know, and the rules that do not fit
// the file, a sentence each with its line number; empty when all is well.
std::vector<std::string> RulesProblemLines(const ChecksumState& state);

// Writes bytes at offset in the same step as the change being followed;
// what the file held there before is passed on, for the journal.
using StoreWriter = std::function<void(int64_t offset, const std::string& bytes)>;

// After Tessaly wrote the bytes at offset (which held `before`): every
// rule's sum follows the change; each rule whose ranges the change touched
// has its stored bytes written through `write` (and the sums follow that
// too), unless the change itself wrote into them: that rule is left as the
// user made it. Rules are taken in the file's order.
void KeepChecksums(ChecksumState& state, const ByteSource& file, int64_t offset, const std::string& before,
                   const StoreWriter& write);
// After an undo or redo put bytes back: the sums follow, nothing is written.
void FollowReplayedBytes(ChecksumState& state, const ByteSource& file, int64_t offset, const std::string& before);
// The stored bytes of rule index written as computed, when it fails.
// Returns whether there was something to write.
bool FixRule(ChecksumState& state, const ByteSource& file, int index, const StoreWriter& write);

// "" without rules; "SUMS OK" when every rule holds; otherwise the first rule
// that fails (or does not fit the file), as "BAD " and its name.
std::string ChecksumStatus(const ChecksumState& state);
// Whether every placed rule holds.
bool AllRulesHold(const ChecksumState& state);
