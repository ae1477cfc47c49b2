// tests/session/picture_file_test.cpp — the picture beside the editor and its own file: a palette
// saved over that file writes the new palette and the pixels where the tools moved them in one
// write through the PC's disk, every other chunk kept and those naming entries moved with them;
// a write that fails leaves the old file whole and says why; and a picture shown anew starts a
// new base for undo.
#include "host/session/desk.h"

#include "palette/disk_translator.h"
#include "png/png_file.h"
#include "session/waiting_loop.h"
#include "support/failing_commit.h"
#include "support/png_chunks.h"
#include "support/step_host.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using session_test::main_loop;

// Files in memory that count the files made for each name, and whose commits can fail.
class CountingFiles : public files::MemoryFileSystem {
  public:
    std::map<std::string, int> made;
    bool commits_fail = false;

    pc::NewFile create(const std::string &name) override {
        ++made[name];
        return test::failing_commit(MemoryFileSystem::create(name), commits_fail);
    }
};

// 8 bits of a 6-bit value as the DAC drives it.
uint8_t eight(int v) {
    return static_cast<uint8_t>(v << 2 | v >> 4);
}

// Entry i of the picture's file, in 6 bits: the registers hold it too, so nothing is rounded.
std::array<uint8_t, 3> colour_of(int i) {
    return {static_cast<uint8_t>(4 * i), static_cast<uint8_t>(63 - 4 * i), 2};
}

// The picture: seven pixels in entries 10..14 and 3, entry 10 twice.
const Bytes kPixels = {10, 10, 11, 12, 13, 14, 3};

// art.png: the picture with 16 colours, entry 10 transparent and the background, a histogram,
// and a text chunk.
Bytes art_png() {
    std::vector<png::Rgb> palette;
    for (int i = 0; i < 16; ++i) {
        const auto c = colour_of(i);
        palette.push_back({eight(c[0]), eight(c[1]), eight(c[2])});
    }
    Bytes bytes;
    EXPECT_EQ(png::encode_indexed({7, 1, kPixels, palette}, bytes).why, "");
    bytes = test::with_png_chunk(bytes, "PLTE", "tRNS",
                                 {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0});
    bytes = test::with_png_chunk(bytes, "tRNS", "bKGD", {10});
    Bytes histogram(32, 0);
    histogram[2 * 3 + 1] = 1;
    histogram[2 * 10 + 1] = 2;
    for (int i = 11; i <= 14; ++i) {
        histogram[static_cast<std::size_t>(2 * i + 1)] = 1;
    }
    bytes = test::with_png_chunk(bytes, "bKGD", "hIST", histogram);
    return test::with_png_chunk(bytes, "IHDR", "tEXt", {'T', 'i', 't', 'l', 'e', 0, 'm', 'e'});
}

// The range 10..14 marked, 14 the active colour.
void select_14_and_10(uint8_t *active, uint8_t *marker) {
    *active = 14;
    *marker = 10;
}

class PictureFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::machine().power_on();
        auto files = std::make_unique<CountingFiles>();
        files_ = files.get();
        files_->files()["art.png"] = art_png();
        old_files_ = pc::machine().disk().mount(std::move(files));
        old_translator_ = pc::machine().disk().set_translator(
            std::make_unique<palconv::DiskTranslator>(&pc::machine().dac()));
        desk_.session().show_picture(preview::Picture{7, 1, kPixels}, "art.png");
    }
    void TearDown() override {
        pc::machine().disk().set_translator(std::move(old_translator_));
        pc::machine().disk().mount(std::move(old_files_));
    }
    void run() { EXPECT_FALSE(host_.run(main_loop)) << host_.why_not_returned(); }

    // The registers' entries 0..15 as the picture's file has them, and the first wait.
    void start(pc::Machine &m) {
        for (int i = 0; i < 16; ++i) {
            const auto c = colour_of(i);
            m.dac().set_register(static_cast<uint8_t>(i), c[0], c[1], c[2]);
        }
        desk_.note_wait(m);
    }
    void tool(pc::Machine &m, const char *name) {
        EXPECT_EQ(desk_.run(m, session::command_of(name)), session::Ran::changed) << name;
        desk_.note_wait(m);
    }
    // The program's Save as art.png: its 768 bytes through the disk, then its next wait; what
    // the status line says then.
    std::string save(pc::Machine &m) {
        const int handle = m.disk().open("art.png", pc::OpenMode::write);
        EXPECT_GE(handle, 0);
        const auto registers = m.dac().registers();
        EXPECT_TRUE(m.disk().write(handle, registers));
        (void)m.disk().close(handle);
        desk_.note_wait(m);
        return desk_.status(m, false).note;
    }
    png::IndexedImage saved() const {
        png::IndexedImage image;
        EXPECT_EQ(png::decode_indexed(files_->files().at("art.png"), "art.png", image).why, "");
        return image;
    }
    // Each pixel of the saved file shows the colour it had in the file before the tools.
    void expect_the_picture_looks_the_same() const {
        const png::IndexedImage image = saved();
        ASSERT_EQ(image.pixels.size(), kPixels.size());
        for (std::size_t p = 0; p < kPixels.size(); ++p) {
            const auto c = colour_of(kPixels[p]);
            EXPECT_EQ(image.palette.at(image.pixels[p]),
                      (png::Rgb{eight(c[0]), eight(c[1]), eight(c[2])}))
                << "pixel " << p;
        }
    }
    Bytes chunk(const std::string &type) const {
        return test::png_chunk(files_->files().at("art.png"), type);
    }

    session::SetPalette set_ = session_test::load_registers;
    CountingFiles *files_ = nullptr;
    std::unique_ptr<pc::FileSystem> old_files_;
    std::unique_ptr<pc::Translator> old_translator_;
    test::StepHost host_;
    session::Desk desk_{session::Bridge{set_, select_14_and_10, {}, {}}};
};

