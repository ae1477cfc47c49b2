// tests/palconv/code_export_test.cpp — palettes as C, assembler and QBasic source: each builds
// with its own tools into exactly the raw palette's bytes, any file name gives a valid name, and
// reading one back says it is written only.
#include "palconv/scratch.h"
#include "palette/code_export.h"
#include "palette/disk_translator.h"
#include "palette/registry.h"
#include "palette/reserved_words.h"
#include "support/needs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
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
        // The remainder keeps each byte within six bits: i = 5 gives 185 + 1 = 186, which becomes
        // 58.
        raw[i] = static_cast<uint8_t>((i * 37 + i / 3) % 64);
    }
    return raw;
}

std::string upper(std::string text) {
    for (char &c : text) {
        // toupper is undefined for a negative int other than EOF, so a byte above 127 has to pass
        // through unsigned char first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string read_text_of(const std::vector<uint8_t> &bytes) {
    return {bytes.begin(), bytes.end()};
}

// Callers compare the result with 0 alone, since the other values of std::system depend on the
// platform. They put paths in single quotes, so a scratch path must not contain one itself.
int shell(const std::string &command) {
    return std::system(command.c_str());
}

// Writes raw.vga in `dir` and converts it to `name` with palconv.
void export_as(const ScratchDir &dir, const std::string &name) {
    write_bytes(dir / "raw.vga", raw_palette());
    const auto run = run_palconv(dir.path(), {"raw.vga", name});
    // ASSERT_EQ leaves this helper but not the test that called it, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop there as well.
    ASSERT_EQ(run.status, 0) << name << ": " << run.err;
}

// Checks the export in three ways: as strict C89, by running a program that includes it and dumps
// the array, and by the text of its declaration.
TEST(CodeExport, CCompilesAndHoldsTheRawPaletteByteForByte) {
    HUE13_NEED(test::missing_program("gcc", "g++"));
    for (const std::string name : {"sunset.h", "title.c"}) {
        // A new directory for each name keeps the output of one pass from standing in for that of
        // the next.
        ScratchDir dir;
        ASSERT_NO_FATAL_FAILURE(export_as(dir, name));
        const std::string file = (dir / name).string();
        // -x c makes gcc treat the .h as C source, not as a header to precompile, and -Werror
        // turns a mere warning into a failure.
        EXPECT_EQ(shell("gcc -std=c89 -pedantic -Wall -Werror -fsyntax-only -x c '" + file + "'"),
                  0)
            << read_text(dir / name);
        // A program that includes it writes the array out: it must be the raw palette.
        const std::string id = std::filesystem::path(name).stem().string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before gcc reads it. For sunset the program checks sizeof sunset against 3 *
        // SUNSET_COLOURS, that is 768, and returns 1 if they differ.
        std::ofstream(dir / "dump.c")
            << "#include <stdio.h>\n#include \"" << name << "\"\nint main(void) {\n"
            << "    if (sizeof " << id << " != 3 * " << upper(id) << "_COLOURS) return 1;\n"
            << "    fwrite(" << id << ", 1, sizeof " << id << ", stdout);\n    return 0;\n}\n";
        const std::string dump = (dir / "dump").string();
        // The && runs the program only if it was built, and the status is then the program's own.
        // A failed compile and a wrong array size therefore both show here as a result other than
        // 0.
        ASSERT_EQ(shell("gcc -x c '" + (dir / "dump.c").string() + "' -o '" + dump + "' && '" +
                        dump + "' > '" + (dir / "out.bin").string() + "'"),
                  0);
        EXPECT_EQ(read_bytes(dir / "out.bin"), raw_palette()) << name;
        EXPECT_NE(read_text(dir / name).find("const unsigned char " + id + "[768] = {"),
                  std::string::npos);
    }
}

// With -f bin NASM writes a flat file with no header or sections around the data, so the output
// can be compared directly with the raw palette. An equ line adds no bytes to it.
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

// No QBasic is run here: the test reads the text itself and sorts the lines into the label, DATA
// lines and comments, collecting the numbers in file order.
TEST(CodeExport, QBasicDataLinesHoldTheRawPaletteAfterTheLabel) {
    ScratchDir dir;
    ASSERT_NO_FATAL_FAILURE(export_as(dir, "sunset.bas"));
    std::istringstream lines(read_text(dir / "sunset.bas"));
    std::string line;
    std::vector<uint8_t> values;
    // RESTORE with a label makes READ go on from the first DATA after that label, so values placed
    // before it would be missed.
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
                // stoi throws on an item that does not start with a number, which fails the test.
                values.push_back(static_cast<uint8_t>(std::stoi(item)));
                ++count;
            }
            EXPECT_LE(count, 16) << line;
        } else {
            // An empty line fails here too, because it does not start with an apostrophe and a
            // blank.
            EXPECT_EQ(line.rfind("' ", 0), 0u) << "neither a comment nor DATA: " << line;
        }
    }
    // Comparing whole vectors checks the count of 768 as well as the values and their order.
    EXPECT_EQ(values, raw_palette());
}

