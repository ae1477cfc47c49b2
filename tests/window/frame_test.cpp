// Tests of what the person sees: the DAC as 32-bit colours and display memory through it.
#include "host/frame/frame.h"
#include "host/frame/shown.h"
#include "host/frame/steady.h"
#include "host/session/editor_screen.h"
#include "pc/machine.h"
#include "pc/services.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace {

pc::Registers registers_with(std::size_t index, uint8_t r, uint8_t g, uint8_t b) {
    pc::Registers dac{};
    dac[3 * index] = r;
    dac[3 * index + 1] = g;
    dac[3 * index + 2] = b;
    return dac;
}

TEST(Palette32, ScalesSixBitComponentsAsTheDacDrivesItsOutputs) {
    struct Case {
        std::size_t index;
        uint8_t r, g, b;
        uint32_t argb;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0xFF000000},      // black is opaque
        {255, 63, 63, 63, 0xFFFFFFFF}, // 63 is full brightness, not 252
        {1, 1, 2, 3, 0xFF04080C},      // low values: v << 2
        {7, 16, 32, 48, 0xFF4182C3},   // the top bits repeat into the low two: 64|1, 128|2, 192|3
        {128, 63, 0, 0, 0xFFFF0000},   // red is the third byte, blue the lowest
        {129, 0, 0, 63, 0xFF0000FF},
    };
    for (const auto &c : cases) {
        const auto palette = frame::palette32(registers_with(c.index, c.r, c.g, c.b));
        EXPECT_EQ(palette[c.index], c.argb) << "register " << c.index;
        EXPECT_EQ(palette[(c.index + 1) % 256], 0xFF000000u) << "beside register " << c.index;
    }
}

// Every entry its own colour, so a pixel looked up through the wrong index shows.
frame::Palette32 distinct_palette() {
    frame::Palette32 palette{};
    for (uint32_t i = 0; i < 256; ++i) {
        palette[i] = 0xFF000000u | (i * 0x010307u & 0xFFFFFFu) | (255 - i);
    }
    return palette;
}

TEST(Convert, LooksUpEveryPixelWhateverTheRunsOfEqualIndices) {
    std::mt19937 random(13);
    std::vector<std::pair<const char *, std::vector<uint8_t>>> screens;
    auto &noise = screens.emplace_back("noise", std::vector<uint8_t>(pc::kDisplayBytes)).second;
    for (auto &p : noise) {
        p = static_cast<uint8_t>(random());
    }
    auto &flat =
        screens.emplace_back("one colour", std::vector<uint8_t>(pc::kDisplayBytes, 9)).second;
    (void)flat;
    // Runs of every length from 1 to 40 at every offset: equal groups that start and end inside
    // a group of eight as well as on its edges.
    auto &runs = screens.emplace_back("runs", std::vector<uint8_t>(pc::kDisplayBytes)).second;
    std::size_t at = 0;
    for (uint8_t value = 0; at < runs.size(); ++value) {
        const std::size_t length = 1 + value % 40;
        for (std::size_t k = 0; k < length && at < runs.size(); ++k) {
            runs[at++] = value;
        }
    }
    // Flat screens with one pixel different in the first, a middle and the last group of eight.
    for (std::size_t odd : {std::size_t{0}, std::size_t{7}, std::size_t{31999},
                            pc::kDisplayBytes - 8, pc::kDisplayBytes - 1}) {
        auto &s = screens.emplace_back("one odd pixel", std::vector<uint8_t>(pc::kDisplayBytes, 4))
                      .second;
        s[odd] = 5;
    }
    const frame::Palette32 palette = distinct_palette();
    for (const auto &[name, screen] : screens) {
        std::vector<uint32_t> out(pc::kDisplayBytes, 0x12345678);
        frame::convert(
            std::span<const uint8_t, pc::kDisplayBytes>(screen.data(), pc::kDisplayBytes), palette,
            std::span<uint32_t, pc::kDisplayBytes>(out.data(), out.size()));
        std::size_t wrong = 0, first_wrong = 0;
        for (std::size_t i = 0; i < pc::kDisplayBytes; ++i) {
            if (out[i] != palette[screen[i]] && wrong++ == 0) {
                first_wrong = i;
            }
        }
        EXPECT_EQ(wrong, 0u) << name << ": first wrong pixel " << first_wrong;
    }
}

