// Indexed PNG files: what is written reads back, other PNGs and non-PNGs are refused clearly.
// The same cases run against libpng's reader (test_png) and the page's own (test_png_zlib).
#include "png/png_file.h"

#include "support/png_chunks.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Writes indexed images and reads them back, and gives the reader files it must refuse, checking
// the reason and that the caller's image is unchanged. Fixtures come from libpng by way of
// write_raw_png and emit_png, or from a good file split by chunks_of, altered through chunk,
// rows_of and set_rows, and joined again by png_of. The files lie in a temporary folder held by
// the fixture object, which googletest builds anew for each test. An empty `why` means success,
// and the refusals checked here begin with the file's name.
class PngFile : public ::testing::Test {
  protected:
    test::TempFolder temp_{"png"};
    // Declared after temp_, because members are initialised in order of declaration and this one
    // reads temp_.
    const fs::path &folder_ = temp_.path();
};

// libpng's part of write_raw_png; nothing with a destructor lives in this frame.
bool emit_png(std::FILE *out, png_uint_32 width, png_uint_32 height, int bit_depth, int colour_type,
              const png_color *palette, int colours, int interlace, png_bytepp rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error returns here by a long jump. Only the libpng structs are released; `out`
    // stays open for the caller to close.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, width, height, bit_depth, colour_type, interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The RGB and grey fixtures pass no colours, so their empty palette is never handed to libpng.
    if (colour_type == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette, colours);
    }
    png_write_info(png, info);
    // Takes all rows at once, which lets libpng make the seven Adam7 passes itself when
    // interlacing is on.
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Writes a PNG with libpng itself: `pixels` one value a pixel (each channel of a truecolour
// pixel gets the same value), packed as the bit depth says.
void write_raw_png(const fs::path &file, int width, int height, int bit_depth, int colour_type,
                   const std::vector<uint8_t> &pixels, int colours, int interlace) {
    // Entry i is (3 * i, 255 - i, i), with the red wrapping at a byte: entry 255 has 765 - 512 =
    // 253.
    std::vector<png_color> palette;
    for (int i = 0; i < colours; ++i) {
        palette.push_back({static_cast<png_byte>(i * 3), static_cast<png_byte>(255 - i),
                           static_cast<png_byte>(i)});
    }
    const int channels = colour_type == PNG_COLOR_TYPE_RGB ? 3 : 1;
    // Rounded up to whole bytes: 13 pixels of 1 bit give (13 + 7) / 8 = 2, and 2 truecolour pixels
    // of 8 bits a channel give 6.
    const std::size_t row_bytes =
        (static_cast<std::size_t>(width) * static_cast<std::size_t>(bit_depth * channels) + 7) / 8;
    // The bytes must start at zero, since the packing below only sets bits.
    std::vector<std::vector<uint8_t>> rows(static_cast<std::size_t>(height),
                                           std::vector<uint8_t>(row_bytes));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t v = pixels[static_cast<std::size_t>(y * width + x)];
            for (int c = 0; c < channels; ++c) {
                const int bit = (x * channels + c) * bit_depth;
                // Pixels fill a byte from its high bits down. At depth 2, pixel 5 starts at bit
                // 10: byte 1, shifted left by 8 - 2 - 2 = 4. At depth 8 the shift is 0. A value
                // wider than the depth would spill into its neighbour.
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(bit / 8)] |=
                    static_cast<uint8_t>(v << (8 - bit_depth - bit % 8));
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto &row : rows) {
        pointers.push_back(row.data());
    }
    std::FILE *out = std::fopen(file.c_str(), "wb");
    // A failed ASSERT leaves only this helper; the test that called it runs on.
    ASSERT_NE(out, nullptr);
    const bool written =
        emit_png(out, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bit_depth,
                 colour_type, palette.data(), colours, interlace, pointers.data());
    // Closed before the result is checked, so a failure leaks no handle and the file is complete
    // on disk before a test reads it.
    std::fclose(out);
    ASSERT_TRUE(written) << "libpng failed writing the fixture " << file;
}

TEST_F(PngFile, WrittenImageReadsBack) {
    png::IndexedImage image;
    image.width = 3;
    image.height = 2;
    image.pixels = {0, 1, 2, 2, 1, 0};
    image.palette = {{1, 2, 3}, {255, 0, 128}, {9, 9, 9}};
    const fs::path file = folder_ / "a.png";
    ASSERT_EQ(png::write_indexed(file, image).why, "");
    png::IndexedImage back;
    ASSERT_EQ(png::read_indexed(file, back).why, "");
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels);
    EXPECT_EQ(back.palette, image.palette);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);

    // Writing again replaces the file.
    image.pixels = {2, 2, 2, 2, 2, 2};
    ASSERT_EQ(png::write_indexed(file, image).why, "");
    // `back` still holds the first picture, so the read has to replace its pixels, not add to
    // them.
    ASSERT_EQ(png::read_indexed(file, back).why, "");
    EXPECT_EQ(back.pixels, image.pixels);
}

