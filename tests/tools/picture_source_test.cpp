// tests/tools/picture_source_test.cpp — the picture source reader: legend, rows, image block and
// the faults named by their line.
#include "tools/picture_source.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Returns the reader's fault text, which is empty on success. The name "pic.txt" only serves to
// begin the messages; no such file is opened.
std::string parse(const std::string &text, tools::PictureSource &picture) {
    std::istringstream in(text);
    return tools::parse_picture(in, "pic.txt", picture).why;
}

TEST(PictureSource, MapsCharactersToTheirIndices) {
    tools::PictureSource picture;
    // Mixes both kinds of line end, notes after an index, a comment between rows and blanks after
    // a row. Were those blanks kept, the second row would be 6 wide instead of 3.
    ASSERT_EQ(parse("; a comment\r\n"
                    "colour # 15 white\r\n"
                    "colour . 0\n"
                    "colour x 200 a colour of its own\n"
                    "\n"
                    "picture\n"
                    "#.x\n"
                    "; between rows\n"
                    "x.#   \n",
                    picture),
              "");
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.height, 2);
    // Width and height come first, then the rows from the top: "#.x" gives 15, 0, 200 and "x.#"
    // gives 200, 0, 15.
    EXPECT_EQ(picture.block(), (std::vector<uint8_t>{3, 2, 15, 0, 200, 200, 0, 15}));
}

TEST(PictureSource, NamesTheLineOfEachFault) {
    struct Case {
        const char *text;
        int line;
        const char *message;
    };
    // Faults that show only when the text ends, a missing 'picture' line or no rows, are reported
    // on the last line read. A semicolon cannot be a legend character because it begins a comment.
    const Case cases[] = {
        {"colour # 1\npicture\n#?\n", 3, "character '?' is not in the legend"},
        {"colour # 1\npicture\n##\n#\n", 4, "row of 1 characters; the picture is 2 wide"},
        {"colour # 1\ncolour # 2\n", 2, "colour '#' given twice"},
        {"colour # 256\n", 1, "bad palette index '256'"},
        {"colour # red\n", 1, "bad palette index 'red'"},
        {"colour ## 1\n", 1, "names one character"},
        {"colour ; 1\n", 1, "names one character"},
        {"color # 1\n", 1, "expected 'colour CHARACTER INDEX' or 'picture'"},
        {"colour # 1\n##\n", 2, "expected 'colour CHARACTER INDEX' or 'picture'"},
        {"colour # 1\n", 1, "no 'picture' line"},
        {"colour # 1\npicture\n; nothing\n", 3, "the picture has no rows"},
    };
    for (const Case &c : cases) {
        tools::PictureSource picture;
        const std::string fault = parse(c.text, picture);
        EXPECT_EQ(fault.rfind("pic.txt:" + std::to_string(c.line) + ": ", 0), 0u)
            << c.text << fault;
        EXPECT_NE(fault.find(c.message), std::string::npos) << c.text << fault;
    }
}

TEST(PictureSource, RefusesPicturesTheBlockCannotHold) {
    const std::string legend = "colour # 1\npicture\n";
    tools::PictureSource picture;
    EXPECT_NE(parse(legend + std::string(256, '#') + "\n", picture).find("at most 255"),
              std::string::npos);
    std::string tall = legend;
    for (int row = 0; row < 256; ++row) {
        tall += "#\n";
    }
    EXPECT_NE(parse(tall, picture).find("pic.txt:258: more than 255 rows"), std::string::npos);
    std::string big = legend;
    for (int row = 0; row < 129; ++row) {
        big += std::string(255, '#') + "\n";
    }
    // 255 by 129 keeps to both side limits, but 2 + 255 * 129 = 32897 bytes is too many. With 128
    // rows it would be 32642 and fit.
    EXPECT_NE(parse(big, picture).find("larger than 32767 bytes"), std::string::npos);
}

} // namespace
