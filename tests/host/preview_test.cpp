// The picture preview's module: reading pictures (indexed PNGs, raw screens, and what is
// neither) and colouring them through the DAC.
#include "host/preview/following.h"
#include "host/preview/picture.h"
#include "host/preview/recolour.h"
#include "png/png_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test gets a temporary folder and writes its own input there, so no picture files need to be
// kept beside the tests. The helpers return the path they wrote, ready to hand to load_picture,
// and a failed PNG write is reported where it happens instead of showing up later as a puzzling
// read error.
class PreviewFiles : public ::testing::Test {
  protected:
    fs::path file(const std::string &name) const { return folder_ / name; }
    fs::path write_bytes(const std::string &name, const std::vector<uint8_t> &bytes) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller opens the file for reading.
        std::ofstream(file(name), std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return file(name);
    }
    // A PNG of another colour type, through libpng's simple interface.
    fs::path write_direct_png(const std::string &name, png_uint_32 format) const {
        // libpng's simple interface wants the structure zeroed and its version set before use.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 2;
        image.height = 2;
        image.format = format;
        // PNG_IMAGE_SIZE works from the width, height and format, so those must be set first.
        const std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image), 200);
        // A row stride of 0 lets libpng take the rows as packed; the call returns 0 on failure.
        EXPECT_NE(png_image_write_to_file(&image, file(name).c_str(), 0, pixels.data(), 0, nullptr),
                  0);
        return file(name);
    }
    fs::path write_indexed(const std::string &name, int width, int height,
                           std::vector<uint8_t> pixels, std::vector<png::Rgb> palette) const {
        png::IndexedImage image{width, height, std::move(pixels), std::move(palette)};
        EXPECT_EQ(png::write_indexed(file(name), image).why, "");
        return file(name);
    }

    // temp_ must stay declared before folder_: members are initialised in that order, and folder_
    // refers to the path that temp_ holds.
    test::TempFolder temp_{"preview"};
    const fs::path &folder_ = temp_.path();
};

TEST_F(PreviewFiles, ARawScreenIs320By200IndicesRowByRow) {
    std::vector<uint8_t> bytes(preview::kRawBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Adding the row number makes all 200 rows start with different values. With i * 3 alone a
        // row would start 960 further on, which is 192 in a byte, and the starts would repeat
        // every four rows, hiding some row mix-ups.
        bytes[i] = static_cast<uint8_t>(i * 3 + i / 320);
    }
    preview::Picture picture;
    ASSERT_EQ(preview::load_picture(write_bytes("TITLE.RAW", bytes), picture).why, "");
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 200);
    EXPECT_EQ(picture.pixels, bytes);
}

TEST_F(PreviewFiles, AnIndexedPngGivesItsIndicesWhateverItsNameAndDepth) {
    // Four colours are written at 2 bits a pixel; the indices come back one a byte.
    const std::vector<uint8_t> pixels = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2};
    const std::vector<png::Rgb> palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    write_indexed("sprite.png", 4, 3, pixels, palette);
    // The new extension shows that the content decides how a file is read, not its name.
    fs::rename(file("sprite.png"), file("sprite.dat"));
    preview::Picture picture;
    ASSERT_EQ(preview::load_picture(file("sprite.dat"), picture).why, "");
    EXPECT_EQ(picture.width, 4);
    EXPECT_EQ(picture.height, 3);
    EXPECT_EQ(picture.pixels, pixels);
}

