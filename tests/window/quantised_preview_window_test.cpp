// A truecolour --preview in the real window: the preview window shows the picture quantised, pixel
// for pixel as the indexed PNG `palconv quantise` writes for the same options.
#include "host/preview_start.h"
#include "png/png_rgba.h"
#include "support/pictures.h"
#include "tests/window/editor_window.h"

#include <gtest/gtest.h>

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

} // namespace