TEST_F(PngFile, ReadsEveryPaletteBitDepthAsOneBytePerPixel) {
    for (int depth : {1, 2, 4, 8}) {
        for (int interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7}) {
            const int colours = 1 << depth;
            // A row takes 13, 26, 52 or 104 bits at the four depths, so only depth 8 ends on a
            // whole byte.
            const int width = 13, height = 5; // rows that end inside a byte
            std::vector<uint8_t> pixels;
            for (int i = 0; i < width * height; ++i) {
                // The remainder keeps each index inside the palette: i = 14 gives 70 + 1 = 71,
                // which is 1 with 2 colours, 3 with 4 and 7 with 16.
                pixels.push_back(static_cast<uint8_t>((i * 5 + i / width) % colours));
            }
            // Both interlace settings use the same name; the second file overwrites the first.
            const fs::path file = folder_ / ("d" + std::to_string(depth) + ".png");
            write_raw_png(file, width, height, depth, PNG_COLOR_TYPE_PALETTE, pixels, colours,
                          interlace);
            png::IndexedImage image;
            ASSERT_EQ(png::read_indexed(file, image).why, "") << depth;
            EXPECT_EQ(image.width, width) << depth;
            EXPECT_EQ(image.height, height) << depth;
            EXPECT_EQ(image.pixels, pixels) << depth << " interlace " << interlace;
            ASSERT_EQ(image.palette.size(), static_cast<std::size_t>(colours)) << depth;
            // The last entry by write_raw_png's formula, with 255 - (colours - 1) written as 256 -
            // colours. For 16 colours it is (45, 240, 15).
            EXPECT_EQ(image.palette.back(), (png::Rgb{static_cast<uint8_t>((colours - 1) * 3),
                                                      static_cast<uint8_t>(256 - colours),
                                                      static_cast<uint8_t>(colours - 1)}))
                << depth;
        }
    }
}

TEST_F(PngFile, RefusesWhatIsNotAnIndexedPngWithTheReason) {
    const fs::path rgb = folder_ / "rgb.png";
    write_raw_png(rgb, 2, 2, 8, PNG_COLOR_TYPE_RGB, {1, 2, 3, 4}, 0, PNG_INTERLACE_NONE);
    const fs::path grey = folder_ / "grey.png";
    write_raw_png(grey, 2, 2, 8, PNG_COLOR_TYPE_GRAY, {1, 2, 3, 4}, 0, PNG_INTERLACE_NONE);
    const fs::path big = folder_ / "big.png";
    // 27 pixels, all index 0, so a palette of one colour is enough and only the size can be
    // refused.
    write_raw_png(big, 9, 3, 8, PNG_COLOR_TYPE_PALETTE, std::vector<uint8_t>(27), 1,
                  PNG_INTERLACE_NONE);
    const fs::path text = folder_ / "text.png";
    std::ofstream(text) << "hello, this is not a picture";
    const fs::path truncated = folder_ / "cut.png";
    {
        const png::IndexedImage image{64, 64, std::vector<uint8_t>(64 * 64), {{1, 2, 3}}};
        ASSERT_EQ(png::write_indexed(truncated, image).why, "");
        // The closing IEND chunk takes 12 bytes, so cutting 20 also takes 8 bytes from the chunk
        // before it.
        fs::resize_file(truncated, fs::file_size(truncated) - 20);
    }
    const fs::path bad_index = folder_ / "index.png";
    // Index 7 fits an 8-bit pixel but names no entry in a palette of 4.
    write_raw_png(bad_index, 2, 1, 8, PNG_COLOR_TYPE_PALETTE, {0, 7}, 4, PNG_INTERLACE_NONE);

    struct Case {
        fs::path file;
        // The largest width or height accepted. The 9 x 3 picture breaks a limit of 8 by its width
        // alone and a limit of 2 by both sides.
        int max_side;
        std::string reason;
    };
    const Case cases[] = {
        {rgb, 4096, "truecolour"},
        {grey, 4096, "greyscale"},
        {big, 8, "too large"},
        {big, 2, "too large"},
        {text, 4096, "not a PNG file"},
        {truncated, 4096, "broken PNG"},
        {bad_index, 4096, "beyond the palette"},
        {folder_ / "none.png", 4096, "cannot open"},
    };
    for (const Case &c : cases) {
        png::IndexedImage image;
        // No fixture is 99 wide, so this value surviving shows that the failed read did not touch
        // the image.
        image.width = 99;
        const std::string error = png::read_indexed(c.file, image, c.max_side).why;
        // A reverse search from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(error.rfind(c.file.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(image.width, 99) << c.file; // left as it was
    }
    png::IndexedImage image;
    // The limit itself is allowed: a picture 9 wide passes a limit of 9.
    EXPECT_EQ(png::read_indexed(big, image, 9).why, "");
}

