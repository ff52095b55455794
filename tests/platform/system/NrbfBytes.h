#pragma once
// Hand-built binary-format streams for reader tests: each call appends one field.
#include <cstdint>
#include <string>
#include <string_view>

struct NrbfBytes {
    std::string out;
    NrbfBytes& U8(uint8_t v) { out.push_back((char)v); return *this; }
    NrbfBytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) U8((uint8_t)((uint32_t)v >> (8 * i)));
        return *this;
    }
    NrbfBytes& Str(std::string_view s) {  // length-prefixed, 7 bits per byte
        uint32_t n = (uint32_t)s.size();
        do { U8((uint8_t)((n & 0x7F) | (n > 0x7F ? 0x80 : 0))); n >>= 7; } while (n);
        out.append(s);
        return *this;
    }
    NrbfBytes& Header(int32_t root) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
};
