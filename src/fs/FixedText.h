#pragma once
// Fields of the program's fixed-size records, laid out byte for byte as in
// the files: a text of up to N characters takes N + 1 bytes (a length byte,
// then room for N characters), and a 32-bit number takes four bytes, least
// significant first. Neither needs alignment, so a record of them has no
// padding and can be read and written whole.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <int N>
struct FixedText {
    uint8_t Length;
    char Chars[N];

    // A length byte above N (a damaged or foreign file) counts as N.
    int Size() const { return std::min<int>(Length, N); }
    std::string Str() const { return std::string(Chars, static_cast<size_t>(Size())); }
    // Stores the first N characters; the bytes after them become zeros.
    void Set(std::string_view text) {
        size_t n = std::min<size_t>(text.size(), N);
        Length = static_cast<uint8_t>(n);
        std::memcpy(Chars, text.data(), n);
        std::memset(Chars + n, 0, N - n);
    }
    bool Empty() const { return Size() == 0; }
};

struct Le32 {
    uint8_t Bytes[4];

    operator int32_t() const {
        return static_cast<int32_t>(uint32_t(Bytes[0]) | uint32_t(Bytes[1]) << 8 |
                                    uint32_t(Bytes[2]) << 16 | uint32_t(Bytes[3]) << 24);
    }
    Le32& operator=(int32_t value) {
        uint32_t v = static_cast<uint32_t>(value);
        for (auto& b : Bytes) {
            b = static_cast<uint8_t>(v);
            v >>= 8;
        }
        return *this;
    }
};
