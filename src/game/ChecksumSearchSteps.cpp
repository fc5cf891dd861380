/*
 * Gives the search's inline CrcStep its table and the register values before and after a run. A
 * rule of kind Crc32 always gets the common reflected CRC-32, whatever its fields say; any other
 * rule is read as CRC-16 from Poly, Initial, Reflect and XorOut, cut to 16 bits. A run is
 * CrcStart, one CrcStep a byte, then CrcFinish.
 */
#include "game/ChecksumSearchSteps.h"

namespace {
// Reverses the low `width` bits and drops the rest: Reflect(0x0001, 16) gives 0x8000.
uint32_t Reflect(uint32_t value, int width) {
    uint32_t out = 0;
    for (int bit = 0; bit < width; ++bit)
        if (value & (1u << bit)) out |= 1u << (width - 1 - bit);
    return out;
}

bool IsCrc32(const ChecksumRule& rule) { return rule.Kind == SumKind::Crc32; }
} // namespace

CrcTable MakeCrcTable(const ChecksumRule& rule) {
    CrcTable table;
    const bool crc32 = IsCrc32(rule);
    const int width = crc32 ? 32 : 16;
    const uint32_t poly = crc32 ? 0x04C11DB7u : rule.Poly & 0xFFFF;
    const bool reflected = crc32 || rule.Reflect;
    const uint32_t top = 1u << (width - 1);
    const uint32_t mask = crc32 ? 0xFFFFFFFFu : 0xFFFFu;
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t crc;
        // A reflected register shifts right, so it needs the polynomial bit-reversed as well.
        if (reflected) {
            const uint32_t reflectedPoly = Reflect(poly, width);
            crc = byte;
            for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ reflectedPoly : crc >> 1;
        } else {
            // An unreflected register takes the byte into its top 8 bits and shifts left, masked
            // so a CRC-16 entry stays within 16 bits.
            crc = byte << (width - 8);
            for (int bit = 0; bit < 8; ++bit) crc = crc & top ? ((crc << 1) ^ poly) & mask : (crc << 1) & mask;
        }
        table.Entry[byte] = crc;
    }
    return table;
}

uint32_t CrcStart(const ChecksumRule& rule) {
    // The search's CRC-32 is the common one, from an Initial of 0.
    if (IsCrc32(rule)) return 0xFFFFFFFFu;
    // The register of a reflected CRC runs bit-reversed, its start too.
    return rule.Reflect ? Reflect(rule.Initial & 0xFFFF, 16) : rule.Initial & 0xFFFF;
}

uint32_t CrcFinish(const ChecksumRule& rule, uint32_t crc) {
    // CRC-32 ignores XorOut. A reflected register already holds the output in reflected order, so
    // no further reversal is needed.
    return IsCrc32(rule) ? crc ^ 0xFFFFFFFFu : (crc ^ rule.XorOut) & 0xFFFF;
}
