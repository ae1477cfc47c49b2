// A truecolour --preview in the real window: the preview window shows the picture quantised, pixel
// for pixel as the indexed PNG `palconv quantise` writes for the same options.
#include "host/preview_start.h"
#include "png/png_rgba.h"
#include "support/pictures.h"
#include "tests/window/editor_window.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>

namespace {

using namespace editor_window;

TEST_F(EditorWindowTest, ATruecolourPreviewShowsThePictureAsPalconvQuantisesIt) {
    constexpr int kWidth = 64, kHeight = 40, kScale = 2;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(png::encode_rgba(pictures::photo_like(kWidth, kHeight), bytes).why, "");
    std::ofstream(files_.path("art.png"), std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Entries 200..231 take the picture, so the grid's entry 104, which open() looks for, keeps
    // its default colour.
    std::string keep;
    for (const int entry : host::kEditorEntries) {
        keep += " --keep " + std::to_string(entry);
    }
    const std::string command = "cd '" + files_.folder().string() + "' && '" + HUE13_BINARY_DIR +
                                "/palconv' quantise --colours 32 --at 200" + keep +
                                " art.png q.vga --image q.png";
    ASSERT_EQ(std::system(command.c_str()), 0);
    png::IndexedImage written;
    ASSERT_EQ(png::read_indexed(files_.path("q.png"), written).why, "");

    ASSERT_NO_FATAL_FAILURE(open({"--preview", "art.png", "--colours", "32", "--at", "200"}));
    const unsigned long preview = x_->find_window("hue13 preview.*art\\.png");
    ASSERT_NE(preview, 0u) << files_.read_file("stderr.txt");
    const auto expected = [&written](int x, int y) {
        const png::Rgb c =
            written.palette[written.pixels[static_cast<std::size_t>(y * kWidth + x)]];
        return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
    };
    // The window comes up asynchronously: wait until its last pixel is drawn, then compare all.
    EXPECT_EQ(x_->wait_pixel(preview, kScale * kWidth - 1, kScale * kHeight - 1,
                             expected(kWidth - 1, kHeight - 1)),
              expected(kWidth - 1, kHeight - 1));
    const xtest::Picture shown = x_->picture(preview);
    ASSERT_EQ(shown.w, kScale * kWidth);
    ASSERT_EQ(shown.h, kScale * kHeight);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            wrong += shown.at(kScale * x + 1, kScale * y + 1) != expected(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels the preview shows otherwise than palconv's picture";
    EXPECT_NE(files_.read_file("stderr.txt").find("art.png is a truecolour picture"),
              std::string::npos);
}

// The same picture, the range 200..231 it is quantised into marked and sorted (Alt+U): the
// preview shows every pixel in the colour it had, and Alt+P saves what the preview shows as
// art-1.png beside it, its pixels moved with their colours.
TEST_F(EditorWindowTest, ASortMovesThePreviewsPixelsAndAltPSavesWhatItShows) {
    constexpr int kWidth = 64, kHeight = 40, kScale = 2;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(png::encode_rgba(pictures::photo_like(kWidth, kHeight), bytes).why, "");
    std::ofstream(files_.path("art.png"), std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const std::string command = "cd '" + files_.folder().string() + "' && '" + HUE13_BINARY_DIR +
                                "/palconv' quantise --colours 32 --at 200 --keep editor art.png "
                                "q.vga --image q.png";
    ASSERT_EQ(std::system(command.c_str()), 0);
    png::IndexedImage quantised;
    ASSERT_EQ(png::read_indexed(files_.path("q.png"), quantised).why, "");

    ASSERT_NO_FATAL_FAILURE(open({"--preview", "art.png", "--colours", "32", "--at", "200"}));
    const unsigned long preview = x_->find_window("hue13 preview.*art\\.png");
    ASSERT_NE(preview, 0u) << files_.read_file("stderr.txt");
    click(cell_middle(200), 3);
    click(cell_middle(231));
    x_->key("alt+u");
    x_->key("alt+p");
    ASSERT_TRUE(wait_file(files_.path("art-1.png"))) << files_.read_file("stderr.txt");
    png::IndexedImage saved;
    ASSERT_EQ(png::read_indexed(files_.path("art-1.png"), saved).why, "");
    ASSERT_EQ(saved.pixels.size(), quantised.pixels.size());
    const auto rgb = [](const png::IndexedImage &image, int x, int y) {
        const png::Rgb c = image.palette[image.pixels[static_cast<std::size_t>(y * kWidth + x)]];
        return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
    };
    int moved = 0, recoloured = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * kWidth + x);
            moved += saved.pixels[at] != quantised.pixels[at] ? 1 : 0;
            recoloured += rgb(saved, x, y) != rgb(quantised, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(moved, 0) << "the sort moved no pixel";
    EXPECT_EQ(recoloured, 0) << "pixels that changed colour";
    EXPECT_EQ(x_->wait_pixel(preview, kScale * kWidth - 1, kScale * kHeight - 1,
                             rgb(saved, kWidth - 1, kHeight - 1)),
              rgb(saved, kWidth - 1, kHeight - 1));
    const xtest::Picture shown = x_->picture(preview);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            wrong += shown.at(kScale * x + 1, kScale * y + 1) != rgb(saved, x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels the preview shows otherwise than the picture saved";
}

} // namespace

namespace {

using namespace editor_window;

// Without a window manager, on the 1280x1024 screen, with the 640x480 editor: a tall picture at
// its own scale beside it (the pair 640 + 16 + 480 wide, centred, tops level), a wide one under
// it, smaller (528 rows are left under the editor: 1152x648 at 528/648); neither over the editor,
// both on the screen.
TEST_F(EditorWindowTest, ThePreviewOpensBesideTheEditorNeverOverIt) {
    struct Case {
        int width, height;
        xtest::Geometry preview; // where it opens
    };
    const Case cases[] = {
        {480, 640, {728, 272, 480, 640}},
        {1152, 648, {171, 496, 938, 528}},
    };
    for (const Case &c : cases) {
        png::IndexedImage picture{c.width,
                                  c.height,
                                  std::vector<uint8_t>(static_cast<std::size_t>(c.width) *
                                                       static_cast<std::size_t>(c.height)),
                                  {{0, 0, 0}}};
        ASSERT_EQ(png::write_indexed(files_.path("art.png"), picture).why, "");
        ASSERT_NO_FATAL_FAILURE(open({"--preview", "art.png"}));
        const unsigned long preview = x_->find_window("hue13 preview.*art\\.png");
        ASSERT_NE(preview, 0u) << files_.read_file("stderr.txt");
        const xtest::Geometry e = x_->geometry(window_);
        const xtest::Geometry p = x_->geometry(preview);
        const bool apart =
            p.x >= e.x + e.w || p.x + p.w <= e.x || p.y >= e.y + e.h || p.y + p.h <= e.y;
        EXPECT_TRUE(apart) << c.width << 'x' << c.height << " covers the editor";
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.w <= 1280 && p.y + p.h <= 1024)
            << c.width << 'x' << c.height << " is off the screen";
        EXPECT_EQ((std::array<int, 4>{p.x, p.y, p.w, p.h}),
                  (std::array<int, 4>{c.preview.x, c.preview.y, c.preview.w, c.preview.h}))
            << c.width << 'x' << c.height;
        EXPECT_EQ(close_window(), 0);
        window_ = 0;
    }
}

} // namespace
