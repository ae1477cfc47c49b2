// host/frame/frame.cpp — display memory through the DAC to 32-bit pixels.
//
// The conversion is one table look-up a pixel, so what it costs is memory accesses. Eight
// pixels are read at a time as one 64-bit word; when all eight hold the same index (most of a
// mode-13h screen is flat areas of one colour) one look-up fills them. Otherwise the indices are
// taken out of the word in registers, each entry is looked up, and on x86 the eight results
// leave in two 16-byte stores instead of eight small ones.
#include "host/frame/frame.h"

#include "host/png/png_file.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace frame {
namespace {

constexpr std::size_t kChunk = 8;
static_assert(pc::kDisplayBytes % kChunk == 0);
constexpr uint64_t kEveryByte = 0x0101010101010101u;

// The pixels of a word in memory order (little-endian: the first pixel is the low byte).
inline uint32_t index_at(uint32_t half, int k) {
    return half >> (8 * k) & 0xFFu;
}

#if defined(__SSE2__)
inline __m128i entry(const uint32_t *table, uint32_t index) {
    return _mm_cvtsi32_si128(static_cast<int>(table[index]));
}

inline void look_up_chunk(uint64_t bytes, const uint32_t *table, uint32_t *dst) {
    const auto lo = static_cast<uint32_t>(bytes);
    const auto hi = static_cast<uint32_t>(bytes >> 32);
    const __m128i a =
        _mm_unpacklo_epi32(entry(table, index_at(lo, 0)), entry(table, index_at(lo, 1)));
    const __m128i b = _mm_unpacklo_epi32(entry(table, index_at(lo, 2)), entry(table, lo >> 24));
    const __m128i c =
        _mm_unpacklo_epi32(entry(table, index_at(hi, 0)), entry(table, index_at(hi, 1)));
    const __m128i d = _mm_unpacklo_epi32(entry(table, index_at(hi, 2)), entry(table, hi >> 24));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_unpacklo_epi64(a, b));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + 4), _mm_unpacklo_epi64(c, d));
}

inline void fill_chunk(uint32_t value, uint32_t *dst) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), v);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + 4), v);
}
#else
inline void look_up_chunk(uint64_t bytes, const uint32_t *table, uint32_t *dst) {
    for (std::size_t k = 0; k < kChunk; ++k, bytes >>= 8) {
        dst[k] = table[bytes & 0xFFu];
    }
}

inline void fill_chunk(uint32_t value, uint32_t *dst) {
    for (std::size_t k = 0; k < kChunk; ++k) {
        dst[k] = value;
    }
}
#endif

} // namespace

Palette32 palette32(std::span<const uint8_t, pc::kDacBytes> dac) {
    Palette32 out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const uint32_t r = png::vga_to_8bit(dac[3 * i]);
        const uint32_t g = png::vga_to_8bit(dac[3 * i + 1]);
        const uint32_t b = png::vga_to_8bit(dac[3 * i + 2]);
        out[i] = 0xFF000000u | r << 16 | g << 8 | b;
    }
    return out;
}

void convert(std::span<const uint8_t, pc::kDisplayBytes> pixels, const Palette32 &palette,
             std::span<uint32_t, pc::kDisplayBytes> out) {
    const uint8_t *src = pixels.data();
    const uint32_t *table = palette.data();
    uint32_t *dst = out.data();
    if constexpr (std::endian::native != std::endian::little) {
        for (std::size_t i = 0; i < pc::kDisplayBytes; ++i) {
            dst[i] = table[src[i]];
        }
        return;
    }
    for (std::size_t i = 0; i < pc::kDisplayBytes; i += kChunk) {
        uint64_t bytes = 0;
        std::memcpy(&bytes, src + i, kChunk);
        if (bytes == (bytes & 0xFFu) * kEveryByte) {
            fill_chunk(table[bytes & 0xFFu], dst + i);
        } else {
            look_up_chunk(bytes, table, dst + i);
        }
    }
}

} // namespace frame
