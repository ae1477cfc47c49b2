// The guide in docs/ as a new user follows it: the command lines it shows are the ones --help
// lists, palconv's examples run as written, and the pictures of the editor are what the script
// beside them shows today.
#include "png/png_file.h"
#include "png/png_rgba.h"
#include "support/pictures.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test::Scenario;
using Options = std::set<std::string>;

const fs::path kSource = HUE13_SOURCE_DIR;
const fs::path kBuild = HUE13_BINARY_DIR;

std::string read_text(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The part of `text` from the heading line `heading` to the next heading of its level or above.
std::string section(const std::string &text, const std::string &heading) {
    const std::size_t start = text.find("\n" + heading + "\n");
    if (start == std::string::npos) {
        ADD_FAILURE() << "no heading " << heading;
        return {};
    }
    const std::string level = heading.substr(0, heading.find(' ') + 1);
    std::size_t end = text.find("\n" + level, start + heading.size() + 2);
    for (std::string above = level.substr(1); above.size() > 1; above = above.substr(1)) {
        end = std::min(end, text.find("\n" + above, start + heading.size() + 2));
    }
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The first fenced block of `text`, without its fences.
std::string first_block(const std::string &text) {
    const std::size_t open = text.find("```");
    const std::size_t body = text.find('\n', open) + 1;
    const std::size_t close = text.find("\n```", body);
    if (open == std::string::npos || close == std::string::npos) {
        ADD_FAILURE() << "no fenced block in " << text.substr(0, 80);
        return {};
    }
    return text.substr(body, close - body + 1);
}

Options options_in(const std::string &text) {
    Options found;
    const std::regex option("--[a-z][a-z-]*");
    for (std::sregex_iterator at(text.begin(), text.end(), option), end; at != end; ++at) {
        found.insert(at->str());
    }
    return found;
}

// The options named in the first column of a Markdown table's rows.
Options table_options(const std::string &text) {
    Options found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("| `-")) {
            const Options cell = options_in(line.substr(0, line.find(" |", 2)));
            found.insert(cell.begin(), cell.end());
        }
    }
    return found;
}

// The options a CLI11 --help lists in its "Options:" part, each by the name its line starts with.
Options help_options(const std::string &help) {
    Options found;
    std::istringstream lines(help.substr(help.find("\nOptions:\n")));
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    const std::regex option("^  (-h,)?(--[a-z][a-z-]*)");
    for (; std::getline(lines, line) && !line.empty();) {
        std::smatch match;
        if (std::regex_search(line, match, option)) {
            found.insert(match[2].str());
        }
    }
    return found;
}

std::string help_of(const Scenario &scenario, const std::string &program,
                    const std::vector<std::string> &arguments) {
    const test::RunResult run = scenario.run(arguments, kBuild / program);
    EXPECT_EQ(run.status, 0) << program << " --help";
    return run.out;
}

std::string listed(const Options &options) {
    std::string text;
    for (const std::string &option : options) {
        text += option + " ";
    }
    return text;
}

TEST(Guide, TheCommandLinesItShowsAreTheOnesHelpLists) {
    const Scenario scenario;
    {
        const std::string guide = read_text(kSource / "docs/editor.md");
        const Options help = help_options(help_of(scenario, "hue13", {"--help"}));
        const std::string command_line = section(guide, "## Command line");
        EXPECT_EQ(listed(options_in(first_block(command_line))), listed(help))
            << "the synopsis of docs/editor.md";
        EXPECT_EQ(listed(table_options(section(command_line, "### Options"))), listed(help))
            << "the options table of docs/editor.md";
    }
    const std::string manual = read_text(kSource / "docs/palconv.md");
    Options help = help_options(help_of(scenario, "palconv", {"--help"}));
    for (const char *command : {"apply", "quantise", "shades", "blend", "remap", "fade"}) {
        const Options its = help_options(help_of(scenario, "palconv", {command, "--help"}));
        help.insert(its.begin(), its.end());
        // Each synopsis line names only options its own command takes.
        std::istringstream synopsis(first_block(section(manual, "## SYNOPSIS")));
        for (std::string line; std::getline(synopsis, line);) {
            if (line.starts_with(std::string("palconv ") + command + " ")) {
                for (const std::string &option : options_in(line)) {
                    EXPECT_TRUE(its.contains(option))
                        << "docs/palconv.md's synopsis: palconv " << command << " " << option;
                }
            }
        }
    }
    EXPECT_EQ(listed(table_options(section(manual, "## OPTIONS"))), listed(help))
        << "the OPTIONS table of docs/palconv.md";
}

// Each --help begins with what its page of the guide says the program is.
TEST(Guide, EachHelpBeginsWithWhatItsPageSaysTheProgramIs) {
    const Scenario scenario;
    const std::string editor = read_text(kSource / "docs/editor.md");
    const std::string hue13 = help_of(scenario, "hue13", {"--help"});
    EXPECT_EQ(hue13.substr(0, hue13.find('\n')), editor.substr(2, editor.find('\n') - 2));
    // The manual's NAME: "`palconv` — what it does" over lines of its own.
    std::string name = section(read_text(kSource / "docs/palconv.md"), "## NAME");
    name = name.substr(name.find('`'));
    name = std::regex_replace(name, std::regex("`"), "");
    name = std::regex_replace(name, std::regex("\\s+"), " ");
    name = name.substr(0, name.find_last_not_of(' ') + 1);
    const std::string palconv = help_of(scenario, "palconv", {"--help"});
    EXPECT_EQ(palconv.substr(0, palconv.find('\n')), name);
}

