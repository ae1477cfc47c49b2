// A palette given to an indexed PNG chunk by chunk: the pixels, the bit depth, the interlacing
// and every other chunk stay as they were.
#include "png/png_chunks.h"
#include "png/png_file.h"
#include "support/png_chunks.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Builds one small indexed PNG in memory with libpng, gives it new palettes through
// png::replace_palette, and checks the result both decoded and chunk by chunk. The pixels are
// packed in fixture(), whose vectors outlive the call of emit(), and libpng's output is gathered
// piece by piece in a Memory. Success shows as an empty `why`; a refusal is known by its exact
// text and by an output that keeps its old content.
struct Memory {
    std::vector<uint8_t> bytes;
};

// libpng delivers the file in consecutive pieces, so each goes at the end. The io pointer is the
// Memory that emit() registered.
void append(png_structp png, png_bytep data, png_size_t length) {
    auto *memory = static_cast<Memory *>(png_get_io_ptr(png));
    memory->bytes.insert(memory->bytes.end(), data, data + length);
}

// Given in place of a null pointer, for which libpng would use its own flush and take the io
// pointer for a FILE.
void flush(png_structp) {}

// libpng writes the fixture: a 4-bit Adam7 picture of 5 x 3 pixels with 16 colours, two of them
// see-through, and a text chunk. Nothing with a destructor lives in this frame.
bool emit(Memory *out, png_bytepp rows, const png_color *palette, const png_byte *alpha,
          png_text *text) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // An error inside libpng jumps back here with a nonzero value. The jump runs no destructors,
    // so the vectors stay with the caller.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, append, flush);
    png_set_IHDR(png, info, 5, 3, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 16);
    // Alpha is given for entries 0 and 1 only; the other 14 count as opaque.
    png_set_tRNS(png, info, alpha, 2, nullptr);
    png_set_text(png, info, text, 1);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

const std::vector<uint8_t> kPixels = {0, 1, 2, 3, 4, 15, 14, 13, 12, 11, 5, 5, 6, 7, 8};

std::vector<uint8_t> fixture() {
    // Five pixels of 4 bits are 20 bits, so a row takes 3 bytes and the last half byte stays zero.
    std::vector<std::vector<uint8_t>> rows(3, std::vector<uint8_t>(3));
    for (std::size_t p = 0; p < kPixels.size(); ++p) {
        const std::size_t x = p % 5;
        // The left pixel of a pair goes in the high half: the first row 0, 1, 2, 3, 4 becomes
        // 0x01, 0x23, 0x40.
        rows[p / 5][x / 2] |= static_cast<uint8_t>(kPixels[p] << (x % 2 == 0 ? 4 : 0));
    }
    std::vector<png_bytep> pointers;
    for (auto &row : rows) {
        pointers.push_back(row.data());
    }
    std::vector<png_color> palette;
    for (int i = 0; i < 16; ++i) {
        palette.push_back({static_cast<png_byte>(i), static_cast<png_byte>(2 * i), 7});
    }
    const png_byte alpha[2] = {0, 128};
    char key[] = "Title";
    char words[] = "a picture of mine";
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = key;
    text.text = words;
    Memory out;
    // An ASSERT would not compile here, as it returns without a value.
    EXPECT_TRUE(emit(&out, pointers.data(), palette.data(), alpha, &text));
    return out.bytes;
}