// 10..14 reversed and saved over art.png; 10 and 14 swapped and saved again; both undone and saved
// once more. Each save is one file made, holding the new palette and the pixels where they now
// are, with entry 10's transparency, the background entry and the counts gone with the entry's
// pixels; the text stays, and once nothing is moved the pixels are the file's own bytes again.
TEST_F(PictureFileTest, ASaveOverThePicturesFileWritesItsPaletteAndMovedPixelsInOneWrite) {
    const Bytes idat = test::png_chunk(art_png(), "IDAT");
    const Bytes text = {'T', 'i', 't', 'l', 'e', 0, 'm', 'e'};
    struct Saved {
        Bytes pixels, alpha, background, counts;
        std::string note;
    };
    std::vector<Saved> saves;
    const auto look = [&](pc::Machine &m) {
        const std::string note = save(m);
        saves.push_back({saved().pixels, chunk("tRNS"), chunk("bKGD"), chunk("hIST"), note});
        expect_the_picture_looks_the_same();
        EXPECT_EQ(chunk("tEXt"), text) << "the text is kept";
    };
    host_.then([&](pc::Machine &m) {
        start(m);
        tool(m, "reverse");
        look(m);
        EXPECT_EQ(files_->made["art.png"], 1) << "one write";
        tool(m, "swap");
        look(m);
        EXPECT_EQ(files_->made["art.png"], 2) << "one write";
        EXPECT_TRUE(desk_.session().step(m, false, set_));
        EXPECT_TRUE(desk_.session().step(m, false, set_));
        desk_.note_wait(m);
        look(m);
        EXPECT_EQ(chunk("IDAT"), idat) << "unmoved, the file's own pixel bytes";
    });
    run();
    ASSERT_EQ(saves.size(), 3u);
    const Bytes opaque10(10, 255);
    Bytes fourteen(14, 255);
    fourteen.push_back(0);
    const auto counts = [](std::map<int, int> of) {
        Bytes data(32, 0);
        for (auto [entry, n] : of) {
            data[static_cast<std::size_t>(2 * entry + 1)] = static_cast<uint8_t>(n);
        }
        return data;
    };
    Bytes alpha10 = opaque10;
    alpha10.push_back(0);
    // Reversed: 10 is 14 and 11 is 13.
    EXPECT_EQ(saves[0].pixels, (Bytes{14, 14, 13, 12, 11, 10, 3}));
    EXPECT_EQ(saves[0].alpha, fourteen);
    EXPECT_EQ(saves[0].background, Bytes{14});
    EXPECT_EQ(saves[0].counts, counts({{3, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 2}}));
    EXPECT_EQ(saves[0].note, "saved art.png, its pixels where the tools moved them");
    // Then 10 and 14 swapped: the file's first entry 10 is back at 10.
    EXPECT_EQ(saves[1].pixels, (Bytes{10, 10, 13, 12, 11, 14, 3}));
    EXPECT_EQ(saves[1].alpha, alpha10);
    EXPECT_EQ(saves[1].background, Bytes{10});
    EXPECT_EQ(saves[1].counts, counts({{3, 1}, {10, 2}, {11, 1}, {12, 1}, {13, 1}, {14, 1}}));
    // Both undone: the file as it was read, its palette written anew.
    EXPECT_EQ(saves[2].pixels, kPixels);
    EXPECT_EQ(saves[2].alpha, alpha10);
    EXPECT_EQ(saves[2].background, Bytes{10});
    EXPECT_EQ(saves[2].counts, saves[1].counts);
    EXPECT_EQ(saves[2].note, "");
    EXPECT_EQ(files_->made["art.png"], 3);
}

