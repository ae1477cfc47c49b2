// tests/palconv/keeping_lines_test.cpp — a colour line rewritten over a model keeps every byte
// around its numbers: the blanks before and after them, a name, an alpha, the line's end, and a
// byte-order mark on the file's first line.
#include "palette/keeping_writer.h"
#include "palette/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(KeepingLines, ARewrittenColourKeepsTheBytesBeforeAndAfterItsNumbers) {
    const std::string mark = "\xEF\xBB\xBF";
    struct Case {
        const char *what;
        const char *format;
        std::string model; // colour 0 on its first colour line
        palconv::Rgb now;  // colour 0's new colour
        std::string want;
    };
    const Case cases[] = {
        {"blanks before and after",
         "gpl",
         "GIMP Palette\n  10 20 30   \n",
         {1, 2, 3},
         "GIMP Palette\n   1  2  3   \n"},
        {"tabs after, then a name and its blanks",
         "gpl",
         "GIMP Palette\n10 20 30\t\tSky  \n",
         {1, 2, 3},
         "GIMP Palette\n 1  2  3\t\tSky  \n"},
        {"a carriage return at the end",
         "gpl",
         "GIMP Palette\r\n10 20 30\r\n",
         {1, 2, 3},
         "GIMP Palette\r\n 1  2  3\r\n"},
        {"a mark before the header",
         "gpl",
         mark + "GIMP Palette\n10 20 30\n",
         {40, 50, 60},
         mark + "GIMP Palette\n40 50 60\n"},
        {"a mark on the rewritten line",
         "hex",
         mark + "ff0000\n00ff00\n",
         {0, 0, 255},
         mark + "0000ff\n00ff00\n"},
        {"a mark and a '#'", "hex", mark + "#FF0000\n", {0, 255, 0}, mark + "#00FF00\n"},
        {"blanks around a hex colour", "hex", "  ff0000 \n", {0, 0, 255}, "  0000ff \n"},
        {"a mark and an alpha, line ends of CR LF",
         "paintnet",
         mark + "; mine\r\n80ff0000\r\n",
         {0, 0, 255},
         mark + "; mine\r\n800000ff\r\n"},
        {"a mark on JASC-PAL's first line",
         "jasc",
         mark + "JASC-PAL\r\n0100\r\n1\r\n1 2 3\r\n",
         {10, 20, 30},
         mark + "JASC-PAL\r\n0100\r\n1\r\n10 20 30\r\n"},
    };
    for (const Case &c : cases) {
        const palconv::Format &format = *palconv::format_named(c.format);
        const Bytes model(c.model.begin(), c.model.end());
        palconv::Palette palette;
        ASSERT_EQ(format.decode(model, "model", palette).why, "") << c.what;
        palette.colours[0] = c.now;
        const Bytes written = palconv::encode_over(format, palette, model);
        EXPECT_EQ(std::string(written.begin(), written.end()), c.want) << c.what;
    }
}

} // namespace
