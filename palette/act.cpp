// palette/act.cpp — reading and writing Adobe Color Tables.
#include "palette/act.h"

#include "palette/raw_rgb.h"
#include "palette/raw_vga.h"

namespace palconv {
namespace {

// Converts between the bytes of an Adobe Color Table and a Palette. Both directions rely on one
// layout: the RGB table fills the first kRawSize bytes, and the four trailer bytes, if present,
// follow directly. Decoding settles the length first, has the table read as raw RGB and then lets
// the trailer narrow the result. Encoding either builds a new file, adding the trailer only when
// it has something to say, or overwrites a copy of an existing one.
constexpr std::size_t kTrailerSize = 4;
constexpr unsigned kNoneInFile = 0xFFFF; // no transparent index

// The bytes are promoted to int before the shift, so the high one is not lost: 01 00 gives 256.
// The caller makes sure that at + 1 is inside the span.
unsigned big_endian_16(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<unsigned>(bytes[at] << 8 | bytes[at + 1]);
}

void put_big_endian_16(std::vector<uint8_t> &bytes, unsigned value) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
}

} // namespace

files::Outcome decode_act(std::span<const uint8_t> bytes, const std::string &file, Palette &out) {
    if (bytes.size() != kRawSize && bytes.size() != kRawSize + kTrailerSize) {
        return file + ": an ACT file is 768 or 772 bytes, this one has " +
               std::to_string(bytes.size());
    }
    // Filled locally and copied to `out` at the very end, so a refused trailer leaves the caller's
    // palette as it was.
    Palette palette;
    decode_rgb_table(bytes, palette);
    if (bytes.size() == kRawSize + kTrailerSize) {
        const unsigned count = big_endian_16(bytes, kRawSize);
        const unsigned transparent = big_endian_16(bytes, kRawSize + 2);
        if (count == 0 || count > kMaxColours) {
            return file + ": the trailer gives " + std::to_string(count) +
                   " colours; an ACT file holds 1 to 256";
        }
        palette.count = static_cast<int>(count);
        // An index beyond the colours used (FFFFh among them) marks none.
        palette.transparent = transparent < count ? static_cast<int>(transparent) : kNoTransparent;
        // Whatever the file stored past its count is reset and does not reach the palette.
        for (std::size_t i = count; i < kMaxColours; ++i) {
            palette.colours[i] = Rgb{};
        }
    }
    out = palette;
    return {};
}

// `model` must hold at least three bytes for each of the palette's colours, because the table is
// overwritten without a length check.
std::vector<uint8_t> encode_act_over(const Palette &palette, std::span<const uint8_t> model) {
    std::vector<uint8_t> out(model.begin(), model.end());
    for (std::size_t i = 0; i < static_cast<std::size_t>(palette.count); ++i) {
        out[3 * i] = palette.colours[i].r;
        out[3 * i + 1] = palette.colours[i].g;
        out[3 * i + 2] = palette.colours[i].b;
    }
    if (out.size() == kRawSize + kTrailerSize) {
        out[kRawSize] = static_cast<uint8_t>(palette.count >> 8);
        out[kRawSize + 1] = static_cast<uint8_t>(palette.count & 0xFF);
        // A model's index of 200 stays even when the count drops to 16; decode_act then reads it
        // as none, being beyond the count.
        if (palette.transparent != kNoTransparent) {
            out[kRawSize + 2] = static_cast<uint8_t>(palette.transparent >> 8);
            out[kRawSize + 3] = static_cast<uint8_t>(palette.transparent & 0xFF);
        }
    }
    return out;
}

std::vector<uint8_t> encode_act(const Palette &palette) {
    std::vector<uint8_t> bytes = encode_rgb_table(palette);
    // 16 colours without a transparent index end in 00 10 FF FF; 256 colours with index 0 end in
    // 01 00 00 00.
    if (palette.count < kMaxColours || palette.transparent != kNoTransparent) {
        put_big_endian_16(bytes, static_cast<unsigned>(palette.count));
        put_big_endian_16(bytes, palette.transparent == kNoTransparent
                                     ? kNoneInFile
                                     : static_cast<unsigned>(palette.transparent));
    }
    return bytes;
}

} // namespace palconv
