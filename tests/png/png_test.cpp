// Indexed PNG files: what is written reads back, other PNGs and non-PNGs are refused clearly.
#include "png/png_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class PngFile : public ::testing::Test {
  protected:
    test::TempFolder temp_{"png"};
    const fs::path &folder_ = temp_.path();
};

// libpng's part of write_raw_png; nothing with a destructor lives in this frame.
bool emit_png(std::FILE *out, png_uint_32 width, png_uint_32 height, int bit_depth, int colour_type,
              const png_color *palette, int colours, int interlace, png_bytepp rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, width, height, bit_depth, colour_type, interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colour_type == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette, colours);
    }
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Writes a PNG with libpng itself: `pixels` one value a pixel (each channel of a truecolour
// pixel gets the same value), packed as the bit depth says.
void write_raw_png(const fs::path &file, int width, int height, int bit_depth, int colour_type,
                   const std::vector<uint8_t> &pixels, int colours, int interlace) {
    std::vector<png_color> palette;
    for (int i = 0; i < colours; ++i) {
        palette.push_back({static_cast<png_byte>(i * 3), static_cast<png_byte>(255 - i),
                           static_cast<png_byte>(i)});
    }
    const int channels = colour_type == PNG_COLOR_TYPE_RGB ? 3 : 1;
    const std::size_t row_bytes =
        (static_cast<std::size_t>(width) * static_cast<std::size_t>(bit_depth * channels) + 7) / 8;
    std::vector<std::vector<uint8_t>> rows(static_cast<std::size_t>(height),
                                           std::vector<uint8_t>(row_bytes));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t v = pixels[static_cast<std::size_t>(y * width + x)];
            for (int c = 0; c < channels; ++c) {
                const int bit = (x * channels + c) * bit_depth;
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
    ASSERT_NE(out, nullptr);
    const bool written =
        emit_png(out, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bit_depth,
                 colour_type, palette.data(), colours, interlace, pointers.data());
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
    ASSERT_EQ(png::read_indexed(file, back).why, "");
    EXPECT_EQ(back.pixels, image.pixels);
}

TEST_F(PngFile, ReadsEveryPaletteBitDepthAsOneBytePerPixel) {
    for (int depth : {1, 2, 4, 8}) {
        for (int interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7}) {
            const int colours = 1 << depth;
            const int width = 13, height = 5; // rows that end inside a byte
            std::vector<uint8_t> pixels;
            for (int i = 0; i < width * height; ++i) {
                pixels.push_back(static_cast<uint8_t>((i * 5 + i / width) % colours));
            }
            const fs::path file = folder_ / ("d" + std::to_string(depth) + ".png");
            write_raw_png(file, width, height, depth, PNG_COLOR_TYPE_PALETTE, pixels, colours,
                          interlace);
            png::IndexedImage image;
            ASSERT_EQ(png::read_indexed(file, image).why, "") << depth;
            EXPECT_EQ(image.width, width) << depth;
            EXPECT_EQ(image.height, height) << depth;
            EXPECT_EQ(image.pixels, pixels) << depth << " interlace " << interlace;
            ASSERT_EQ(image.palette.size(), static_cast<std::size_t>(colours)) << depth;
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
    write_raw_png(big, 9, 3, 8, PNG_COLOR_TYPE_PALETTE, std::vector<uint8_t>(27), 1,
                  PNG_INTERLACE_NONE);
    const fs::path text = folder_ / "text.png";
    std::ofstream(text) << "hello, this is not a picture";
    const fs::path truncated = folder_ / "cut.png";
    {
        const png::IndexedImage image{64, 64, std::vector<uint8_t>(64 * 64), {{1, 2, 3}}};
        ASSERT_EQ(png::write_indexed(truncated, image).why, "");
        fs::resize_file(truncated, fs::file_size(truncated) - 20);
    }
    const fs::path bad_index = folder_ / "index.png";
    write_raw_png(bad_index, 2, 1, 8, PNG_COLOR_TYPE_PALETTE, {0, 7}, 4, PNG_INTERLACE_NONE);

    struct Case {
        fs::path file;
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
        image.width = 99;
        const std::string error = png::read_indexed(c.file, image, c.max_side).why;
        EXPECT_EQ(error.rfind(c.file.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(image.width, 99) << c.file; // left as it was
    }
    png::IndexedImage image;
    EXPECT_EQ(png::read_indexed(big, image, 9).why, "");
}

TEST_F(PngFile, RefusesToWriteABrokenImageAndLeavesNoFile) {
    const png::IndexedImage good{2, 1, {0, 1}, {{0, 0, 0}, {1, 1, 1}}};
    struct Case {
        png::IndexedImage image;
        fs::path file;
        std::string reason;
    };
    png::IndexedImage too_many = good;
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
    EXPECT_TRUE(fs::is_empty(folder_));
}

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
    const int reader = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK); // keeps the pipe open
    ASSERT_GE(reader, 0);
    png::IndexedImage image{2, 2, {0, 1, 1, 0}, {{0, 0, 0}, {255, 255, 255}}};
    EXPECT_EQ(png::write_indexed(pipe, image).why, "");
    EXPECT_TRUE(fs::is_fifo(pipe));
    unsigned char signature[8] = {};
    EXPECT_EQ(::read(reader, signature, sizeof signature), 8);
    EXPECT_EQ(signature[1], 'P');
    ::close(reader);
}

} // namespace