// The files palconv's examples start from, made as their names promise.
void write_example_inputs(const Scenario &scenario) {
    std::string six_bit(768, '\0');
    std::string eight_bit(768, '\0');
    std::string lump(14 * 768, '\0');
    for (std::size_t i = 0; i < 768; ++i) {
        six_bit[i] = static_cast<char>((i * 7) % 64);
        eight_bit[i] = static_cast<char>((i * 13) % 256);
    }
    for (std::size_t i = 0; i < lump.size(); ++i) {
        lump[i] = static_cast<char>((i * 29) % 256);
    }
    scenario.write_file("SUNSET.PAL", six_bit);
    scenario.write_file("DUMP.BIN", six_bit);
    scenario.write_file("game.pal", eight_bit);
    scenario.write_file("title.pal", std::string(eight_bit.rbegin(), eight_bit.rend()));
    scenario.write_file("PLAYPAL.PAL", lump);
    std::string gpl = "GIMP Palette\nName: mine\n#\n";
    std::string hex;
    for (int i = 0; i < 16; ++i) {
        gpl += std::to_string(16 * i) + " " + std::to_string(8 * i) + " 200\tc" +
               std::to_string(i) + "\n";
        const char digits[] = "0123456789abcdef";
        hex += std::string{digits[i], '0', digits[15 - i], '0', '8', '0', '\n'};
    }
    scenario.write_file("mine.gpl", gpl);
    scenario.write_file("night.gpl", gpl);
    scenario.write_file("mine.hex", hex);
    scenario.write_file("colours.hex", hex);
    png::IndexedImage indexed{32, 8, std::vector<uint8_t>(256), std::vector<png::Rgb>(256)};
    for (int i = 0; i < 256; ++i) {
        indexed.pixels[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
        indexed.palette[static_cast<std::size_t>(i)] = {static_cast<uint8_t>(i), 0,
                                                        static_cast<uint8_t>(255 - i)};
    }
    for (const char *name : {"screenshot.png", "level.png"}) {
        ASSERT_EQ(png::write_indexed(scenario.path(name), indexed).why, "");
    }
    std::vector<uint8_t> truecolour;
    ASSERT_EQ(png::encode_rgba(pictures::gradients(64, 40), truecolour).why, "");
    for (const char *name : {"art.png", "title.png"}) {
        scenario.write_file(name, std::string(truecolour.begin(), truecolour.end()));
    }
}

// Every line of palconv's EXAMPLES, run as written one after the other, succeeds and does
// what its comment says where that is more than a file written.
TEST(Guide, PalconvsExamplesRunAsWritten) {
    const Scenario scenario;
    write_example_inputs(scenario);
    const std::string sunset = scenario.read_file("SUNSET.PAL");
    const std::string examples =
        first_block(section(read_text(kSource / "docs/palconv.md"), "## EXAMPLES"));
    std::istringstream lines(examples);
    int ran = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::string out = (scenario.root() / "example.out").string();
        // The line as a reader pastes it, comment and all: the braces keep its pipe and its
        // comment inside what is redirected.
        const std::string command = "cd '" + scenario.folder().string() + "' && PATH='" +
                                    kBuild.string() + "':\"$PATH\" && {\n" + line + "\n} >'" + out +
                                    "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << line << "\n" << read_text(out);
        if (line.find("| head -16") != std::string::npos) {
            const std::string shown = read_text(out);
            EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 16) << line;
        }
        if (line.starts_with("palconv --to vga sunset.gpl SUNSET.PAL")) {
            EXPECT_EQ(scenario.read_file("SUNSET.PAL"), sunset) << line;
        }
        ++ran;
    }
    EXPECT_GT(ran, 0) << "docs/palconv.md has no EXAMPLES block";
    for (const char *made : {"sunset.gpl", "game.vga", "shot.act", "swatch.png", "dump.pal",
                             "g.vga", "night.png", "art.vga", "art-13h.png", "title.h", "hurt.gpl",
                             "light.h", "glass.bin", "title2game.bin", "flash.inc"}) {
        EXPECT_TRUE(scenario.exists(made)) << made;
    }
    EXPECT_EQ(scenario.read_file("mine.vga").size(), 48u) << "16 colours as 48 bytes";
    EXPECT_EQ(scenario.read_file("glass.bin").size(), 65536u);
}

// The pictures of the editor in the guide are what tests/scenarios/docs_shots.txt, run as its
// first lines say, makes of the editor as it is built: pixels and palette alike.
TEST(Guide, ThePicturesOfTheEditorAreWhatItsScriptShows) {
    const Scenario scenario;
    const test::RunResult run =
        scenario.run({"--script", (kSource / "tests/scenarios/docs_shots.txt").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char *name : {"startup.png", "menu.png", "load-dialog.png", "message.png"}) {
        png::IndexedImage shown;
        png::IndexedImage guide;
        ASSERT_EQ(png::read_indexed(scenario.path(name), shown).why, "") << name;
        ASSERT_EQ(png::read_indexed(kSource / "docs" / name, guide).why, "") << name;
        EXPECT_EQ(shown.width, guide.width) << name;
        EXPECT_EQ(shown.height, guide.height) << name;
        EXPECT_TRUE(shown.palette == guide.palette) << name;
        EXPECT_TRUE(shown.pixels == guide.pixels)
            << "docs/" << name << " is not what the editor shows: make it again as "
            << "tests/scenarios/docs_shots.txt says";
    }
}

} // namespace