// A conversion brought up to date step by step is the conversion made afresh, and it writes
// nothing outside the spans it names: every step changes the screen, the colours or both, in
// the ways the editor does (one register, a range, all of them; a few pixels, a block, noise).
TEST(ConvertChanged, EndsAsAFullConversionAndWritesOnlyTheSpansItNames) {
    using Screen = std::array<uint8_t, pc::kDisplayBytes>;
    using Argb = std::array<uint32_t, pc::kDisplayBytes>;
    std::mt19937 random(13);
    const auto any = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };

    Screen screen{};
    for (std::size_t i = 0; i < screen.size(); ++i) {
        screen[i] = static_cast<uint8_t>(i / 997 % 16); // flat areas of a few colours
    }
    frame::Palette32 palette = distinct_palette();
    Argb out{};
    frame::convert(screen, palette, out);

    struct Step {
        const char *what;
        uint32_t pixels;  // pixels set to random indices, in one cluster
        uint32_t entries; // palette entries given new colours
    };
    const Step steps[] = {
        {"nothing", 0, 0},
        {"one register", 0, 1},
        {"a few pixels", 5, 0},
        {"a block and a register", 100, 1},
        {"a range of registers", 0, 8},
        {"more registers than searched alone", 0, 9},
        {"forty registers", 30, 40},
        {"every register", 0, 256},
        {"noise", 64000, 0},
        {"one pixel, last group", 1, 0},
    };
    for (int round = 0; round < 40; ++round) {
        for (const Step &step : steps) {
            Screen next = screen;
            const uint32_t start =
                step.pixels == 1 ? pc::kDisplayBytes - 1 - any(8) : any(pc::kDisplayBytes);
            for (uint32_t k = 0; k < step.pixels; ++k) {
                next[(start + k * 3) % pc::kDisplayBytes] = static_cast<uint8_t>(random());
            }
            frame::Palette32 next_palette = palette;
            for (uint32_t k = 0; k < step.entries; ++k) {
                // Entries the screen shows are picked most often: they are what must be redrawn.
                const uint32_t entry = step.entries == 256 ? k : (k % 2 ? any(256) : any(16));
                next_palette[entry] = 0xFF000000u | (static_cast<uint32_t>(random()) & 0xFFFFFF);
            }
            const Argb before = out;
            const frame::Changed written =
                frame::convert_changed(next, screen, next_palette, palette, out);
            Argb expected{};
            frame::convert(next, next_palette, expected);
            std::size_t wrong = 0, outside = 0;
            for (std::size_t i = 0; i < pc::kDisplayBytes; ++i) {
                const frame::Span span = written[i / pc::kScreenWidth];
                const auto x = static_cast<int>(i % pc::kScreenWidth);
                wrong += out[i] != expected[i];
                outside += (x < span.x || x >= span.x + span.count) && out[i] != before[i];
            }
            ASSERT_EQ(wrong, 0u) << step.what << ", round " << round;
            ASSERT_EQ(outside, 0u) << step.what << ", round " << round;
            if (step.pixels == 0 && step.entries == 0) {
                EXPECT_EQ(written, frame::Changed{}) << "an unchanged frame writes nothing";
            }
            screen = next;
            palette = next_palette;
        }
    }
}

// Each row names from its first to its last pixel that changed index or shows a recoloured
// entry, so only that much of the window is drawn again.
TEST(ConvertChanged, NamesFromTheFirstToTheLastChangedPixelOfEachRow) {
    using Screen = std::array<uint8_t, pc::kDisplayBytes>;
    const frame::Palette32 palette = distinct_palette();
    Screen before{};
    before.fill(9);
    before[7 * 320 + 10] = before[7 * 320 + 200] = 3; // entry 3 shown twice in row 7
    Screen after = before;
    after[20 * 320 + 0] = 1;   // the first pixel of row 20
    after[21 * 320 + 319] = 1; // the last of row 21
    after[22 * 320 + 5] = after[22 * 320 + 6] = after[22 * 320 + 300] = 2;
    frame::Palette32 recoloured = palette;
    recoloured[3] ^= 0xFFFFFFu;
    std::array<uint32_t, pc::kDisplayBytes> out{};
    frame::convert(before, palette, out);
    const frame::Changed changed = frame::convert_changed(after, before, recoloured, palette, out);
    frame::Changed expected{};
    expected[7] = {10, 191};
    expected[20] = {0, 1};
    expected[21] = {319, 1};
    expected[22] = {5, 296};
    for (std::size_t row = 0; row < expected.size(); ++row) {
        EXPECT_EQ(changed[row], expected[row]) << "row " << row;
    }
}

} // namespace

