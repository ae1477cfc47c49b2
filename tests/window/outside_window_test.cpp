// Tests of what reaches the editor's window from outside it, on a private X server: the
// clipboard through SDL's (another program's copy pasted with Ctrl+V, the editor's Ctrl+C and
// Ctrl+Shift+C read by another program), a palette file dropped (loaded through the editor's own
// Load: the colours, the title, the recent files), a picture dropped (the preview opens), and a
// recent file picked with Ctrl+O in a second run.
#include "png/png_rgba.h"
#include "tests/window/editor_window.h"
#include "tests/window/xtransfer.h"

#include <fstream>

namespace {

using namespace editor_window;

class OutsideWindowTest : public EditorWindowTest {
  protected:
    // A raw 768-byte palette: the VGA defaults but for entry 17, 63 0 0.
    std::filesystem::path red_17(const std::string &name) {
        std::string palette = default_palette();
        palette[3 * 17] = 63;
        palette[3 * 17 + 1] = 0;
        palette[3 * 17 + 2] = 0;
        const std::filesystem::path file = files_.folder() / name;
        std::ofstream(file, std::ios::binary) << palette;
        return file;
    }
    // What another program reads on the CLIPBOARD, once it reads `want` (the editor answers
    // when it next looks at its events); the last text read.
    std::string wait_clipboard(xtest::Transfer &other, const std::string &want) {
        std::string seen;
        const auto deadline = std::chrono::steady_clock::now() + xtest::kPatience;
        do {
            seen = other.clipboard().value_or("");
            if (seen == want) {
                break;
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return seen;
    }
    std::vector<std::string> recent() {
        const xtest::Ran listed = xtest::run({test::Scenario::binary().string(), "--recent"},
                                             {{"XDG_CONFIG_HOME", config_home().string()}});
        std::vector<std::string> lines;
        std::istringstream in(listed.out);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(OutsideWindowTest, TheClipboardCarriesColoursBothWays) {
    open();
    xtest::Transfer other(server_->display());
    ASSERT_TRUE(other.connected());
    click(cell_middle(17));
    x_->park_pointer(); // the arrow off the cells looked at
    x_->key("ctrl+c");
    // Entries 17..20 of the VGA defaults: 5 5 5, 8 8 8, 11 11 11, 14 14 14.
    EXPECT_EQ(wait_clipboard(other, "#141414"), "#141414");

    other.copy("#FF8000");
    x_->key("ctrl+v");
    EXPECT_EQ(wait_pixel(cell_middle(17), 0xFF8200), 0xFF8200u) << "63 32 0";

    click(cell_middle(20), 3); // the range 17..20
    x_->park_pointer();
    x_->key("ctrl+shift+c");
    EXPECT_EQ(wait_clipboard(other, "#FF8200\n#202020\n#2C2C2C\n#383838\n"),
              "#FF8200\n#202020\n#2C2C2C\n#383838\n");

    other.copy("#0000FF\n#00FF00\n");
    x_->key("ctrl+v");
    EXPECT_EQ(wait_pixel(cell_middle(18), 0x00FF00), 0x00FF00u) << "the second line in 18";
    EXPECT_EQ(wait_pixel(cell_middle(17), 0x0000FF), 0x0000FFu) << "the first in 17";
    x_->key("ctrl+z");
    EXPECT_EQ(wait_pixel(cell_middle(18), 0x202020), 0x202020u) << "one undo step";
    EXPECT_EQ(wait_pixel(cell_middle(17), 0xFF8200), 0xFF8200u);
}

TEST_F(OutsideWindowTest, ADroppedPaletteIsLoadedAndADroppedPictureOpensThePreview) {
    open();
    xtest::Transfer other(server_->display());
    ASSERT_TRUE(other.connected());
    const std::filesystem::path palette = red_17("sun set.vga");
    ASSERT_TRUE(other.drop(window_, 320, 240, palette.string())) << "the window took no drop";
    EXPECT_EQ(wait_pixel(cell_middle(17), 0xFF0000), 0xFF0000u) << "loaded";
    EXPECT_EQ(x_->wait_title(window_, "hue13 — sun set.vga"), "hue13 — sun set.vga")
        << "an ordinary Load: the palette's file is the dropped one";

    // An indexed picture of four pixels in entries 17, 1, 2, 3.
    const std::filesystem::path picture = files_.folder() / "art.png";
    png::IndexedImage image;
    image.width = 4;
    image.height = 1;
    image.pixels = {17, 1, 2, 3};
    image.palette.assign(256, png::Rgb{0, 0, 0});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(png::encode_indexed(image, bytes));
    std::ofstream(picture, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(other.drop(window_, 320, 240, picture.string()));
    const unsigned long preview = x_->find_window("hue13 preview.*art\\.png.*");
    ASSERT_NE(preview, 0u) << "no preview window; " << files_.read_file("stderr.txt");
    const xtest::Geometry g = x_->geometry(preview);
    EXPECT_EQ(x_->wait_pixel(preview, g.w / 8, g.h / 2, 0xFF0000), 0xFF0000u)
        << "its first pixel, entry 17, in the loaded palette's red";
    EXPECT_EQ(close_window(), 0);
    const std::vector<std::string> files = recent();
    ASSERT_GE(files.size(), 2u);
    EXPECT_EQ(files[0], picture.string());
    EXPECT_EQ(files[1], palette.string());
}

// A truecolour picture dropped is quantised beside the running editor: its colours arrive in every
// entry but the editor's own, as one undo step.
TEST_F(OutsideWindowTest, ADroppedTruecolourPictureIsQuantisedIntoThePaletteAsOneUndoStep) {
    open();
    xtest::Transfer other(server_->display());
    ASSERT_TRUE(other.connected());
    png::RgbaImage gradient;
    gradient.width = 64;
    gradient.height = 32;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            const uint8_t pixel[] = {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 8),
                                     static_cast<uint8_t>(255 - x * 4), 255};
            gradient.rgba.insert(gradient.rgba.end(), pixel, pixel + 4);
        }
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(png::encode_rgba(gradient, bytes));
    const std::filesystem::path picture = files_.folder() / "gradient.png";
    std::ofstream(picture, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const uint32_t green = rgb_of(default_palette(), 2);
    ASSERT_TRUE(other.drop(window_, 320, 240, picture.string()));
    ASSERT_NE(x_->find_window("hue13 preview.*gradient\\.png.*"), 0u)
        << files_.read_file("stderr.txt");
    ASSERT_TRUE(wait_pixel_not(cell_middle(2), green)) << "entry 2 took one of its colours";
    EXPECT_EQ(pixel(x_->picture(window_), cell_middle(15)), kWhite) << "an editor's entry kept";
    EXPECT_EQ(pixel(x_->picture(window_), cell_middle(7)), rgb_of(default_palette(), 7));
    x_->key("ctrl+z");
    EXPECT_EQ(wait_pixel(cell_middle(2), green), green) << "undone in one step";
}

TEST_F(OutsideWindowTest, CtrlOPicksARecentFileInTheNextRun) {
    open();
    xtest::Transfer other(server_->display());
    ASSERT_TRUE(other.connected());
    const std::filesystem::path palette = red_17("last.vga");
    ASSERT_TRUE(other.drop(window_, 320, 240, palette.string()));
    ASSERT_EQ(wait_pixel(cell_middle(17), 0xFF0000), 0xFF0000u);
    ASSERT_EQ(close_window(), 0);

    open();
    EXPECT_EQ(wait_pixel(cell_middle(17), rgb_of(default_palette(), 17)),
              rgb_of(default_palette(), 17))
        << "the second run starts in the defaults";
    x_->key("ctrl+o");
    x_->key("1");
    EXPECT_EQ(wait_pixel(cell_middle(17), 0xFF0000), 0xFF0000u) << "the newest recent file";
    EXPECT_EQ(x_->wait_title(window_, "hue13 — last.vga"), "hue13 — last.vga");
}

} // namespace
