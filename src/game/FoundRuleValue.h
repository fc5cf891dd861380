#pragma once
// The checksum search's own arithmetic: one step of each running kind and a
// plain reading of a whole rule over bytes held in memory. The search uses
// the steps in its fast loops and the plain reading to confirm every rule it
// offers, so a slip in the fast loops can never reach the user.
#include <cstdint>
#include <vector>

#include "game/ChecksumRules.h"

// The 256 entries of a table-driven CRC: CRC-16 with the rule's Poly and
// Reflect, or the common CRC-32 (reflected 0x04C11DB7).
struct CrcTable {
    uint32_t Entry[256] = {};
};
CrcTable MakeCrcTable(const ChecksumRule& rule);

// The register a CRC starts from, and the next register after one byte.
uint32_t CrcStart(const ChecksumRule& rule);
inline uint32_t CrcStep(const CrcTable& table, bool reflected, int width, uint32_t crc, uint8_t byte) {
    if (reflected) return (crc >> 8) ^ table.Entry[(crc ^ byte) & 0xFF];
    const uint32_t mask = width == 32 ? 0xFFFFFFFFu : 0xFFFFu;
    return ((crc << 8) ^ table.Entry[((crc >> (width - 8)) ^ byte) & 0xFF]) & mask;
}
// The register as the CRC's value, before the rule's final step.
uint32_t CrcFinish(const ChecksumRule& rule, uint32_t crc);

inline uint32_t WidthMask(int width) { return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1; }
// RotateBy lies in 1..width-1.
inline uint32_t RotateLeft(uint32_t value, int by, int width) {
    const uint32_t mask = WidthMask(width);
    value &= mask;
    return ((value << by) | (value >> (width - by))) & mask;
}

// The rule's final step (Not, Negate, XOR with or subtract from FinalValue).
uint32_t ApplyFinal(FinalStep step, uint32_t finalValue, uint32_t sum);
// Only the low `size` bytes of a result are stored and compared.
uint32_t KeptToStore(uint32_t value, int size);

// An offset in a file of that size: counted from the end, "end" is the size
// and Value is added to it (end-1 is the last byte).
int64_t PlaceInFile(const FilePlace& place, int64_t size);

// What the rule computes over the bytes, its final step applied, kept to
// StoreSize bytes; ranges and store must lie inside the bytes, and
// VariableSum is not read here.
uint32_t RuleValueInMemory(const ChecksumRule& rule, const std::vector<uint8_t>& bytes);
// The value of the rule's stored bytes.
uint32_t StoredValueInMemory(const ChecksumRule& rule, const std::vector<uint8_t>& bytes);
