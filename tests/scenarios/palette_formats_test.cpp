// Palette formats through the editor's Load and Save as, end to end: the PC's disk hands the
// program raw 6-bit bytes for the files it translates by name, and writes the registers back in
// the file's own format.
#include "editor_scenario.h"
#include "png/png_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using test::Dump;
using test::Scenario;
using Bytes = std::vector<uint8_t>;

using editor::six_bits;

// A 6-bit component to 8 bits, as the DAC drives it.
int eight_bits(uint8_t v) {
    return v << 2 | v >> 4;
}

struct Colours {
    std::vector<int> rgb; // 8-bit components, three a colour
    Bytes six() const {
        Bytes out;
        for (int v : rgb) {
            out.push_back(six_bits(v));
        }
        return out;
    }
    std::size_t count() const { return rgb.size() / 3; }
};

// N colours that differ from every default and from one another: (255 - 13i, 9i, 100 + 7i).
Colours colours(int n) {
    Colours c;
    for (int i = 0; i < n; ++i) {
        c.rgb.insert(c.rgb.end(), {255 - 13 * i, 9 * i, 100 + 7 * i});
    }
    return c;
}

std::string gpl_of(const Colours &c, const std::string &name) {
    std::string text = "GIMP Palette\nName: " + name + "\nColumns: 8\n# made by hand\n";
    for (std::size_t i = 0; i < c.count(); ++i) {
        text += std::to_string(c.rgb[3 * i]) + " " + std::to_string(c.rgb[3 * i + 1]) + " " +
                std::to_string(c.rgb[3 * i + 2]) + "\tcolour " + std::to_string(i) + "\n";
    }
    return text;
}

std::string jasc_of(const Colours &c) {
    std::string text = "JASC-PAL\r\n0100\r\n" + std::to_string(c.count()) + "\r\n";
    for (std::size_t i = 0; i < c.count(); ++i) {
        text += std::to_string(c.rgb[3 * i]) + " " + std::to_string(c.rgb[3 * i + 1]) + " " +
                std::to_string(c.rgb[3 * i + 2]) + "\r\n";
    }
    return text;
}

std::string hex_of(const Colours &c) {
    std::string text;
    for (std::size_t i = 0; i < c.count(); ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "#%02X%02x%02X\n", c.rgb[3 * i], c.rgb[3 * i + 1],
                      c.rgb[3 * i + 2]);
        text += line;
    }
    return text;
}

std::string paintnet_of(const Colours &c) {
    std::string text = "; Paint.NET\n";
    for (std::size_t i = 0; i < c.count(); ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "FF%02X%02X%02X\n", c.rgb[3 * i], c.rgb[3 * i + 1],
                      c.rgb[3 * i + 2]);
        text += line;
    }
    return text;
}

// 768 bytes of 8-bit colours (black after the last), then the trailer: count, no transparent.
std::string act_of(const Colours &c) {
    std::string bytes(768, '\0');
    for (std::size_t i = 0; i < c.rgb.size(); ++i) {
        bytes[i] = static_cast<char>(c.rgb[i]);
    }
    bytes += std::string{'\0', static_cast<char>(c.count()), '\xFF', '\xFF'};
    return bytes;
}

void write_png(const Scenario &scenario, const std::string &name, const Colours &c) {
    png::IndexedImage image;
    image.width = static_cast<int>(c.count());
    image.height = 1;
    for (std::size_t i = 0; i < c.count(); ++i) {
        image.pixels.push_back(static_cast<uint8_t>(i));
        image.palette.push_back({static_cast<uint8_t>(c.rgb[3 * i]),
                                 static_cast<uint8_t>(c.rgb[3 * i + 1]),
                                 static_cast<uint8_t>(c.rgb[3 * i + 2])});
    }
    ASSERT_EQ(png::write_indexed(scenario.path(name), image), "");
}