TEST_F(PreviewFiles, WhatIsNotAPictureIsRefusedNamingTheFileAndWhy) {
    write_bytes("notes.png", {'h', 'e', 'l', 'l', 'o'});
    // One byte less and one byte more than a raw screen: the size has to match exactly.
    write_bytes("short.raw", std::vector<uint8_t>(preview::kRawBytes - 1, 7));
    write_bytes("long.raw", std::vector<uint8_t>(preview::kRawBytes + 1, 7));
    write_bytes("empty.png", {});
    write_direct_png("photo.png", PNG_FORMAT_RGB);
    write_direct_png("grey.png", PNG_FORMAT_GRAY);
    write_indexed("wide.png", preview::kMaxSide + 1, 1,
                  std::vector<uint8_t>(preview::kMaxSide + 1, 0), {{0, 0, 0}});
    // A PNG cut short after its header: the signature says PNG, the rest is broken.
    std::vector<uint8_t> cut;
    {
        // An intact file is written first and then cut, so the bytes that remain are a real PNG
        // beginning.
        write_indexed("whole.png", 16, 16, std::vector<uint8_t>(256, 0), {{0, 0, 0}});
        std::ifstream in(file("whole.png"), std::ios::binary);
        cut.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The signature takes 8 bytes and the header chunk 25, so 40 bytes end 7 bytes into the
        // next chunk, before its type is complete.
        cut.resize(40);
    }
    write_bytes("cut.png", cut);
    fs::create_directory(file("folder.png"));

    struct Case {
        std::string name;
        std::string reason;
    };
    // Each reason is searched for inside the message, so an entry may give just the part that
    // matters. missing.png is in the list but is never created above.
    const Case cases[] = {
        {"notes.png", "not a PNG file, nor a raw 320x200 picture (64,000 bytes; this one holds 5)"},
        {"short.raw", "not a PNG file, nor a raw 320x200 picture (64,000 bytes; this one holds "
                      "63999)"},
        {"long.raw", "this one holds 64001)"},
        {"empty.png", "this one holds 0)"},
        {"photo.png", "a truecolour PNG, not an indexed (palette) one"},
        {"grey.png", "PNG, not an indexed (palette) one"},
        {"wide.png", "too large (4097x1, at most 4096 pixels a side)"},
        {"cut.png", "broken PNG"},
        {"missing.png", "cannot open it: No such file or directory"},
        {"folder.png", "a folder, not a picture"},
    };
    for (const Case &c : cases) {
        // The picture starts with a recognisable pixel, so a load that fails after partly filling
        // it would be noticed.
        preview::Picture picture{1, 1, {9}};
        const std::string message = preview::load_picture(file(c.name), picture).why;
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the full path.
        EXPECT_EQ(message.rfind(file(c.name).string() + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << " gave: " << message;
        EXPECT_EQ(picture.pixels, std::vector<uint8_t>{9}) << c.name << ": left as it was";
    }
}

// The page hands over a dropped picture's bytes: they are read as its file would be, each
// message naming the picture, and no copy of it is written anywhere.
TEST_F(PreviewFiles, APictureInMemoryIsReadAsItsFileWouldBeNamingIt) {
    const std::vector<uint8_t> pixels = {0, 1, 2, 3, 3, 2};
    // These bytes serve twice: whole as a good picture, and later cut to 40 bytes as a broken one.
    std::vector<uint8_t> png;
    ASSERT_EQ(
        png::encode_indexed({3, 2, pixels, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 1}}}, png).why,
        "");
    preview::Picture picture;
    ASSERT_EQ(preview::decode_picture(png, "art.png", picture).why, "");
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.pixels, pixels);
    const std::vector<uint8_t> screen(preview::kRawBytes, 7);
    // The same picture object is used again, so a successful read must replace the earlier 3x2
    // content completely.
    ASSERT_EQ(preview::decode_picture(screen, "TITLE.RAW", picture).why, "");
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.pixels, screen);

    struct Case {
        std::vector<uint8_t> bytes;
        std::string message;
    };
    // The second case is one byte over the file limit. Its zeros are no PNG either, so the message
    // also shows that the size is checked before the content.
    const Case cases[] = {
        {{'h', 'i'},
         "drop.png: not a PNG file, nor a raw 320x200 picture (64,000 bytes; this one holds 2)"},
        {std::vector<uint8_t>(pc::kMaxFileBytes + 1, 0), "drop.png: too large (more than 32 MiB)"},
        {std::vector<uint8_t>(png.begin(), png.begin() + 40), "drop.png: broken PNG"},
    };
    for (const Case &c : cases) {
        preview::Picture kept{1, 1, {9}};
        const std::string message = preview::decode_picture(c.bytes, "drop.png", kept).why;
        // Only the beginning is compared, since the message for a broken PNG may go on with
        // details.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message);
        EXPECT_EQ(kept.pixels, std::vector<uint8_t>{9}) << message << ": left as it was";
    }
}

// A DAC whose register i is (i & 63, 63 - (i & 63), i >> 2).
pc::Registers test_dac() {
    pc::Registers dac{};
    for (std::size_t i = 0; i < 256; ++i) {
        // Red and green repeat every 64 registers while blue changes every 4, so no two registers
        // hold the same colour and a wrong index cannot pass unnoticed. Register 5 is 5, 58, 1.
        dac[3 * i] = static_cast<uint8_t>(i & 63);
        dac[3 * i + 1] = static_cast<uint8_t>(63 - (i & 63));
        dac[3 * i + 2] = static_cast<uint8_t>(i >> 2);
    }
    return dac;
}

