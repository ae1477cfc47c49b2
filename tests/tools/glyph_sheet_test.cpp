// tests/tools/glyph_sheet_test.cpp — the glyph sheet reader: a good sheet, and every fault named
// by its line.
#include "tools/glyph_sheet.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A complete sheet of 2 x 2 glyphs: line 1 the size, then three lines per code, so code c
// stands on line 2 + 3c and its rows on the two lines after it.
Lines small_sheet() {
    Lines lines = {"size 2 2"};
    for (int code = 0; code < 256; ++code) {
        lines.push_back("code " + std::to_string(code));
        // Even codes set the top left pixel and odd codes the top right, so a glyph stored one
        // code off shows up. The lower row stays blank, which reveals swapped rows.
        lines.push_back(code % 2 == 0 ? "#." : ".#");
        lines.push_back("..");
    }
    return lines;
}

constexpr int code_line(int code) {
    return 2 + 3 * code;
}

std::string joined(const Lines &lines, const char *end = "\n") {
    std::string text;
    for (const std::string &line : lines) {
        text += line + end;
    }
    return text;
}

// Returns the fault message, "" for a good sheet, and leaves the parsed glyphs in the caller's
// sheet. The name "sheet.txt" opens no file; it is the prefix the messages are expected to carry.
std::string parse(const std::string &text, tools::GlyphSheet &sheet) {
    std::istringstream in(text);
    return tools::parse_glyph_sheet(in, "sheet.txt", sheet).why;
}

TEST(GlyphSheet, ReadsSizesPixelsAndDescriptions) {
    Lines lines = small_sheet();
    lines[0] = "size 2 2";
    // These three lines push the rest down, which is why the indexes below add 3 to code_line.
    lines.insert(lines.begin(), {"; a comment", "", "; another"});
    // The blanks between the number and the description are dropped, while the run inside "A
    // capital" must survive, as checked at the end.
    lines[3 + code_line(65) - 1] = "code 65   A   capital";
    // Blank lines and comments are allowed here, ahead of a code line. Between the rows of one
    // glyph a blank line is a fault, as a case in the next test shows.
    lines.insert(lines.begin() + 3 + code_line(66) - 1, {"", "; between glyphs", ""});
    tools::GlyphSheet sheet;
    // Ending lines with a space and a carriage return checks that trailing blanks are ignored:
    // counted as pixels, they would make a row of 2 into a row of 4.
    ASSERT_EQ(parse(joined(lines, " \r\n"), sheet), "");
    EXPECT_EQ(sheet.width, 2);
    EXPECT_EQ(sheet.height, 2);
    for (int code = 0; code < 256; ++code) {
        // A glyph holds 2 x 2 = 4 pixels. The assertion stops the test before pixels are read from
        // a glyph of another size.
        ASSERT_EQ(sheet.glyphs[static_cast<std::size_t>(code)].size(), 4u) << code;
        EXPECT_EQ(sheet.pixel(code, 0, 0), code % 2 == 0) << code;
        EXPECT_EQ(sheet.pixel(code, 1, 0), code % 2 == 1) << code;
        EXPECT_FALSE(sheet.pixel(code, 0, 1) || sheet.pixel(code, 1, 1)) << code;
    }
    EXPECT_EQ(sheet.descriptions[65], "A   capital");
    EXPECT_EQ(sheet.descriptions[66], "");
}

