/*
 * Computes a checksum rule's value directly over bytes held in memory, and reads the value the
 * bytes store for it. RuleValueInMemory optionally zeroes the store in a copy, then starts the
 * accumulator from CrcStart or Initial. It carries that one accumulator through RunOver across
 * every range in order, then finishes a CRC, applies the final step and keeps StoreSize bytes.
 * MakeCrcTable builds the table that CrcStep reads, so table, start and step must agree on width
 * and reflection.
 */
#include "game/FoundRuleValue.h"

namespace {
// Reverses the low `width` bits and drops any above them, e.g. Reflect(0b0011, 4) gives 0b1100.
uint32_t Reflect(uint32_t value, int width) {
    uint32_t out = 0;
    for (int bit = 0; bit < width; ++bit)
        if (value & (1u << bit)) out |= 1u << (width - 1 - bit);
    return out;
}

bool IsCrc32(const ChecksumRule& rule) { return rule.Kind == SumKind::Crc32; }

// A word of `size` bytes from `at`; bytes past `end` count as 0, so a range
// of odd length ends in a part word.
uint32_t WordAt(const uint8_t* at, const uint8_t* end, int size, bool bigEndian) {
    uint32_t word = 0;
    for (int k = 0; k < size; ++k) {
        const uint32_t byte = at + k < end ? at[k] : 0;
        // Little endian puts byte k at shift 8*k: bytes 0x34 0x12 give 0x1234, or 0x0034 when the
        // range ends after 0x34.
        word |= byte << (8 * (bigEndian ? size - 1 - k : k));
    }
    return word;
}

uint32_t WordSize(SumKind kind) {
    return kind == SumKind::WordSum32 ? 4 : kind == SumKind::WordSum16 || kind == SumKind::WordXor16 ? 2 : 1;
}

// Carries the kind's running value over one range.
uint32_t RunOver(const ChecksumRule& rule, const CrcTable& table, uint32_t acc, const uint8_t* at, const uint8_t* end) {
    switch (rule.Kind) {
    case SumKind::ByteSum:
        for (; at < end; ++at) acc += *at;
        return acc;
    case SumKind::ByteXor:
        for (; at < end; ++at) acc ^= *at;
        return acc;
    case SumKind::WordSum16:
    case SumKind::WordSum32:
        // Steps by the word size, so a range whose length is not a multiple of it ends in a
        // zero-padded part word.
        for (const int size = WordSize(rule.Kind); at < end; at += size) acc += WordAt(at, end, size, rule.BigEndian);
        return acc;
    case SumKind::WordXor16:
        for (; at < end; at += 2) acc ^= WordAt(at, end, 2, rule.BigEndian);
        return acc;
    case SumKind::NeighbourXor:
        // Adds the XOR of each adjacent pair inside one range; a one-byte range adds nothing, and
        // pairs never span two ranges.
        for (; at + 1 < end; ++at) acc += static_cast<uint32_t>(at[0] ^ at[1]);
        return acc;
    case SumKind::RotateAdd:
        // The mask after the add keeps the sum inside Width; AddRotate needs none because
        // RotateLeft masks its own result.
        for (; at < end; ++at) acc = (RotateLeft(acc, rule.RotateBy, rule.Width) + *at) & WidthMask(rule.Width);
        return acc;
    case SumKind::AddRotate:
        for (; at < end; ++at) acc = RotateLeft(acc + *at, rule.RotateBy, rule.Width);
        return acc;
    case SumKind::Crc16:
    case SumKind::Crc32: {
        const int width = IsCrc32(rule) ? 32 : 16;
        // CRC-32 is always reflected and CRC-16 follows Reflect, matching how MakeCrcTable chose
        // its table.
        const bool reflected = IsCrc32(rule) || rule.Reflect;
        for (; at < end; ++at) acc = CrcStep(table, reflected, width, acc, *at);
        return acc;
    }
    // VariableSum leaves the accumulator untouched here.
    case SumKind::VariableSum: return acc;
    }
    return acc;
}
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
        if (reflected) {
            // A reflected table shifts right with the bit-reversed polynomial; otherwise the byte
            // sits in the top 8 bits and shifts left, masked to width.
            const uint32_t reflectedPoly = Reflect(poly, width);
            crc = byte;
            for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ reflectedPoly : crc >> 1;
        } else {
            crc = byte << (width - 8);
            for (int bit = 0; bit < 8; ++bit) crc = crc & top ? ((crc << 1) ^ poly) & mask : (crc << 1) & mask;
        }
        table.Entry[byte] = crc;
    }
    return table;
}