TEST(CodeExport, EveryFileNameGivesAValidNameInEachLanguage) {
    struct Case {
        // The input is the file name without its extension; code is the name shared by C and
        // assembler, constant is built from code, and basic is the QBasic label.
        std::string file, code, constant, basic;
    };
    // In code names a character that cannot stand in an identifier becomes an underscore, a bad
    // first character brings palette in front, and a reserved word gets _palette behind it. The é
    // of éclair is two UTF-8 bytes, hence two underscores. QBasic names drop such characters
    // instead, so my pal-01 gives my_pal_01 but mypal01, and they are cut to 40 characters.
    const Case cases[] = {
        {"sunset", "sunset", "SUNSET_COLOURS", "sunset"},
        {"rose16", "rose16", "ROSE16_COLOURS", "rose16"},
        {"my pal-01", "my_pal_01", "MY_PAL_01_COLOURS", "mypal01"},
        {"2title", "palette_2title", "PALETTE_2TITLE_COLOURS", "palette2title"},
        {"int", "int_palette", "INT_PALETTE_COLOURS", "intdata"},
        {"ax", "ax_palette", "AX_PALETTE_COLOURS", "ax"},
        {"palette", "palette", "PALETTE_COLOURS", "palettedata"},
        {"a*/b\"c", "a__b_c", "A__B_C_COLOURS", "abc"},
        {"", "palette_", "PALETTE__COLOURS", "palettedata"},
        // Instructions, registers, directives and macros of NASM.
        {"test", "test_palette", "TEST_PALETTE_COLOURS", "test"},
        {"inc", "inc_palette", "INC_PALETTE_COLOURS", "inc"},
        {"push", "push_palette", "PUSH_PALETTE_COLOURS", "push"},
        {"EAX", "EAX_palette", "EAX_PALETTE_COLOURS", "EAX"},
        {"struc", "struc_palette", "STRUC_PALETTE_COLOURS", "struc"},
        {"__SECT__", "palette__SECT__", "PALETTE__SECT___COLOURS", "SECT"},
        // C11, C23 and GNU keywords, the compiler's own names and the standard headers'.
        {"typeof", "typeof_palette", "TYPEOF_PALETTE_COLOURS", "typeof"},
        {"_Atomic", "palette_Atomic", "PALETTE_ATOMIC_COLOURS", "Atomic"},
        {"_Generic", "palette_Generic", "PALETTE_GENERIC_COLOURS", "Generic"},
        {"bool", "bool_palette", "BOOL_PALETTE_COLOURS", "bool"},
        {"NULL", "NULL_palette", "NULL_PALETTE_COLOURS", "NULL"},
        {"size_t", "size_t_palette", "SIZE_T_PALETTE_COLOURS", "sizet"},
        {"printf", "printf_palette", "PRINTF_PALETTE_COLOURS", "printf"},
        {"éclair", "palette__clair", "PALETTE__CLAIR_COLOURS", "clair"},
        // QBasic labels start with a letter, are no keyword and no FN function.
        {".hidden", "palette_hidden", "PALETTE_HIDDEN_COLOURS", "palette.hidden"},
        {"fnord", "fnord", "FNORD_COLOURS", "palettefnord"},
        {"PRINT", "PRINT", "PRINT_COLOURS", "PRINTdata"},
        {std::string(50, 'x'), std::string(50, 'x'), std::string(50, 'X') + "_COLOURS",
         std::string(40, 'x')},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(palconv::code_name(c.file), c.code) << c.file;
        // The constant is made from the finished code name, not from the file name, so int gives
        // INT_PALETTE_COLOURS and stays in step with its array int_palette.
        EXPECT_EQ(palconv::constant_name(palconv::code_name(c.file), "COLOURS"), c.constant)
            << c.file;
        EXPECT_EQ(palconv::basic_name(c.file), c.basic) << c.file;
    }
}

