#pragma once
// The checksum search's own steps: one byte of a CRC or of a rotating sum,
// kept inline so the search's loops over every range stay fast. What a rule
// means is CheckRule's; these steps compute the same, and the search
// confirms every rule it offers with CheckRule.
#include <bit>
#include <cstdint>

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

// A rotating sum's accumulator of Width bits, rotated left by 1..Width-1.
template <int Width>
uint32_t Rotated(uint32_t value, int by) {
    if constexpr (Width == 32) {
        return std::rotl(value, by);
    } else {
        constexpr uint32_t mask = (1u << Width) - 1;
        return ((value << by) | (value >> (Width - by))) & mask;
    }
}

// Only the low `size` bytes of a result are stored and compared.
inline uint32_t KeptToStore(uint32_t value, int size) { return size >= 4 ? value : value & ((1u << (8 * size)) - 1); }
