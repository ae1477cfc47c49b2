// tools/picture_source.cpp — a picture drawn in characters, with a legend of palette indices.
#include "tools/picture_source.h"

#include "tools/source_text.h"

#include <fstream>

namespace tools {

namespace {

// Turns a drawing made of characters into palette indices and packs them as an image block.
// Parsing runs in one pass with a single switch: legend lines fill a map until the line "picture",
// and from then on each row is translated through that map at once, so the legend must be complete
// before the first row. The first fault ends the parse with its message, and the result then keeps
// whatever had been read so far.
constexpr int kMaxSide = 255; // a size byte of the image block

std::string quoted(const std::string &text) {
    return "'" + text + "'";
}

} // namespace

// The casts rely on the limits kept by parse_picture: both sides from 1 to 255. A 3 by 2 picture
// gives 3, 2 and six pixels, 8 bytes in all.
std::vector<uint8_t> PictureSource::block() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels.size() + 2);
    bytes.push_back(static_cast<uint8_t>(width));
    bytes.push_back(static_cast<uint8_t>(height));
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

files::Outcome parse_picture(std::istream &in, const std::string &name, PictureSource &picture) {
    const SourceText source(in, name);
    picture = PictureSource{};
    bool in_picture = false;
    for (const SourceLine &line : source.lines()) {
        if (is_filler(line.text)) {
            continue;
        }
        // There is no way back to the legend: after "picture", a line such as "colour a 5" is
        // taken as a row.
        if (!in_picture) {
            const std::vector<std::string> w = words(line.text);
            if (w.size() == 1 && w[0] == "picture") {
                in_picture = true;
                continue;
            }
            if (w.empty() || w[0] != "colour") {
                return source.error(line.number, "expected 'colour CHARACTER INDEX' or "
                                                 "'picture', found " +
                                                     quoted(line.text));
            }
            // A row starting with ';' would be skipped as a comment, hence the ban. Words past the
            // third are ignored, and a character of several bytes fails the size test.
            if (w.size() < 3 || w[1].size() != 1 || w[1] == ";") {
                return source.error(line.number, "a colour line names one character (not ';') "
                                                 "and an index");
            }
            const int index = parse_small_number(w[2], 255);
            if (index < 0) {
                return source.error(line.number,
                                    "bad palette index " + quoted(w[2]) + " (0 to 255)");
            }
            // emplace leaves an existing entry alone and reports false, which exposes the
            // duplicate.
            if (!picture.legend.emplace(w[1][0], static_cast<uint8_t>(index)).second) {
                return source.error(line.number, "colour " + quoted(w[1]) + " given twice");
            }
            continue;
        }
        const int length = static_cast<int>(line.text.size());
        // Height is still 0 only at the first row, which sets the width. Blank lines were skipped
        // above, so the width is at least 1.
        if (picture.height == 0) {
            if (length > kMaxSide) {
                return source.error(line.number, "row of " + std::to_string(length) +
                                                     " characters; at most 255");
            }
            picture.width = length;
        } else if (length != picture.width) {
            return source.error(line.number, "row of " + std::to_string(length) +
                                                 " characters; the picture is " +
                                                 std::to_string(picture.width) + " wide");
        }
        for (const char c : line.text) {
            const auto colour = picture.legend.find(c);
            if (colour == picture.legend.end()) {
                return source.error(line.number, "character " + quoted(std::string(1, c)) +
                                                     " is not in the legend");
            }
            picture.pixels.push_back(colour->second);
        }
        if (++picture.height > kMaxSide) {
            return source.error(line.number, "more than 255 rows");
        }
        // The 2 counts the size bytes. At width 255, 128 rows make 32642 bytes and pass; row 129
        // makes 32897 and is refused.
        if (picture.width * picture.height + 2 > kMaxPictureBytes) {
            return source.error(line.number, "picture larger than " +
                                                 std::to_string(kMaxPictureBytes) + " bytes");
        }
    }
    if (!in_picture) {
        return source.error(source.last_line(), "no 'picture' line");
    }
    if (picture.height == 0) {
        return source.error(source.last_line(), "the picture has no rows");
    }
    return {};
}

// If the file does not open, the caller's picture stays untouched, whereas parse_picture clears it
// first.
files::Outcome read_picture(const std::filesystem::path &file, PictureSource &picture) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return file.string() + ": cannot be opened";
    }
    return parse_picture(in, file.string(), picture);
}

} // namespace tools