TEST_F(PngFile, RefusesToWriteABrokenImageAndLeavesNoFile) {
    // Valid in itself, so the case with a missing folder can fail only on its path, and too_many
    // only on its palette.
    const png::IndexedImage good{2, 1, {0, 1}, {{0, 0, 0}, {1, 1, 1}}};
    struct Case {
        png::IndexedImage image;
        fs::path file;
        std::string reason;
    };
    png::IndexedImage too_many = good;
    // One entry more than an 8-bit index can reach.
    too_many.palette.resize(257);
    const Case cases[] = {
        {{0, 0, {}, {{0, 0, 0}}}, folder_ / "a.png", "no pixels"},
        {{2, 2, {0, 1}, {{0, 0, 0}, {1, 1, 1}}}, folder_ / "a.png", "do not fill"},
        {{2, 1, {0, 1}, {}}, folder_ / "a.png", "1 to 256"},
        {too_many, folder_ / "a.png", "1 to 256"},
        {{2, 1, {0, 2}, {{0, 0, 0}, {1, 1, 1}}}, folder_ / "a.png", "beyond the palette"},
        {good, folder_ / "no-folder" / "a.png", "cannot create"},
    };
    for (const Case &c : cases) {
        const std::string error = png::write_indexed(c.file, c.image).why;
        EXPECT_EQ(error.rfind(c.file.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Holds only if no refusal left a picture or a temporary file, and the missing folder was not
    // created.
    EXPECT_TRUE(fs::is_empty(folder_));
}

// The expected values fit v * 4 + v / 16: 32 gives 128 + 2 = 130 and 63 gives 252 + 3 = 255.
// Multiplying by 4 alone would stop at 252, short of full white.
TEST(VgaTo8Bit, SpreadsSixBitsOverTheFullRange) {
    EXPECT_EQ(png::vga_to_8bit(0), 0);
    EXPECT_EQ(png::vga_to_8bit(1), 4);
    EXPECT_EQ(png::vga_to_8bit(32), 130);
    EXPECT_EQ(png::vga_to_8bit(63), 255);
}

} // namespace

namespace {

// A target that is not a regular file (here a pipe, as a device would be) is written into, never
// replaced by a renamed file.
TEST_F(PngFile, WritesIntoAPipeWithoutReplacingIt) {
    const fs::path pipe = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // With no reader, opening the pipe for writing would block, and this thread does both.
    // Non-blocking makes the read below fail instead of hang if nothing was written.
    const int reader = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK); // keeps the pipe open
    ASSERT_GE(reader, 0);
    png::IndexedImage image{2, 2, {0, 1, 1, 0}, {{0, 0, 0}, {255, 255, 255}}};
    // The whole file has to fit in the pipe's buffer, as nothing is read until the write returns;
    // 2 x 2 pixels do.
    EXPECT_EQ(png::write_indexed(pipe, image).why, "");
    EXPECT_TRUE(fs::is_fifo(pipe));
    unsigned char signature[8] = {};
    // Takes just the PNG signature; the rest stays in the pipe.
    EXPECT_EQ(::read(reader, signature, sizeof signature), 8);
    EXPECT_EQ(signature[1], 'P');
    ::close(reader);
}

} // namespace

namespace {

// A PNG's chunks, to be changed one at a time and put together again (with right CRCs unless
// one is asked to be wrong).
struct Chunk {
    std::string type;
    std::vector<uint8_t> data;
    // CRCs are worked out in png_of after the changes, so an edited chunk gets a right one unless
    // this is set.
    bool wrong_crc = false;
};

// High byte first, as PNG stores its numbers: 258 becomes 0, 0, 1, 2.
void put32(std::vector<uint8_t> &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

std::vector<Chunk> chunks_of(const std::vector<uint8_t> &png) {
    std::vector<Chunk> chunks;
    // Lengths and CRCs are not kept, because png_of derives both from the data.
    for (auto &[type, data] : test::png_chunks(png)) {
        chunks.push_back({type, data});
    }
    return chunks;
}

// The inverse of chunks_of. Each length is taken from the data as it stands, so a header shortened
// to 12 bytes is still framed correctly and is wrong only in its content.
std::vector<uint8_t> png_of(const std::vector<Chunk> &chunks) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Chunk &c : chunks) {
        put32(out, static_cast<uint32_t>(c.data.size()));
        // Type and data are joined first because the CRC covers both, but not the length.
        std::vector<uint8_t> typed(c.type.begin(), c.type.end());
        typed.insert(typed.end(), c.data.begin(), c.data.end());
        out.insert(out.end(), typed.begin(), typed.end());
        const auto crc =
            static_cast<uint32_t>(::crc32(0, typed.data(), static_cast<uInt>(typed.size())));
        // Adding 1 gives a value that surely differs from the right one; at the largest value it
        // wraps to 0.
        put32(out, crc + (c.wrong_crc ? 1 : 0));
    }
    return out;
}

// The reference points into the vector, so writing through it changes the crafted file; adding or
// removing chunks can invalidate it. If the type is missing, the test is marked failed and the
// first chunk stands in, which needs a list that is not empty.
Chunk &chunk(std::vector<Chunk> &chunks, const std::string &type) {
    for (Chunk &c : chunks) {
        if (c.type == type) {
            return c;
        }
    }
    ADD_FAILURE() << "no " << type;
    return chunks.front();
}

// The rows of an image's IDAT chunks (filter bytes included), and those rows deflated again
// into one IDAT in their place.
std::vector<uint8_t> rows_of(std::vector<Chunk> &chunks, std::size_t size) {
    // The IDAT chunks are pieces of one zlib stream, so they must be joined in order before
    // inflating.
    std::vector<uint8_t> compressed;
    for (const Chunk &c : chunks) {
        if (c.type == "IDAT") {
            compressed.insert(compressed.end(), c.data.begin(), c.data.end());
        }
    }
    std::vector<uint8_t> rows(size);
    // Holds the room on entry and the inflated size on return. A `size` smaller than the real rows
    // makes uncompress fail.
    uLongf length = static_cast<uLongf>(size);
    EXPECT_EQ(::uncompress(rows.data(), &length, compressed.data(),
                           static_cast<uLong>(compressed.size())),
              Z_OK);
    return rows;
}

void set_rows(std::vector<Chunk> &chunks, const std::vector<uint8_t> &rows) {
    // compressBound gives the most that deflating can need; the vector is cut to the real length
    // afterwards.
    std::vector<uint8_t> compressed(::compressBound(static_cast<uLong>(rows.size())));
    uLongf length = static_cast<uLongf>(compressed.size());
    EXPECT_EQ(::compress(compressed.data(), &length, rows.data(), static_cast<uLong>(rows.size())),
              Z_OK);
    compressed.resize(length);
    std::vector<Chunk> out;
    for (const Chunk &c : chunks) {
        if (c.type != "IDAT") {
            out.push_back(c);
        } else if (out.empty() || out.back().type != "IDAT") {
            // Only the first IDAT of a run gets here and carries all the data. The ones after it
            // find an IDAT at the back of `out` and are dropped, so the new data takes the old
            // place.
            out.push_back({"IDAT", compressed});
        }
    }
    chunks = out;
}

// Files that are PNGs in their signature but broken inside, each made from a good one by one
// change, read as libpng reads them: each readable one gives its pixels, each other is refused
// with its reason and leaves the image as it was.
TEST_F(PngFile, ReadsOrRefusesEachCraftedFileAsLibpngDoes) {
    constexpr int kWidth = 4, kHeight = 3;
    const std::vector<uint8_t> pixels = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2};
    const fs::path good = folder_ / "good.png";
    write_raw_png(good, kWidth, kHeight, 8, PNG_COLOR_TYPE_PALETTE, pixels, 4, PNG_INTERLACE_NONE);
    std::ifstream in(good, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // Three rows of 1 + 4 bytes: 15.
    const std::size_t row_bytes = (kWidth + 1) * kHeight; // a filter byte and 4 pixels a row

    struct Case {
        const char *what;
        // Gets the good file's chunks to alter in place; the CRCs follow later in png_of.
        std::function<void(std::vector<Chunk> &)> change;
        const char *reason; // "": read whole
    };
    const Case cases[] = {
        {"unchanged", [](std::vector<Chunk> &) {}, ""},
        {"a critical chunk's CRC wrong", [](auto &c) { chunk(c, "IHDR").wrong_crc = true; },
         "broken PNG"},
        {"the palette's CRC wrong", [](auto &c) { chunk(c, "PLTE").wrong_crc = true; },
         "broken PNG"},
        {"an ancillary chunk's CRC wrong",
         [](auto &c) {
             // Placed second, as IHDR has to stay first. The small first letter marks the chunk as
             // ancillary, so a reader may drop it for its bad CRC and still give the picture.
             c.insert(c.begin() + 1, Chunk{"tEXt", {'a', 0, 'b'}, true});
         },
         ""},
        {"bit depth 3", [](auto &c) { chunk(c, "IHDR").data[8] = 3; }, "broken PNG"},
        {"bit depth 16", [](auto &c) { chunk(c, "IHDR").data[8] = 16; }, "broken PNG"},
        {"width 0", [](auto &c) { chunk(c, "IHDR").data[3] = 0; }, "broken PNG"},
        {"compression method 1", [](auto &c) { chunk(c, "IHDR").data[10] = 1; }, "broken PNG"},
        {"filter method 1", [](auto &c) { chunk(c, "IHDR").data[11] = 1; }, "broken PNG"},
        {"interlace method 2", [](auto &c) { chunk(c, "IHDR").data[12] = 2; }, "broken PNG"},
        {"a header of 12 bytes", [](auto &c) { chunk(c, "IHDR").data.pop_back(); }, "broken PNG"},
        {"no palette",
         [](auto &c) { std::erase_if(c, [](const Chunk &k) { return k.type == "PLTE"; }); },
         "broken PNG"},
        {"a palette of 257 entries", [](auto &c) { chunk(c, "PLTE").data.resize(3 * 257, 7); },
         "broken PNG"},
        {"a palette of 4 entries and a byte", [](auto &c) { chunk(c, "PLTE").data.push_back(7); },
         "broken PNG"},
        {"a row filter of 5",
         [&](auto &c) {
             std::vector<uint8_t> rows = rows_of(c, row_bytes);
             // Filter types run from 0 to 4, so 5 is the first invalid one. Offset 5 lies just
             // past the first row's filter byte and 4 pixels.
             rows[kWidth + 1] = 5; // the second row's filter byte
             set_rows(c, rows);
         },
         "broken PNG"},
        {"the last row missing",
         [&](auto &c) {
             std::vector<uint8_t> rows = rows_of(c, row_bytes);
             // Leaves 10 of 15 bytes. They are deflated afresh, so the zlib stream is intact and
             // only the picture is short.
             rows.resize(row_bytes - (kWidth + 1));
             set_rows(c, rows);
         },
         "broken PNG"},
        {"a pixel beyond the palette",
         [&](auto &c) {
             std::vector<uint8_t> rows = rows_of(c, row_bytes);
             // This byte is the index itself only under filter 0, which libpng uses by default for
             // palette rows. With 4 entries the last valid index is 3.
             rows[1 + 2] = 4; // the third pixel of the first row, of a palette of 4
             set_rows(c, rows);
         },
         "beyond the palette of 4 entries"},
        {"a truecolour image too large",
         [](auto &c) {
             // Byte 3 is the low byte of the width. The reason expected is the size, although the
             // colour type is wrong as well, so the size must be judged first.
             chunk(c, "IHDR").data[3] = 200; // 200 pixels wide, and no palette image
             chunk(c, "IHDR").data[9] = 2;
         },
         "too large (200x3, at most 8 pixels a side)"},
        {"an image too tall", [](auto &c) { chunk(c, "IHDR").data[7] = 200; },
         "too large (4x200, at most 8 pixels a side)"},
        {"a truecolour image", [](auto &c) { chunk(c, "IHDR").data[9] = 2; }, "truecolour"},
        {"a grey image with alpha", [](auto &c) { chunk(c, "IHDR").data[9] = 4; }, "greyscale"},
    };
    for (const Case &c : cases) {
        // Split anew for each case, so that no change carries over to the next.
        std::vector<Chunk> chunks = chunks_of(bytes);
        c.change(chunks);
        const std::vector<uint8_t> crafted = png_of(chunks);
        png::IndexedImage image;
        image.width = 99;
        // A limit of 8 lets the 4 x 3 original pass and stops the cases 200 pixels wide or high.
        const std::string error = png::decode_indexed(crafted, "crafted.png", image, 8).why;
        if (*c.reason == '\0') {
            EXPECT_EQ(error, "") << c.what;
            EXPECT_EQ(image.pixels, pixels) << c.what;
            EXPECT_EQ(image.width, kWidth) << c.what;
            continue;
        }
        EXPECT_EQ(error.rfind("crafted.png: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(image.width, 99) << c.what << ": left as it was";
    }
}

} // namespace
