// tests/palconv/code_export_test.cpp — palettes as C, assembler and QBasic source: each builds
// with its own tools into exactly the raw palette's bytes, any file name gives a valid name, and
// reading one back says it is written only.
#include "palconv/scratch.h"
#include "palette/code_export.h"
#include "palette/disk_translator.h"
#include "palette/registry.h"
#include "support/needs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

using palconv_test::read_bytes;
using palconv_test::read_text;
using palconv_test::run_palconv;
using palconv_test::ScratchDir;
using palconv_test::write_bytes;

// 768 six-bit bytes, every value 0..63 present, every entry different.
std::vector<uint8_t> raw_palette() {
    std::vector<uint8_t> raw(768);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        raw[i] = static_cast<uint8_t>((i * 37 + i / 3) % 64);
    }
    return raw;
}

std::string upper(std::string text) {
    for (char &c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

int shell(const std::string &command) {
    return std::system(command.c_str());
}

// Writes raw.vga in `dir` and converts it to `name` with palconv.
void export_as(const ScratchDir &dir, const std::string &name) {
    write_bytes(dir / "raw.vga", raw_palette());
    const auto run = run_palconv(dir.path(), {"raw.vga", name});
    ASSERT_EQ(run.status, 0) << name << ": " << run.err;
}

TEST(CodeExport, CCompilesAndHoldsTheRawPaletteByteForByte) {
    HUE13_NEED(test::missing_program("gcc", "g++"));
    for (const std::string name : {"sunset.h", "title.c"}) {
        ScratchDir dir;
        ASSERT_NO_FATAL_FAILURE(export_as(dir, name));
        const std::string file = (dir / name).string();
        EXPECT_EQ(shell("gcc -std=c89 -pedantic -Wall -Werror -fsyntax-only -x c '" + file + "'"),
                  0)
            << read_text(dir / name);
        // A program that includes it writes the array out: it must be the raw palette.
        const std::string id = std::filesystem::path(name).stem().string();
        std::ofstream(dir / "dump.c")
            << "#include <stdio.h>\n#include \"" << name << "\"\nint main(void) {\n"
            << "    if (sizeof " << id << " != 3 * " << upper(id) << "_COLOURS) return 1;\n"
            << "    fwrite(" << id << ", 1, sizeof " << id << ", stdout);\n    return 0;\n}\n";
        const std::string dump = (dir / "dump").string();
        ASSERT_EQ(shell("gcc -x c '" + (dir / "dump.c").string() + "' -o '" + dump + "' && '" +
                        dump + "' > '" + (dir / "out.bin").string() + "'"),
                  0);
        EXPECT_EQ(read_bytes(dir / "out.bin"), raw_palette()) << name;
        EXPECT_NE(read_text(dir / name).find("const unsigned char " + id + "[768] = {"),
                  std::string::npos);
    }
}

TEST(CodeExport, AssemblerAssemblesWithNasmToExactlyTheRawPalette) {
    HUE13_NEED(test::missing_program("nasm", "nasm"));
    for (const std::string name : {"sunset.inc", "title.asm"}) {
        ScratchDir dir;
        ASSERT_NO_FATAL_FAILURE(export_as(dir, name));
        const std::string out = (dir / "out.bin").string();
        ASSERT_EQ(
            shell("nasm -w+error=all -f bin '" + (dir / name).string() + "' -o '" + out + "'"), 0)
            << read_text(dir / name);
        EXPECT_EQ(read_bytes(out), raw_palette()) << name;
    }
}

TEST(CodeExport, QBasicDataLinesHoldTheRawPaletteAfterTheLabel) {
    ScratchDir dir;
    ASSERT_NO_FATAL_FAILURE(export_as(dir, "sunset.bas"));
    std::istringstream lines(read_text(dir / "sunset.bas"));
    std::string line;
    std::vector<uint8_t> values;
    bool labelled = false;
    while (std::getline(lines, line)) {
        if (line == "sunset:") {
            labelled = true;
        } else if (line.rfind("DATA ", 0) == 0) {
            ASSERT_TRUE(labelled) << "DATA before the label";
            std::istringstream items(line.substr(5));
            std::string item;
            int count = 0;
            while (std::getline(items, item, ',')) {
                values.push_back(static_cast<uint8_t>(std::stoi(item)));
                ++count;
            }
            EXPECT_LE(count, 16) << line;
        } else {
            EXPECT_EQ(line.rfind("' ", 0), 0u) << "neither a comment nor DATA: " << line;
        }
    }
    EXPECT_EQ(values, raw_palette());
}

TEST(CodeExport, EveryFileNameGivesAValidNameInEachLanguage) {
    struct Case {
        std::string file, c, assembler, basic;
    };
    const Case cases[] = {
        {"sunset", "sunset", "sunset", "sunset"},
        {"my pal-01", "my_pal_01", "my_pal_01", "mypal01"},
        {"2title", "palette_2title", "palette_2title", "palette2title"},
        {"int", "int_palette", "int_palette", "intdata"},
        {"ax", "ax", "ax_palette", "ax"},
        {"palette", "palette", "palette", "palettedata"},
        {"a*/b\"c", "a__b_c", "a__b_c", "abc"},
        {"", "palette_", "palette_", "palettedata"},
        {"éclair", "__clair", "__clair", "clair"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(palconv::c_name(c.file), c.c) << c.file;
        EXPECT_EQ(palconv::asm_name(c.file), c.assembler) << c.file;
        EXPECT_EQ(palconv::basic_name(c.file), c.basic) << c.file;
    }
}

TEST(CodeExport, ANameThatIsNoIdentifierStillCompiles) {
    HUE13_NEED(test::missing_program("gcc", "g++"));
    HUE13_NEED(test::missing_program("nasm", "nasm"));
    palconv::Palette palette;
    palette.name = "int */ #define x \"";
    ScratchDir dir;
    write_bytes(dir / "odd.h", palconv::encode_c(palette));
    write_bytes(dir / "odd.inc", palconv::encode_asm(palette));
    EXPECT_EQ(shell("gcc -fsyntax-only -x c '" + (dir / "odd.h").string() + "'"), 0)
        << read_text(dir / "odd.h");
    EXPECT_EQ(shell("nasm -f bin '" + (dir / "odd.inc").string() + "' -o '" +
                    (dir / "odd.bin").string() + "'"),
              0)
        << read_text(dir / "odd.inc");
    EXPECT_EQ(read_bytes(dir / "odd.bin").size(), 768u);
}

TEST(CodeExport, ReadingOneBackSaysItIsWrittenOnly) {
    for (const std::string name : {"p.h", "p.c", "p.inc", "p.asm", "p.bas"}) {
        ScratchDir dir;
        ASSERT_NO_FATAL_FAILURE(export_as(dir, name));
        const auto run = run_palconv(dir.path(), {name, "back.vga"});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.err, "palconv: " + name +
                               ": a palette written as source code; hue13 writes such files but "
                               "does not read them (load the palette file it was made from)\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "back.vga")) << name;

        // The editor's Load: the file cannot be opened, and the host hears why.
        std::vector<std::string> told;
        palconv::DiskTranslator translator;
        translator.tell_with([&told](const std::string &why) { told.push_back(why); });
        std::vector<uint8_t> bytes = read_bytes(dir / name);
        EXPECT_FALSE(translator.decode(name, bytes)) << name;
        ASSERT_EQ(told.size(), 1u) << name;
        EXPECT_NE(told[0].find("written as source code"), std::string::npos);
    }
}

} // namespace