// One colour, so that a palette named after each reserved word is small.
palconv::Palette one_colour(const std::string &name) {
    palconv::Palette palette;
    palette.name = name;
    palette.count = 1;
    // With a count of 1 this makes the encoders write a single colour, three bytes, which the
    // offsets in the NASM test below rely on.
    palette.just_used = true;
    // These are 8-bit levels; scaled to six bits they come out as 1, 2, 3, the bytes the NASM test
    // looks for.
    palette.colours[0] = {4, 8, 12};
    return palette;
}

// Every name C, NASM or QBasic reserves, as the file name of a palette; of names that differ in
// letter case alone (PRIx16, PRIX16) the first, since their palettes, each in its own file,
// would share a constant's name and a header guard here, where they are built together.
std::vector<std::string> every_reserved_word() {
    std::vector<std::string> words;
    std::set<std::string> seen;
    for (const palconv::Language language :
         {palconv::Language::c, palconv::Language::nasm, palconv::Language::basic}) {
        for (const std::string_view word : palconv::reserved_words(language)) {
            // The set holds the upper-case form, and insert reports true just for the first word
            // with that form. The list itself keeps the word's own spelling, because that is what
            // the naming functions must cope with.
            if (seen.insert(upper(std::string(word))).second) {
                words.emplace_back(word);
            }
        }
    }
    return words;
}

// All the palettes go into one source, followed by a table that refers to each label and constant.
// The binary is then 3 bytes per word of colours and after that 4 bytes per word of references,
// both in the order of the list.
TEST(CodeExport, APaletteNamedAfterAnyReservedNameAssemblesWithItsLabelAndConstant) {
    HUE13_NEED(test::missing_program("nasm", "nasm"));
    const std::vector<std::string> words = every_reserved_word();
    // Guards against a list that came back empty or much too short, with which the loops below
    // would pass while checking little.
    ASSERT_GT(words.size(), 3000u);
    std::string source;
    for (const std::string &word : words) {
        const std::vector<uint8_t> bytes = palconv::encode_asm(one_colour(word));
        source.append(bytes.begin(), bytes.end());
    }
    // Each label and each constant must name what was written, not be taken as something else.
    for (const std::string &word : words) {
        const std::string name = palconv::code_name(word);
        // dw writes two 16-bit words, the label's address and the constant's value. A name that
        // NASM took for a register or an instruction would fail to assemble here.
        source += "dw " + name + ", " + palconv::constant_name(name, "COLOURS") + "\n";
    }
    ScratchDir dir;
    palconv_test::write_text(dir / "all.asm", source);
    const std::string out = (dir / "all.bin").string();
    // NASM's messages go to a file, so that a failure can print the first 2000 characters of them.
    ASSERT_EQ(shell("nasm -w+error=all -f bin '" + (dir / "all.asm").string() + "' -o '" + out +
                    "' 2> '" + (dir / "errors").string() + "'"),
              0)
        << read_text(dir / "errors").substr(0, 2000);
    const std::vector<uint8_t> bin = read_bytes(out);
    ASSERT_EQ(bin.size(), words.size() * 3 + words.size() * 4);
    for (std::size_t i = 0; i < words.size(); ++i) {
        ASSERT_EQ(std::vector<uint8_t>(bin.begin() + 3 * i, bin.begin() + 3 * i + 3),
                  (std::vector<uint8_t>{1, 2, 3}))
            << words[i];
        // The references start after all the colours. With 3000 words, the one at index 2 has its
        // colours at 6 and its references at 9000 + 8 = 9008.
        const std::size_t ref = 3 * words.size() + 4 * i;
        // The words are little-endian, low byte first. A flat binary without an org starts at
        // address 0 and the palettes come first, so the label at index i stands at 3 * i.
        ASSERT_EQ(bin[ref] | bin[ref + 1] << 8, 3 * i) << words[i] << ": its label's address";
        ASSERT_EQ(bin[ref + 2] | bin[ref + 3] << 8, 1) << words[i] << ": its constant";
    }
}

