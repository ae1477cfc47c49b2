// A truecolour --preview in the real window: the preview window shows the picture quantised, pixel
// for pixel as the indexed PNG `palconv quantise` writes for the same options, and opens before
// the quantising ends, saying how far it is.
#include "host/preview_start.h"
#include "png/png_rgba.h"
#include "support/pictures.h"
#include "tests/window/editor_window.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>

namespace {

using namespace editor_window;

constexpr int kWidth = 64, kHeight = 40, kScale = 2;

// A photo-like art.png in the folder, and the picture `palconv quantise OPTIONS` makes of it.
void quantised_by_palconv(const test::Scenario &files, const std::string &options,
                          png::IndexedImage &written) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(png::encode_rgba(pictures::photo_like(kWidth, kHeight), bytes).why, "");
    std::ofstream(files.path("art.png"), std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const std::string command = "cd '" + files.folder().string() + "' && '" + HUE13_BINARY_DIR +
                                "/palconv' quantise " + options + " art.png q.vga --image q.png";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_EQ(png::read_indexed(files.path("q.png"), written).why, "");
}

uint32_t rgb_of_entry(const png::IndexedImage &written, int entry) {
    const png::Rgb c = written.palette[static_cast<std::size_t>(entry)];
    return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

// The preview shows `written` pixel for pixel.
void expect_shown(xtest::XSession &x, unsigned long preview, const png::IndexedImage &written) {
    const auto expected = [&written](int px, int py) {
        return rgb_of_entry(written, written.pixels[static_cast<std::size_t>(py * kWidth + px)]);
    };
    // The window comes up asynchronously: wait until its last pixel is drawn, then compare all.
    EXPECT_EQ(x.wait_pixel(preview, kScale * kWidth - 1, kScale * kHeight - 1,
                           expected(kWidth - 1, kHeight - 1)),
              expected(kWidth - 1, kHeight - 1));
    const xtest::Picture shown = x.picture(preview);
    ASSERT_EQ(shown.w, kScale * kWidth);
    ASSERT_EQ(shown.h, kScale * kHeight);
    int wrong = 0;
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            wrong += shown.at(kScale * px + 1, kScale * py + 1) != expected(px, py) ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels the preview shows otherwise than palconv's picture";
}

TEST_F(EditorWindowTest, ATruecolourPreviewShowsThePictureAsPalconvQuantisesIt) {
    // Entries 200..231 take the picture, so the grid's entry 104, which open() looks for, keeps
    // its default colour.
    std::string keep;
    for (const int entry : host::kEditorEntries) {
        keep += " --keep " + std::to_string(entry);
    }
    png::IndexedImage written;
    ASSERT_NO_FATAL_FAILURE(quantised_by_palconv(files_, "--colours 32 --at 200" + keep, written));

    ASSERT_NO_FATAL_FAILURE(open({"--preview", "art.png", "--colours", "32", "--at", "200"}));
    const unsigned long preview = x_->find_window("hue13 preview.*art\\.png");
    ASSERT_NE(preview, 0u) << files_.read_file("stderr.txt");
    expect_shown(*x_, preview, written);
    EXPECT_NE(files_.read_file("stderr.txt").find("art.png is a truecolour picture"),
              std::string::npos);
}

// Lets the gate's reader go, if one waits: a writer comes and goes.
void open_gate(const std::filesystem::path &fifo) {
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) {
        ::close(writer);
    }
}

// While it is quantised: the editor's window and the preview open before the quantising ends, the
// preview's title says how far it is, and once the colours are there the editor and the preview
// show them. The quantiser is a stand-in that holds the work at a gate (gated_quantiser.cpp)
// beside a copy of hue13, so the test looks at the windows in between without a clock.
TEST_F(EditorWindowTest, ATruecolourPreviewOpensAtOnceAndSaysHowFarItsQuantisingIs) {
#ifndef GATED_QUANTISER
    GTEST_SKIP() << "no quantiser to stand in for";
#else
    png::IndexedImage written;
    ASSERT_NO_FATAL_FAILURE(quantised_by_palconv(files_, "--colours 32 --at 200", written));
    // hue13 beside its window module and the stand-in for its quantiser.
    const std::filesystem::path program = files_.lone_binary();
    const std::filesystem::path bin = program.parent_path();
    std::filesystem::create_symlink(std::filesystem::path(HUE13_BINARY_DIR) / "libhue13-window.so",
                                    bin / "libhue13-window.so");
    std::filesystem::create_symlink(GATED_QUANTISER, bin / "libhue13-quantise.so");
    const std::filesystem::path gate = files_.path("quantise.gate");
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    struct Release {
        std::filesystem::path fifo;
        ~Release() { open_gate(fifo); } // never leaves hue13 waiting at the gate
    } release{gate};

    // The editor's window shows its grid in the colours it starts in, while the work waits.
    ASSERT_NO_FATAL_FAILURE(
        open({"--preview", "art.png", "--colours", "32", "--at", "200", "--keep", "none"}, true,
             program));
    const unsigned long preview = x_->find_titled("hue13 preview - art.png - quantising 37%");
    ASSERT_NE(preview, 0u) << "no preview saying how far the quantising is; "
                           << files_.read_file("stderr.txt");
    EXPECT_EQ(files_.read_file("stderr.txt").find("truecolour picture"), std::string::npos)
        << "the note on the result came before the result";

    open_gate(gate);
    EXPECT_EQ(x_->wait_title(preview, "hue13 preview - art.png"), "hue13 preview - art.png");
    // The editor takes the picture's colours: the grid's cell of entry 200 and the preview show
    // them.
    EXPECT_EQ(wait_pixel(cell_middle(200), rgb_of_entry(written, 200)), rgb_of_entry(written, 200));
    expect_shown(*x_, preview, written);
    EXPECT_NE(files_.read_file("stderr.txt").find("art.png is a truecolour picture"),
              std::string::npos);
#endif
}

// The same picture, the range 200..231 it is quantised into marked and sorted (Alt+U): the
// preview shows every pixel in the colour it had, and Alt+P saves what the preview shows as
// art-1.png beside it, its pixels moved with their colours.
TEST_F(EditorWindowTest, ASortMovesThePreviewsPixelsAndAltPSavesWhatItShows) {
    png::IndexedImage quantised;
    ASSERT_NO_FATAL_FAILURE(
        quantised_by_palconv(files_, "--colours 32 --at 200 --keep editor", quantised));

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
    int moved = 0, recoloured = 0;
    for (std::size_t at = 0; at < saved.pixels.size(); ++at) {
        moved += saved.pixels[at] != quantised.pixels[at] ? 1 : 0;
        recoloured +=
            rgb_of_entry(saved, saved.pixels[at]) != rgb_of_entry(quantised, quantised.pixels[at])
                ? 1
                : 0;
    }
    EXPECT_GT(moved, 0) << "the sort moved no pixel";
    EXPECT_EQ(recoloured, 0) << "pixels that changed colour";
    expect_shown(*x_, preview, saved);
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