uint32_t CrcStart(const ChecksumRule& rule) {
    if (IsCrc32(rule)) return 0xFFFFFFFFu;
    // The register of a reflected CRC runs bit-reversed, its start too.
    return rule.Reflect ? Reflect(rule.Initial & 0xFFFF, 16) : rule.Initial & 0xFFFF;
}

uint32_t CrcFinish(const ChecksumRule& rule, uint32_t crc) {
    return IsCrc32(rule) ? crc ^ 0xFFFFFFFFu : (crc ^ rule.XorOut) & 0xFFFF;
}

uint32_t ApplyFinal(FinalStep step, uint32_t finalValue, uint32_t sum) {
    switch (step) {
    case FinalStep::None: return sum;
    case FinalStep::Not: return ~sum;
    // Wraps modulo 2^32: a sum of 1 gives 0xFFFFFFFF, later cut to StoreSize bytes.
    case FinalStep::Negate: return 0u - sum;
    case FinalStep::XorWith: return sum ^ finalValue;
    case FinalStep::SubtractFrom: return finalValue - sum;
    }
    return sum;
}

// Sizes of 4 or more return the value whole, which avoids a 32-bit shift; size 2 turns 0x12345
// into 0x2345.
uint32_t KeptToStore(uint32_t value, int size) { return size >= 4 ? value : value & ((1u << (8 * size)) - 1); }

// With FromEnd, size 100 and Value -1 give 99, the last byte.
int64_t PlaceInFile(const FilePlace& place, int64_t size) { return place.FromEnd ? size + place.Value : place.Value; }

uint32_t RuleValueInMemory(const ChecksumRule& rule, const std::vector<uint8_t>& bytes) {
    const int64_t size = static_cast<int64_t>(bytes.size());
    std::vector<uint8_t> zeroed;
    const uint8_t* data = bytes.data();
    // The stored bytes are zeroed in a copy, so they count as zero in the sum while the caller's
    // vector stays as it was.
    if (rule.StoredAsZero) {
        zeroed = bytes;
        const int64_t store = PlaceInFile(rule.StoreAt, size);
        for (int k = 0; k < rule.StoreSize; ++k) zeroed[static_cast<size_t>(store + k)] = 0;
        data = zeroed.data();
    }
    const bool crc = rule.Kind == SumKind::Crc16 || rule.Kind == SumKind::Crc32;
    const CrcTable table = crc ? MakeCrcTable(rule) : CrcTable{};
    uint32_t acc = crc ? CrcStart(rule) : rule.Initial;
    for (const ByteRange& range : rule.Ranges) {
        const int64_t first = PlaceInFile(range.First, size);
        const int64_t last = PlaceInFile(range.Last, size);
        // Last is inclusive, so the range's end pointer is one past it.
        acc = RunOver(rule, table, acc, data + first, data + last + 1);
    }
    if (crc) acc = CrcFinish(rule, acc);
    return KeptToStore(ApplyFinal(rule.Final, rule.FinalValue, acc), rule.StoreSize);
}

uint32_t StoredValueInMemory(const ChecksumRule& rule, const std::vector<uint8_t>& bytes) {
    const uint8_t* at = bytes.data() + PlaceInFile(rule.StoreAt, static_cast<int64_t>(bytes.size()));
    // StoreSize bytes read in the store's own byte order.
    return WordAt(at, at + rule.StoreSize, rule.StoreSize, rule.StoreBigEndian);
}
