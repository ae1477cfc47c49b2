// host/frame/frame.cpp — display memory through the DAC to 32-bit pixels.
//
// The conversion is one table look-up a pixel, so what it costs is memory accesses. Eight
// pixels are read at a time as one 64-bit word; when all eight hold the same index (most of a
// mode-13h screen is flat areas of one colour) one look-up fills them. Otherwise the indices are
// taken out of the word in registers, each entry is looked up, and on x86 the eight results
// leave in two 16-byte stores instead of eight small ones.
//
// The conversion of what changed goes a row at a time. While no colour changed, a row equal
// byte for byte to the one before is passed over whole, and in the others only the groups of
// eight that differ are converted. When a few entries changed colour (a drag moves one), a row
// is also searched for those entries, sixteen pixels at a time, and the groups showing one are
// converted too; when many did, a table marks them and every index is looked up in it; when all
// did, the whole screen is converted.
#include "host/frame/frame.h"

#include "host/png/png_file.h"

#include <algorithm>
#include <array>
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

// One group of eight through the table. A word equal to itself turned by a byte holds one index
// eight times (the cheapest test of that: two instructions).
inline void convert_chunk(uint64_t bytes, const uint32_t *table, uint32_t *dst) {
    if (bytes == std::rotl(bytes, 8)) {
        fill_chunk(table[bytes & 0xFFu], dst);
    } else {
        look_up_chunk(bytes, table, dst);
    }
}

inline uint64_t load_chunk(const uint8_t *src) {
    uint64_t bytes = 0;
    std::memcpy(&bytes, src, kChunk);
    return bytes;
}

// Whether one of the eight bytes of `word` is zero.
inline bool has_zero_byte(uint64_t word) {
    return ((word - kEveryByte) & ~word & (kEveryByte << 7)) != 0;
}

constexpr std::size_t kRowBytes = pc::kScreenWidth;
constexpr std::size_t kGroupsPerRow = kRowBytes / kChunk; // a group never spans two rows
static_assert(kRowBytes % 16 == 0 && kGroupsPerRow <= 64);

// The entries whose colour changed between two palettes, and the search for them in a screen.
// Up to kFewEntries are searched for one by one; more are marked in a table.
class Recoloured {
  public:
    static constexpr std::size_t kFewEntries = 8;

    Recoloured(const Palette32 &now, const Palette32 &before) {
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i] != before[i]) {
                marked_[i] = 1;
                if (count_ < kFewEntries) {
                    few_[count_] = static_cast<uint8_t>(i);
                }
                ++count_;
            }
        }
        for (std::size_t k = std::min(count_, kFewEntries); k < kFewEntries; ++k) {
            few_[k] = few_[0]; // searching for the first again finds nothing new
        }
#if defined(__SSE2__)
        for (std::size_t k = 0; k < kFewEntries; ++k) {
            few_vectors_[k] = _mm_set1_epi8(static_cast<char>(few_[k]));
        }
#endif
    }

    std::size_t count() const {
        return count_;
    }

    // The groups of eight of a row that must be converted, bit g for the group at pixel 8g:
    // those whose indices differ from `before`'s and those showing an entry whose colour
    // changed.
    uint64_t groups_in_row(const uint8_t *now, const uint8_t *before) const {
        if (count_ == 0 && std::memcmp(now, before, kRowBytes) == 0) {
            return 0; // most rows of most frames
        }
#if defined(__SSE2__)
        switch (count_) {
        case 0:
            return search_row<0>(now, before);
        case 1:
            return search_row<1>(now, before);
        case 2:
            return search_row<2>(now, before);
        case 3:
        case 4:
            return search_row<4>(now, before);
        case 5:
        case 6:
        case 7:
        case 8:
            return search_row<8>(now, before);
        default:
            break;
        }
#endif
        uint64_t groups = 0;
        for (std::size_t g = 0; g < kGroupsPerRow; ++g) {
            uint64_t bytes = load_chunk(now + g * kChunk);
            bool convert = bytes != load_chunk(before + g * kChunk);
            if (count_ <= kFewEntries) {
                for (std::size_t k = 0; k < count_ && !convert; ++k) {
                    convert = has_zero_byte(bytes ^ (few_[k] * kEveryByte));
                }
            } else {
                for (std::size_t k = 0; k < kChunk && !convert; ++k, bytes >>= 8) {
                    convert = marked_[bytes & 0xFFu] != 0;
                }
            }
            groups |= static_cast<uint64_t>(convert) << g;
        }
        return groups;
    }

  private:
#if defined(__SSE2__)
    // groups_in_row for the first N entries searched for, sixteen pixels at a time (the entries
    // past count_ repeat the first, so N may be more than count_).
    template <std::size_t N> uint64_t search_row(const uint8_t *now, const uint8_t *before) const {
        // A first look at the whole row, which most often finds nothing.
        __m128i any = _mm_setzero_si128();
        for (std::size_t j = 0; j < kRowBytes; j += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(now + j));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(before + j));
            any = _mm_or_si128(any, _mm_xor_si128(a, b));
            for (std::size_t k = 0; k < N; ++k) {
                any = _mm_or_si128(any, _mm_cmpeq_epi8(a, few_vectors_[k]));
            }
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF) {
            return 0;
        }
        uint64_t groups = 0;
        for (std::size_t j = 0; j < kRowBytes; j += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(now + j));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(before + j));
            __m128i found = _mm_xor_si128(a, b); // nonzero where a pixel must be converted
            for (std::size_t k = 0; k < N; ++k) {
                found = _mm_or_si128(found, _mm_cmpeq_epi8(a, few_vectors_[k]));
            }
            const auto idle = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(found, _mm_setzero_si128())));
            const std::size_t g = j / kChunk;
            groups |= static_cast<uint64_t>((idle & 0xFFu) != 0xFFu) << g;
            groups |= static_cast<uint64_t>((idle >> 8) != 0xFFu) << (g + 1);
        }
        return groups;
    }
#endif

    std::array<uint8_t, 256> marked_{};
    std::array<uint8_t, kFewEntries> few_{};
    std::size_t count_ = 0;
#if defined(__SSE2__)
    __m128i few_vectors_[kFewEntries]; // not std::array: GCC drops __m128i's alignment there
#endif
};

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
        convert_chunk(load_chunk(src + i), table, dst + i);
    }
}

Rows convert_changed(std::span<const uint8_t, pc::kDisplayBytes> pixels,
                     std::span<const uint8_t, pc::kDisplayBytes> previous_pixels,
                     const Palette32 &palette, const Palette32 &previous_palette,
                     std::span<uint32_t, pc::kDisplayBytes> out) {
    const Recoloured recoloured(palette, previous_palette);
    if (std::endian::native != std::endian::little || recoloured.count() == palette.size()) {
        convert(pixels, palette, out);
        return {0, pc::kScreenHeight};
    }
    const uint32_t *table = palette.data();
    Rows rows;
    for (int row = 0; row < pc::kScreenHeight; ++row) {
        const std::size_t at = static_cast<std::size_t>(row) * kRowBytes;
        const uint8_t *src = pixels.data() + at;
        uint64_t groups = recoloured.groups_in_row(src, previous_pixels.data() + at);
        if (groups == 0) {
            continue;
        }
        for (; groups != 0; groups &= groups - 1) {
            const auto g = static_cast<std::size_t>(std::countr_zero(groups)) * kChunk;
            convert_chunk(load_chunk(src + g), table, out.data() + at + g);
        }
        rows = rows.empty() ? Rows{row, 1} : Rows{rows.first, row - rows.first + 1};
    }
    return rows;
}

} // namespace frame