class PaletteFormats : public ::testing::Test {
  protected:
    // Runs `script` after a dump of the start-up screen (start.bin) and ends the program.
    test::RunResult run(const std::string &script, const std::vector<std::string> &palette = {}) {
        scenario.write_file("script.txt", "dump start.bin\n" + script + "quit\n");
        std::vector<std::string> arguments = {"--script", "script.txt"};
        arguments.insert(arguments.end(), palette.begin(), palette.end());
        auto r = scenario.run(arguments);
        start = scenario.read_dump("start.bin");
        return r;
    }
    Dump dump(const std::string &name) const { return scenario.read_dump(name); }
    static std::string load(const std::string &name) { return editor::Menus::load(name); }
    static std::string save(const std::string &name) { return editor::Menus::save(name); }
    // The registers as text: a hex list line, a GIMP line, a JASC line for each entry.
    static std::string hex_lines(const Bytes &dac) {
        std::string text;
        for (std::size_t i = 0; i < 256; ++i) {
            char line[16];
            std::snprintf(line, sizeof line, "%02x%02x%02x\n", eight_bits(dac[3 * i]),
                          eight_bits(dac[3 * i + 1]), eight_bits(dac[3 * i + 2]));
            text += line;
        }
        return text;
    }
    static std::string gpl_lines(const Bytes &dac) {
        std::string text;
        for (std::size_t i = 0; i < 256; ++i) {
            char line[40];
            std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %zu\n", eight_bits(dac[3 * i]),
                          eight_bits(dac[3 * i + 1]), eight_bits(dac[3 * i + 2]), i);
            text += line;
        }
        return text;
    }
    static std::string jasc_lines(const Bytes &dac) {
        std::string text;
        for (std::size_t i = 0; i < 256; ++i) {
            text += std::to_string(eight_bits(dac[3 * i])) + " " +
                    std::to_string(eight_bits(dac[3 * i + 1])) + " " +
                    std::to_string(eight_bits(dac[3 * i + 2])) + "\r\n";
        }
        return text;
    }

    const editor::Menus menus{};
    const editor::Font font = editor::Font::startup();
    const editor::MenuScenario scenario;
    Dump start;
};

// Changes colour 17 (red raised by a drag) and picks it.
const std::string kEditColour17 = "click 30 30\nmove 161 21\npress left\nmickeys 0 100\n"
                                  "release left\n";

TEST_F(PaletteFormats, LoadOfEachFormatReplacesExactlyItsEntriesAndKeepsTheRest) {
    struct Case {
        std::string name;
        Colours colours;
        std::string content; // empty: an indexed PNG of the colours
    };
    const Case cases[] = {
        {"mine.gpl", colours(16), gpl_of(colours(16), "Mine")},
        {"mine.pal", colours(16), jasc_of(colours(16))},
        {"mine.hex", colours(16), hex_of(colours(16))},
        {"mine.act", colours(8), act_of(colours(8))},
        {"mine.png", colours(12), ""},
        {"MINE.TXT", colours(5), paintnet_of(colours(5))},
    };
    for (const Case &c : cases) {
        if (c.content.empty()) {
            write_png(scenario, c.name, c.colours);
        } else {
            scenario.write_file(c.name, c.content);
        }
        const auto r = run(load(c.name) + "dump loaded.bin\n");
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        const Bytes loaded = dump("loaded.bin").dac;
        ASSERT_EQ(loaded.size(), 768u) << c.name;
        const Bytes six = c.colours.six();
        EXPECT_EQ(Bytes(loaded.begin(), loaded.begin() + static_cast<std::ptrdiff_t>(six.size())),
                  six)
            << c.name;
        EXPECT_EQ(
            Bytes(loaded.begin() + static_cast<std::ptrdiff_t>(six.size()), loaded.end()),
            Bytes(start.dac.begin() + static_cast<std::ptrdiff_t>(six.size()), start.dac.end()))
            << c.name << ": every other entry, the editor's own colours among them, is kept";
    }
}