TEST(GlyphSheet, NamesTheLineOfEachFault) {
    struct Case {
        const char *what;
        // A plain function pointer is enough, since the lambdas below capture nothing. It damages
        // a sheet in place, and line is where the fault must be reported in the damaged sheet, not
        // in the good one.
        void (*spoil)(Lines &);
        int line;
        const char *message;
    };
    const Case cases[] = {
        {"row too short", [](Lines &l) { l[code_line(5)] = "#"; }, code_line(5) + 1,
         "row of 1 characters; glyphs are 2 wide"},
        {"row too long", [](Lines &l) { l[code_line(5) + 1] = "..#"; }, code_line(5) + 2,
         "row of 3 characters; glyphs are 2 wide"},
        {"strange pixel", [](Lines &l) { l[code_line(9)] = "#o"; }, code_line(9) + 1,
         "unexpected character 'o'"},
        {"missing code",
         [](Lines &l) { l.erase(l.begin() + code_line(7) - 1, l.begin() + code_line(8) - 1); },
         code_line(7), "code 7 is missing (found code 8)"},
        {"missing codes",
         [](Lines &l) { l.erase(l.begin() + code_line(7) - 1, l.begin() + code_line(10) - 1); },
         code_line(7), "codes 7 to 9 are missing (found code 10)"},
        {"duplicate code", [](Lines &l) { l[code_line(9) - 1] = "code 8"; }, code_line(9),
         "code 8 given twice (first at line 26)"},
        {"code number too large", [](Lines &l) { l[code_line(9) - 1] = "code 256"; }, code_line(9),
         "bad code number '256'"},
        {"code number not a number", [](Lines &l) { l[code_line(9) - 1] = "code 9a"; },
         code_line(9), "bad code number '9a'"},
        {"code number left out", [](Lines &l) { l[code_line(9) - 1] = "code"; }, code_line(9),
         "bad code number ''"},
        {"too few rows", [](Lines &l) { l.erase(l.begin() + code_line(3)); }, code_line(4) - 1,
         "code 3 has 1 row; glyphs are 2 rows high"},
        {"rows cut by a blank line", [](Lines &l) { l[code_line(3) + 1] = ""; }, code_line(3) + 2,
         "code 3 has 1 row; glyphs are 2 rows high"},
        {"too many rows", [](Lines &l) { l.insert(l.begin() + code_line(4) - 1, "##"); },
         code_line(4), "code 3 has more than 2 rows"},
        {"last code missing", [](Lines &l) { l.resize(l.size() - 3); }, code_line(255) - 1,
         "code 255 is missing at the end of the sheet"},
        {"last rows cut off", [](Lines &l) { l.pop_back(); }, code_line(255) + 1,
         "code 255 has 1 row"},
        {"no size line", [](Lines &l) { l.erase(l.begin()); }, 1,
         "expected 'size WIDTH HEIGHT' first"},
        {"zero size", [](Lines &l) { l[0] = "size 0 2"; }, 1, "bad glyph size"},
        {"stray line", [](Lines &l) { l[code_line(12) - 1] = "glyph 12"; }, code_line(12),
         "expected 'code NUMBER', found 'glyph 12'"},
    };
    for (const Case &c : cases) {
        // A fresh sheet for each case keeps one fault from hiding or shifting the next.
        Lines lines = small_sheet();
        c.spoil(lines);
        tools::GlyphSheet sheet;
        const std::string fault = parse(joined(lines), sheet);
        EXPECT_EQ(fault.rfind("sheet.txt:" + std::to_string(c.line) + ": ", 0), 0u)
            << c.what << ": " << fault;
        // The expected message may be a fragment, such as "bad glyph size", so it is searched for
        // rather than compared whole.
        EXPECT_NE(fault.find(c.message), std::string::npos) << c.what << ": " << fault;
    }
}

TEST(GlyphSheet, EmptyOrUnreadableSheetIsAFault) {
    tools::GlyphSheet sheet;
    EXPECT_EQ(parse("", sheet), "sheet.txt:1: no 'size WIDTH HEIGHT' line");
    EXPECT_EQ(parse("; only a comment\n", sheet), "sheet.txt:1: no 'size WIDTH HEIGHT' line");
    // A file that cannot be opened has no line to blame, so its message carries the path without a
    // number.
    EXPECT_EQ(tools::read_glyph_sheet("/nonexistent/sheet.txt", sheet).why,
              "/nonexistent/sheet.txt: cannot be opened");
}

} // namespace