// The write fails: art.png is as it was, byte for byte, and the status line says why; the next
// save writes the moved pixels after all.
TEST_F(PictureFileTest, AWriteThatFailsLeavesTheOldFileWholeAndSaysWhy) {
    const Bytes before = art_png();
    std::string failed, then;
    host_.then([&](pc::Machine &m) {
        start(m);
        tool(m, "reverse");
        files_->commits_fail = true;
        failed = save(m);
        EXPECT_EQ(files_->files().at("art.png"), before) << "the old file, whole";
        files_->commits_fail = false;
        then = save(m);
        expect_the_picture_looks_the_same();
    });
    run();
    EXPECT_EQ(failed, "art.png: cannot write it: No space left on device");
    EXPECT_EQ(then, "saved art.png, its pixels where the tools moved them");
    EXPECT_EQ(saved().pixels, (Bytes{14, 14, 13, 12, 11, 10, 3}));
    EXPECT_EQ(files_->made["art.png"], 2) << "one write a save";
}

// Another file holding another picture keeps its own pixels: only the palette chunk changes.
TEST_F(PictureFileTest, AFileHoldingAnotherPictureKeepsItsPixels) {
    std::vector<png::Rgb> palette(16, png::Rgb{1, 2, 3});
    Bytes other;
    ASSERT_EQ(png::encode_indexed({2, 2, {10, 11, 12, 13}, palette}, other).why, "");
    files_->files()["other.png"] = other;
    host_.then([&](pc::Machine &m) {
        start(m);
        tool(m, "reverse");
        const int handle = m.disk().open("other.png", pc::OpenMode::write);
        ASSERT_GE(handle, 0);
        EXPECT_TRUE(m.disk().write(handle, m.dac().registers()));
        EXPECT_TRUE(m.disk().close(handle));
    });
    run();
    png::IndexedImage image;
    ASSERT_EQ(png::decode_indexed(files_->files().at("other.png"), "other.png", image).why, "");
    EXPECT_EQ(image.pixels, (Bytes{10, 11, 12, 13}));
    EXPECT_EQ(test::png_chunk(files_->files().at("other.png"), "IDAT"),
              test::png_chunk(other, "IDAT"));
}

// Alt+P: the picture as it now is goes through the PC's disk (on the page, its own disk), into
// the first numbered name beside art.png that the disk does not hold.
TEST_F(PictureFileTest, APictureSavedBesideGoesThroughTheDiskPastTheNamesItHolds) {
    files_->files()["art-1.png"] = {1, 2, 3};
    std::string said;
    host_.then([&](pc::Machine &m) {
        start(m);
        tool(m, "reverse");
        EXPECT_EQ(desk_.run(m, session::command_of("save-picture")), session::Ran::changed);
        said = desk_.status(m, false).note;
    });
    run();
    EXPECT_EQ(said, "saved art-2.png");
    EXPECT_EQ(files_->files().at("art-1.png"), (Bytes{1, 2, 3})) << "kept";
    png::IndexedImage image;
    ASSERT_EQ(png::decode_indexed(files_->files().at("art-2.png"), "art-2.png", image).why, "");
    EXPECT_EQ(image.pixels, (Bytes{14, 14, 13, 12, 11, 10, 3}));
    ASSERT_EQ(image.palette.size(), 256u);
    EXPECT_EQ(image.palette[14], (png::Rgb{eight(40), eight(23), eight(2)})) << "entry 10's colour";
}

// A picture shown after a reverse (dropped, opened): undo past its arrival steps the colours
// back and leaves its pixels as they arrived, and so does redo; a reverse after it moves them,
// and its undo puts them back as they arrived.
TEST_F(PictureFileTest, UndoPastANewlyShownPictureLeavesItsPixelsAsTheyArrived) {
    std::vector<Bytes> pixels;
    std::vector<int> red10; // entry 10's red after each step
    const auto look = [&](pc::Machine &m) {
        pixels.push_back(desk_.session().picture()->now().pixels);
        red10.push_back(m.dac().registers()[3 * 10]);
    };
    host_.then([&](pc::Machine &m) {
        start(m);
        tool(m, "reverse");
        desk_.session().show_picture(preview::Picture{4, 1, {11, 14, 3, 10}}, "new.png");
        desk_.note_wait(m);
        look(m);
        EXPECT_TRUE(desk_.session().step(m, false, set_));
        desk_.note_wait(m);
        look(m);
        EXPECT_TRUE(desk_.session().step(m, true, set_));
        look(m);
        tool(m, "reverse");
        look(m);
        EXPECT_TRUE(desk_.session().step(m, false, set_));
        look(m);
    });
    run();
    EXPECT_EQ(
        pixels,
        (std::vector<Bytes>{
            {11, 14, 3, 10}, {11, 14, 3, 10}, {11, 14, 3, 10}, {13, 10, 3, 14}, {11, 14, 3, 10}}));
    // Reversed, 10 holds 14's colour (red 56); undone, its own (40).
    EXPECT_EQ(red10, (std::vector<int>{56, 40, 56, 40, 56}));
}

} // namespace