TEST_F(PaletteFormats, ARawPalStillLoadsIts768Bytes) {
    std::string raw(768, '\0');
    for (std::size_t i = 0; i < raw.size(); ++i) {
        raw[i] = static_cast<char>((i * 7) % 64);
    }
    scenario.write_file("raw.pal", raw);
    const auto r = run(load("raw.pal") + "dump loaded.bin\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dump("loaded.bin").dac, Bytes(raw.begin(), raw.end()));
}

TEST_F(PaletteFormats, AFileItsFormatCannotReadCannotBeOpenedAndChangesNothing) {
    const std::pair<const char *, std::string> cases[] = {
        {"hot.gpl", "GIMP Palette\n0 0 0\n300 0 0 Hot\n"},
        {"short.pal", "JASC-PAL\r\n0100\r\n16\r\n1 2 3\r\n"},
        {"junk.png", "not a picture"},
    };
    for (const auto &[name, content] : cases) {
        scenario.write_file(name, content);
        const auto r =
            run(load(name) + "dump message.bin\nkey enter\ndump after.bin\n" + kEditColour17);
        ASSERT_EQ(r.status, 0) << name << r.err;
        EXPECT_TRUE(editor::shows_box(dump("message.bin"), font, "Unable to open file.")) << name;
        EXPECT_EQ(dump("after.bin").dac, start.dac) << name;
        EXPECT_EQ(dump("after.bin").screen, start.screen) << name;
    }
}

TEST_F(PaletteFormats, SaveAsAGimpPaletteOrHexListWritesThe256RegistersIn8Bits) {
    const auto r =
        run(kEditColour17 + save("out.gpl") + save("out.hex") + save("new.pal") + "dump end.bin\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes dac = dump("end.bin").dac;
    ASSERT_NE(dac, start.dac);
    EXPECT_EQ(scenario.read_file("out.gpl"),
              "GIMP Palette\nName: out\nColumns: 16\n#\n" + gpl_lines(dac));
    EXPECT_EQ(scenario.read_file("out.hex"), hex_lines(dac));
    // A new .pal is the editor's raw file.
    const std::string raw = scenario.read_file("new.pal");
    EXPECT_EQ(Bytes(raw.begin(), raw.end()), dac);
}

TEST_F(PaletteFormats, SaveAsOverATextPaletteKeepsItsFormatAndItsName) {
    scenario.write_file("mine.pal", jasc_of(colours(16)));
    scenario.write_file("mine.gpl", gpl_of(colours(16), "Sunset Strip"));
    scenario.write_file("raw.pal", std::string(768, '\1'));
    const auto r = run(kEditColour17 + save("mine.pal") + save("mine.gpl") + save("raw.pal") +
                       "dump saved.bin\n" + load("mine.pal") + "dump loaded.bin\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes dac = dump("saved.bin").dac;
    EXPECT_EQ(scenario.read_file("mine.pal"), "JASC-PAL\r\n0100\r\n256\r\n" + jasc_lines(dac));
    EXPECT_EQ(scenario.read_file("mine.gpl"),
              "GIMP Palette\nName: Sunset Strip\nColumns: 16\n#\n" + gpl_lines(dac));
    const std::string raw = scenario.read_file("raw.pal");
    EXPECT_EQ(Bytes(raw.begin(), raw.end()), dac) << "a raw .pal stays raw";
    EXPECT_EQ(dump("loaded.bin").dac, dac) << "the JASC file loads back exactly";
}

TEST_F(PaletteFormats, EditYourGimpPaletteRoundTrip) {
    // hue13 mine.gpl, drag, Save as mine.gpl: the file holds the edited colours, and the next
    // start shows them.
    scenario.write_file("mine.gpl", gpl_of(colours(16), "Mine"));
    const std::string drag_red_of_3 =
        "click 48 21\nmove 161 21\npress left\nmickeys 0 40\nrelease left\n";
    auto r = run(drag_red_of_3 + save("mine.gpl") + "dump edited.bin\n", {"mine.gpl"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes edited = dump("edited.bin").dac;
    ASSERT_NE(Bytes(edited.begin() + 9, edited.begin() + 12),
              Bytes(start.dac.begin() + 9, start.dac.begin() + 12))
        << "entry 3 was dragged";
    EXPECT_EQ(scenario.read_file("mine.gpl"),
              "GIMP Palette\nName: Mine\nColumns: 16\n#\n" + gpl_lines(edited));
    r = run("", {"mine.gpl"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(start.dac, edited);
}

} // namespace