// Steady screen colours: the inside of cell i where it holds i, and the swatch where it holds the
// active colour, through the live registers; every other pixel through the VGA's defaults.
TEST(SteadyColours, OnlyACellsOwnColourInsideItAndTheSwatchsShowTheLiveRegisters) {
    struct Case {
        int x, y;
        uint8_t index;
        bool live;
        const char *what;
    };
    const Case cases[] = {
        {21, 21, 0, true, "inside cell 0"},
        {27, 27, 0, true, "its last inside pixel"},
        {28, 21, 0, false, "a grid line in colour 0"},
        {20, 21, 0, false, "the grid's left edge"},
        {29, 21, 1, true, "inside cell 1"},
        {29, 21, 15, false, "a dialog's white over cell 1"},
        {141, 141, 255, true, "inside cell 255"},
        {148, 141, 255, false, "the grid's right edge"},
        {141, 149, 255, false, "below the grid"},
        {30, 30, 17, true, "inside cell 17"},
        {290, 15, 42, true, "the swatch in the active colour"},
        {280, 5, 42, true, "the swatch's corner"},
        {300, 25, 42, true, "the swatch's last column and row"},
        {300, 5, 42, true, "the swatch's top right"},
        {279, 15, 42, false, "left of the swatch"},
        {290, 4, 42, false, "above the swatch"},
        {290, 26, 42, false, "below the swatch"},
        {301, 15, 42, false, "beside the swatch"},
        {290, 15, 14, false, "another colour over the swatch"},
        {200, 50, 127, false, "the readout"},
        {5, 3, 20, false, "the menu bar"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(session::shows_live(c.x, c.y, c.index, 42), c.live) << c.what;
    }
}

// The conversion works the rule out a row at a time; every pixel of a screen of noise, with the
// swatch in an active colour that the noise holds too, must come out as the rule says.
TEST(SteadyColours, TheConversionShowsEveryPixelAsTheRuleSays) {
    std::vector<uint8_t> screen(pc::kDisplayBytes);
    uint32_t seed = 12345;
    for (uint8_t &p : screen) {
        seed = seed * 1103515245u + 12345u;
        p = static_cast<uint8_t>(seed >> 16);
    }
    for (int y = 20; y < 148; ++y) { // every cell's inside holds its own entry in its middle
        for (int x = 20; x < 148; ++x) {
            if ((x - 20) % 8 == 4 && (y - 20) % 8 == 4) {
                screen[static_cast<std::size_t>(y * 320 + x)] =
                    static_cast<uint8_t>((y - 20) / 8 * 16 + (x - 20) / 8);
            }
        }
    }
    auto other = pc::kVgaDefaultPalette;
    for (std::size_t i = 0; i < other.size(); ++i) {
        other[i] = static_cast<uint8_t>(63 - other[i]); // every entry differs from its default
    }
    const frame::Palette32 live = frame::palette32(other);
    const frame::Palette32 &steady = frame::steady_palette();
    for (const uint8_t active : {uint8_t{0}, uint8_t{17}, uint8_t{200}}) {
        // The swatch in the active colour, as the editor draws it, one pixel of noise left in
        // each of its rows; and a ring of the active colour round it, which is not the swatch.
        for (int y = 4; y <= 26; ++y) {
            for (int x = 279; x <= 301; ++x) {
                screen[static_cast<std::size_t>(y * 320 + x)] = active;
            }
            screen[static_cast<std::size_t>(y * 320 + 281 + y % 19)] =
                static_cast<uint8_t>(active + 1);
        }
        std::vector<uint32_t> out(pc::kDisplayBytes, 1);
        frame::convert_steady(
            std::span<const uint8_t, pc::kDisplayBytes>(screen.data(), pc::kDisplayBytes), live,
            steady, active, std::span<uint32_t, pc::kDisplayBytes>(out.data(), pc::kDisplayBytes));
        int wrong = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                const uint8_t index = screen[static_cast<std::size_t>(y * 320 + x)];
                const uint32_t want =
                    session::shows_live(x, y, index, active) ? live[index] : steady[index];
                if (out[static_cast<std::size_t>(y * 320 + x)] != want && wrong++ < 5) {
                    ADD_FAILURE() << "pixel " << x << ',' << y << " holding " << int(index)
                                  << " with active colour " << int(active);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "active colour " << int(active);
    }
}

TEST(SteadyColours, APictureIsShownThroughBothPalettesAndOnlyWhatChangedIsSaid) {
    std::vector<uint8_t> screen(pc::kDisplayBytes, 15); // a dialog's white everywhere
    screen[21 * 320 + 21] = 0;                          // inside cell 0: live
    auto dark = pc::kVgaDefaultPalette;
    std::fill(dark.begin(), dark.begin() + 48, uint8_t{2}); // entries 0..15 nearly black
    const frame::Palette32 live = frame::palette32(dark);
    std::vector<uint32_t> out(pc::kDisplayBytes, 0);
    const std::span<const uint8_t, pc::kDisplayBytes> pixels(screen.data(), pc::kDisplayBytes);
    const std::span<uint32_t, pc::kDisplayBytes> shown(out.data(), pc::kDisplayBytes);
    frame::Changed changed = frame::convert_steady(pixels, live, frame::steady_palette(), 0, shown);
    EXPECT_EQ(out[0], 0xFFFFFFFFu) << "white stays white";
    EXPECT_EQ(out[21 * 320 + 21], live[0]) << "cell 0 shows the loaded colour";
    EXPECT_EQ(changed, frame::whole_screen());

    EXPECT_EQ(out[21 * 320 + 141], live[15]) << "white inside cell 15 is cell 15's own colour";

    screen[21 * 320 + 22] = 0;
    dark[21] = 63; // entry 7 changes, and no pixel shows it live
    changed =
        frame::convert_steady(pixels, frame::palette32(dark), frame::steady_palette(), 0, shown);
    frame::Changed expected{};
    expected[21] = {22, 1};
    EXPECT_EQ(changed, expected);
    EXPECT_EQ(out[0], 0xFFFFFFFFu);
}

namespace {

// The picture a host shows: the canvas's byte order, only what changed converted and scaled, and
// all of it at a new size or when asked.
TEST(Shown, ConvertsWhatChangedInTheHostsOrderAndAllOfItAtANewSize) {
    pc::machine().power_on();
    REGS r;
    r.ax = 0x0013;
    int86(0x10, r);
    const pc::Registers dac = registers_with(7, 63, 32, 0); // entry 7 orange, 0 black
    uint8_t *memory = pc::machine().video().memory();
    std::fill(memory, memory + pc::kDisplayBytes, 0);
    frame::Shown canvas(frame::Order::canvas);
    canvas.take(pc::machine(), dac);
    const std::vector<frame::Area> first = canvas.convert(320, 200, false, false, 0);
    EXPECT_EQ(first, (std::vector<frame::Area>{{0, 0, 320, 200}})) << "a new size: all of it";
    EXPECT_EQ(canvas.scaled()[0], 0xFF000000u);

    memory[5 * 320 + 9] = 7;
    canvas.take(pc::machine(), dac);
    EXPECT_TRUE(canvas.differs());
    EXPECT_EQ(canvas.convert(320, 200, false, false, 0), (std::vector<frame::Area>{{9, 5, 1, 1}}))
        << "the one pixel";
    // 0xFF8200 as the canvas takes it: bytes red, green, blue, alpha.
    EXPECT_EQ(canvas.scaled()[5 * 320 + 9], 0xFF0082FFu);
    canvas.take(pc::machine(), dac);
    EXPECT_FALSE(canvas.differs());
    EXPECT_TRUE(canvas.convert(320, 200, false, false, 0).empty()) << "nothing changed";
    EXPECT_EQ(canvas.convert(320, 200, true, false, 0),
              (std::vector<frame::Area>{{0, 0, 320, 200}}))
        << "asked for whole";
}

} // namespace