TEST(ReplacePalette, KeepsEveryPixelAndEveryOtherChunkByteForByte) {
    const std::vector<uint8_t> before = fixture();
    std::vector<png::Rgb> palette(256, png::Rgb{9, 9, 9});
    palette[0] = {255, 0, 0};
    palette[15] = {0, 0, 255};
    std::vector<uint8_t> after;
    ASSERT_EQ(png::replace_palette(before, palette, after).why, "");

    png::IndexedImage image;
    ASSERT_EQ(png::decode_indexed(after, "after.png", image).why, "");
    EXPECT_EQ(image.pixels, kPixels);
    // A 4-bit picture indexes 16 entries: the palette keeps 16.
    ASSERT_EQ(image.palette.size(), 16u);
    EXPECT_EQ(image.palette[0], (png::Rgb{255, 0, 0}));
    EXPECT_EQ(image.palette[1], (png::Rgb{9, 9, 9}));
    EXPECT_EQ(image.palette[15], (png::Rgb{0, 0, 255}));

    const auto was = test::png_chunks(before);
    const auto now = test::png_chunks(after);
    ASSERT_EQ(now.size(), was.size());
    for (std::size_t i = 0; i < was.size(); ++i) {
        EXPECT_EQ(now[i].first, was[i].first) << i;
        if (was[i].first != "PLTE") {
            EXPECT_EQ(now[i].second, was[i].second) << was[i].first << " changed";
        }
    }
    const auto text = std::find_if(now.begin(), now.end(),
                                   [](const auto &chunk) { return chunk.first == "tEXt"; });
    ASSERT_NE(text, now.end());
    // The length is given because the text holds a zero byte: 5 + 1 + 17 = 23.
    EXPECT_EQ(std::string(text->second.begin(), text->second.end()),
              std::string("Title\0a picture of mine", 23));
}

TEST(ReplacePalette, KeepsTheColoursPastAShorterPalette) {
    std::vector<uint8_t> after;
    ASSERT_EQ(png::replace_palette(fixture(), std::vector<png::Rgb>{{1, 2, 3}}, after).why, "");
    png::IndexedImage image;
    ASSERT_EQ(png::decode_indexed(after, "after.png", image).why, "");
    ASSERT_EQ(image.palette.size(), 16u);
    EXPECT_EQ(image.palette[0], (png::Rgb{1, 2, 3}));
    // Entry 5 still has the fixture's colour (i, 2 * i, 7), as only entry 0 was given.
    EXPECT_EQ(image.palette[5], (png::Rgb{5, 10, 7}));
}

TEST(ReplacePalette, RefusesWhatItCannotKeepWithTheReason) {
    std::vector<uint8_t> broken = fixture();
    // After 8 signature bytes, 25 of IHDR and 4 of length, offset 40 is the last letter of the
    // type, which the CRC covers too.
    broken[40] ^= 0xFF; // inside the palette chunk: its CRC no longer holds
    std::vector<uint8_t> grey;
    {
        png::IndexedImage image{1, 1, {0}, {{0, 0, 0}}};
        ASSERT_EQ(png::encode_indexed(image, grey).why, "");
        // The signature takes 8 bytes, length and type 8 more, and the colour type follows 9 bytes
        // of width, height and bit depth: offset 25.
        grey[8 + 8 + 9] = 0; // IHDR's colour type: grey
    }
    const std::vector<uint8_t> whole = fixture();
    // The palette's data starts at offset 41, so 50 bytes end the file within it.
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + 50);
    struct Case {
        std::vector<uint8_t> file;
        std::string why;
    };
    const Case cases[] = {
        {{1, 2, 3}, "not a PNG file"},
        {broken, "broken PNG: a chunk's CRC is wrong"},
        {cut, "broken PNG: the file ends too soon"},
    };
    for (const Case &c : cases) {
        // A marker value, to show that a refusal leaves the output alone.
        std::vector<uint8_t> out = {42};
        EXPECT_EQ(png::replace_palette(c.file, std::vector<png::Rgb>{{1, 2, 3}}, out).why, c.why);
        EXPECT_EQ(out, std::vector<uint8_t>{42}) << c.why;
    }
    // Its CRC checked first: a grey header with a CRC that still holds is no palette picture.
    const std::vector<uint8_t> typed(grey.begin() + 12, grey.begin() + 12 + 17);
    const uint32_t crc = png::chunk_crc(typed);
    for (int k = 0; k < 4; ++k) {
        // The CRC is stored high byte first at offsets 29 to 32, right after the 17 bytes of type
        // and header it covers.
        grey[29 + static_cast<std::size_t>(k)] = static_cast<uint8_t>(crc >> (24 - 8 * k));
    }
    std::vector<uint8_t> out;
    EXPECT_EQ(png::replace_palette(grey, std::vector<png::Rgb>{{1, 2, 3}}, out).why,
              "not an indexed (palette) PNG");
}

} // namespace