// Puts all the palettes into one translation unit, where a name that clashes with a keyword, a
// macro or a declaration from a header stops the compile.
TEST(CodeExport, APaletteNamedAfterAnyReservedNameCompilesAfterEveryStandardHeader) {
    HUE13_NEED(test::missing_program("gcc", "g++"));
    const std::vector<std::string> words = every_reserved_word();
    std::string headers;
    for (const char *header : {"assert",   "complex",  "ctype",  "errno",       "fenv",    "float",
                               "inttypes", "iso646",   "limits", "locale",      "math",    "setjmp",
                               "signal",   "stdalign", "stdarg", "stdatomic",   "stdbool", "stddef",
                               "stdint",   "stdio",    "stdlib", "stdnoreturn", "string",  "tgmath",
                               "threads",  "time",     "uchar",  "wchar",       "wctype"}) {
        headers += "#include <" + std::string(header) + ".h>\n";
    }
    std::string source;
    // Collects one long sum that uses each array and constant in an expression. The function is
    // not static, so -Wall does not report it as unused.
    std::string uses = "unsigned long every_size(void) {\n    return 0";
    for (const std::string &word : words) {
        const std::vector<uint8_t> bytes = palconv::encode_c(one_colour(word));
        source.append(bytes.begin(), bytes.end());
        const std::string name = palconv::code_name(word);
        // For the word int this adds sizeof int_palette + INT_PALETTE_COLOURS.
        uses += " + sizeof " + name + " + " + palconv::constant_name(name, "COLOURS");
    }
    // The function goes last, since C needs the arrays and macros declared before they are used.
    source += uses + ";\n}\n";
    ScratchDir dir;
    // Standard C after its headers; then GNU C, whose keywords (typeof, asm) come on top of
    // C23's, without the headers, which in GNU C declare POSIX's names too.
    palconv_test::write_text(dir / "std.c", headers + source);
    palconv_test::write_text(dir / "gnu.c", source);
    for (const std::string build : {"-std=c17 -pedantic std.c", "-std=gnu2x gnu.c"}) {
        // The cd happens in the child shell, so the bare file names resolve in the scratch
        // directory while the test's own working directory stays as it was.
        EXPECT_EQ(shell("cd '" + dir.path().string() + "' && gcc -Wall -Wextra -Werror " +
                        "-fsyntax-only " + build + " 2> errors"),
                  0)
            << build << ": " << read_text(dir / "errors").substr(0, 2000);
    }
}

TEST(CodeExport, TheConstantIsNamedAlikeInCAndAssembler) {
    palconv::Palette palette;
    palette.name = "rose16";
    const std::string c = read_text_of(palconv::encode_c(palette));
    const std::string assembler = read_text_of(palconv::encode_asm(palette));
    // The newline in the pattern pins the whole number; without it 2560 would match as well.
    EXPECT_NE(c.find("#define ROSE16_COLOURS 256\n"), std::string::npos) << c.substr(0, 300);
    // The leading newline pins the constant to the start of a line, and the rest requires the
    // label with its first data on the very next line.
    EXPECT_NE(assembler.find("\nROSE16_COLOURS equ 256\nrose16 db "), std::string::npos)
        << assembler.substr(0, 300);
}

TEST(CodeExport, ANameThatIsNoIdentifierStillCompiles) {
    HUE13_NEED(test::missing_program("gcc", "g++"));
    HUE13_NEED(test::missing_program("nasm", "nasm"));
    palconv::Palette palette;
    // The name holds the end of a C comment, a directive and an unpaired quote. Copied unchanged
    // into a comment of the C file, it would close that comment early and leave the rest to be
    // compiled.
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
    // 256 colours of 3 bytes: nothing in the name has become data or cut any off.
    EXPECT_EQ(read_bytes(dir / "odd.bin").size(), 768u);
}

// Exports to each source extension, then tries to load the result twice, through the command line
// and through the translator.
TEST(CodeExport, ReadingOneBackSaysItIsWrittenOnly) {
    for (const std::string name : {"p.h", "p.c", "p.inc", "p.asm", "p.bas"}) {
        ScratchDir dir;
        ASSERT_NO_FATAL_FAILURE(export_as(dir, name));
        const auto run = run_palconv(dir.path(), {name, "back.vga"});
        EXPECT_EQ(run.status, 1) << name;
        // The whole of the error output is compared, so the program may print nothing besides this
        // one message.
        EXPECT_EQ(run.err, "palconv: " + name +
                               ": a palette written as source code; hue13 writes such files but "
                               "does not read them (load the palette file it was made from)\n");
        // A refused input must not leave an output file behind, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(dir / "back.vga")) << name;

        // The editor's Load: the file cannot be opened, and the reason says why.
        palconv::DiskTranslator translator;
        // The bytes are those of a real export, so the refusal is tested on a well-formed file and
        // not on a damaged one.
        std::vector<uint8_t> bytes = read_bytes(dir / name);
        const files::Outcome read = translator.decode(name, bytes);
        EXPECT_FALSE(read) << name;
        EXPECT_NE(read.why.find("written as source code"), std::string::npos) << read.why;
    }
}

} // namespace