TEST_F(PreviewFiles, APictureIsColouredByTheDacNotByItsOwnPalette) {
    // The picture's own palette is all red; the DAC decides every colour.
    const std::vector<uint8_t> pixels = {0, 5, 255, 5, 64, 1};
    write_indexed("own.png", 3, 2, pixels, std::vector<png::Rgb>(256, {255, 0, 0}));
    preview::Picture picture;
    ASSERT_EQ(preview::load_picture(file("own.png"), picture).why, "");
    const auto dac = test_dac();

    // The indices are kept and only the palette is replaced, with all 256 registers in it,
    // although the picture uses just five entries.
    const png::IndexedImage image = preview::recoloured(picture, dac);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, pixels);
    ASSERT_EQ(image.palette.size(), 256u);
    struct Case {
        std::size_t index;
        png::Rgb colour;
        uint32_t argb;
    };
    // v << 2 | v >> 4: 63 is 255, 5 is 20, 58 is 235, 1 is 4.
    const Case cases[] = {
        {0, {0, 255, 0}, 0xFF00FF00u},     {5, {20, 235, 4}, 0xFF14EB04u},
        {255, {255, 0, 255}, 0xFFFF00FFu}, {64, {0, 255, 65}, 0xFF00FF41u},
        {1, {4, 251, 0}, 0xFF04FB00u},
    };
    // Entry 64 shows the low bits being filled: its blue is 64 >> 2, or 16, and 16 << 2 | 16 >> 4
    // is 65, not 64.
    for (const Case &c : cases) {
        EXPECT_EQ(image.palette[c.index], c.colour) << "entry " << c.index;
    }

    // The caller sizes the output, one word for each pixel.
    std::vector<uint32_t> argb(pixels.size());
    preview::recolour_argb(picture, dac, argb);
    // The order follows the pixels 0, 5, 255, 5, 64, 1, so the colour of entry 5 comes twice.
    EXPECT_EQ(argb, (std::vector<uint32_t>{cases[0].argb, cases[1].argb, cases[2].argb,
                                           cases[1].argb, cases[3].argb, cases[4].argb}));

    ASSERT_EQ(preview::write_recoloured(file("out.png"), picture, dac).why, "");
    // Reading the file back checks what was really stored, both indices and palette.
    png::IndexedImage written;
    ASSERT_EQ(png::read_indexed(file("out.png"), written).why, "");
    EXPECT_EQ(written.pixels, pixels);
    EXPECT_EQ(written.palette, image.palette);
    // The folder does not exist, so the write fails, and the reason must name the path.
    EXPECT_NE(preview::write_recoloured(file("nowhere") / "out.png", picture, dac)
                  .why.find((file("nowhere") / "out.png").string()),
              std::string::npos);
}

} // namespace

namespace {

// A picture of six pixels; two moves, one of them a merge, and back through the undo history's
// maps.
TEST(FollowingPicture, MovesItsPixelsAndGoesBackToAnyStepsMap) {
    preview::Picture read{3, 2, {10, 11, 12, 12, 13, 4}};
    preview::FollowingPicture picture(read);
    EXPECT_FALSE(picture.ever_moved());
    EXPECT_EQ(picture.uses()[12], 2u);

    // unmoved gives the map in which every entry stays itself; a step then changes just the
    // entries it moves.
    preview::EntryMap swap = preview::unmoved(); // 10 and 13 change places
    swap[10] = 13;
    swap[13] = 10;
    picture.move(swap);
    EXPECT_EQ(picture.now().pixels, (std::vector<uint8_t>{13, 11, 12, 12, 10, 4}));
    // A copy taken before the next move, as an undo step would keep it. The map covers everything
    // since the picture was read, not just the last move.
    const preview::EntryMap after_swap = picture.moved();

    preview::EntryMap merge = preview::unmoved(); // 12's pixels to 11
    merge[12] = 11;
    picture.move(merge);
    EXPECT_EQ(picture.now().pixels, (std::vector<uint8_t>{13, 11, 11, 11, 10, 4}));
    // One pixel was read as 11 and two as 12, so 11 now has three and 12 has none.
    EXPECT_EQ(picture.uses()[11], 3u);
    EXPECT_EQ(picture.uses()[12], 0u);
    EXPECT_TRUE(picture.ever_moved());

    // After a merge the present pixels no longer tell which of the 11s were once 12s. Going back
    // therefore needs the pixels as read, with the earlier map applied to them; set_moved replaces
    // the whole map and does not add a move to it.
    picture.set_moved(after_swap); // undo the merge
    EXPECT_EQ(picture.now().pixels, (std::vector<uint8_t>{13, 11, 12, 12, 10, 4}));
    picture.set_moved(preview::unmoved()); // and the swap
    EXPECT_EQ(picture.now().pixels, read.pixels);
    // The moves never touch the pixels as read, which is what makes going back possible.
    EXPECT_EQ(picture.as_read().pixels, read.pixels);
}

} // namespace
