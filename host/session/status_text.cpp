// host/session/status_text.cpp — the status line's words: the entry under the pointer and the file.
#include "host/session/status_text.h"

#include "host/text/cp437.h"
#include "palette/colour_spaces.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>
#include <vector>

namespace session {
namespace {

// Builds the status line from one StatusInfo in two forms: a line of fixed width in code page
// bytes, and separate UTF-8 strings for a host that does its own layout. Both take the entry from
// entry_words, whose output is plain ASCII and so reads the same in either encoding. status_text
// converts the note and the file name before it measures them, so one byte counts as one column.
constexpr uint8_t kBullet = 7; // the code page's bullet
constexpr const char *kUntitled = "untitled";

// Repeats the top two of the six bits below the value, so the ends of the range meet: 63 gives 252
// + 3 = 255, 21 gives 84 + 1 = 85, 0 stays 0. Needs v below 64.
unsigned to_8bit(uint8_t v) {
    return static_cast<unsigned>(v << 2 | v >> 4);
}

std::string entry_words(const StatusInfo &info) {
    if (!info.entry) {
        return {};
    }
    const StatusEntry &e = *info.entry;
    const palconv::Hsv hsv = palconv::to_hsv(palconv::Rgb6{e.red, e.green, e.blue});
    const auto percent = [](double v) { return static_cast<unsigned>(std::lround(v * 100)); };
    char text[96];
    // The hue is reduced after rounding: 359.6 rounds to 360 and shows as 0.
    std::snprintf(text, sizeof text, "entry %3u  r %2u g %2u b %2u  #%02X%02X%02X  h%3u s%3u v%3u",
                  unsigned{e.index}, unsigned{e.red}, unsigned{e.green}, unsigned{e.blue},
                  to_8bit(e.red), to_8bit(e.green), to_8bit(e.blue),
                  static_cast<unsigned>(std::lround(hsv.hue)) % 360, percent(hsv.saturation),
                  percent(hsv.value));
    return text;
}

// The entry's index and colour alone, where the whole readout and a note do not both fit.
std::string short_entry_words(const StatusEntry &e) {
    char text[32];
    std::snprintf(text, sizeof text, "entry %3u #%02X%02X%02X", unsigned{e.index}, to_8bit(e.red),
                  to_8bit(e.green), to_8bit(e.blue));
    return text;
}

std::string joined(const std::string &first, const std::string &second) {
    return first.empty() || second.empty() ? first + second : first + "  " + second;
}

// The left half: the entry, then the note (in the code page). Where both do not fit the note is
// what is new, so the entry gives way: shortened to its index and colour, and where even that
// leaves the note no room, after the note.
std::string left_words(const StatusInfo &info, const std::string &note, std::size_t width) {
    std::string left = joined(entry_words(info), note);
    if (left.size() <= width || note.empty() || !info.entry) {
        return left;
    }
    left = joined(short_entry_words(*info.entry), note);
    return left.size() <= width ? left : joined(note, short_entry_words(*info.entry));
}

std::string in_code_page(const std::string &utf8) {
    const std::vector<uint8_t> bytes = text::cp437_text(utf8);
    return {bytes.begin(), bytes.end()};
}

// One row: the left half (the entry and `note`), then the file's words at the right.
std::string one_row(const StatusInfo &info, const std::string &note, std::size_t width) {
    std::string left = left_words(info, note, width);
    std::string right = info.file.empty() ? std::string(kUntitled) : in_code_page(info.file);
    if (info.changed) {
        right += ' ';
        right += static_cast<char>(kBullet);
    }
    if (!info.picture.empty()) {
        right += "  " + info.picture; // last, so that the name gives way first
    }
    if (!info.cycling.empty()) {
        right += "  " + info.cycling;
    }
    left = left.substr(0, width);
    // At least two blanks between the two halves; the name gives way, keeping its end.
    const std::size_t room = width > left.size() + 2 ? width - left.size() - 2 : 0;
    if (right.size() > room) {
        right = room > 2 ? ".." + right.substr(right.size() - (room - 2)) : std::string();
    }
    std::string line = left;
    line.append(width - left.size() - right.size(), ' ');
    return line + right;
}

bool separator(char c) {
    return c == '/' || c == '\\';
}

// `note` with the folders of the paths in it shortened in their middle, "..." in place of what
// they lose, until it is `width` long or no folder can lose more: each keeps its first
// character and its last separator, so the file's name, and the words after it (the reason),
// stay whole. Three dots, as ".." is a folder's name in a path.
std::string shortened_paths(std::string note, std::size_t width) {
    constexpr std::string_view kEllipsis = "...";
    std::size_t start = 0;
    while (note.size() > width && start < note.size()) {
        const std::size_t end = std::min(note.find(' ', start), note.size());
        std::size_t last = end;
        while (last > start && !separator(note[last - 1])) {
            --last;
        }
        // The folder part is note[start, last): a path's word has a separator after its first
        // character; the ellipsis replaces at least 4 characters, so the note gets shorter.
        const std::size_t folder = last > start ? last - start : 0;
        if (folder >= 2 + kEllipsis.size() + 1) {
            const std::size_t most = folder - 2; // the first character and the last separator stay
            const std::size_t cut =
                std::min(most, note.size() - width + kEllipsis.size()); // what must go
            if (cut > kEllipsis.size()) {
                const std::size_t keep_front = 1 + (most - cut) / 2;
                note.replace(start + keep_front, cut, kEllipsis);
                continue; // the same word again: it may still be too long, and lose no more
            }
        }
        start = end + 1;
    }
    return note;
}

// `text` with each of its words (between single blanks) as `change` makes it.
template <typename Change> std::string each_word(const std::string &text, Change change) {
    std::string changed;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        changed += change(text.substr(start, end - start));
        if (end < text.size()) {
            changed += ' ';
        }
        start = end + 1;
    }
    return changed;
}

// `note` with each path longer than a row shortened (as above) to fit one.
std::string paths_within_rows(const std::string &note, std::size_t width) {
    return each_word(note, [width](std::string word) { return shortened_paths(word, width); });
}

// `text` with each word longer than `most` that is no path (a path's name stays whole) shortened
// to `most` in its middle, "..." there.
constexpr std::size_t kShortestWord = 12;
std::string words_within(const std::string &text, std::size_t most) {
    return each_word(text, [most](std::string word) {
        if (word.size() <= most || word.find_first_of("/\\") != std::string::npos) {
            return word;
        }
        std::size_t back = (most - 3) / 2;
        if (word[word.size() - back] == '.') {
            ++back; // a name's extension after a letter of it, not after the dots
        }
        return word.substr(0, most - 3 - back) + "..." + word.substr(word.size() - back);
    });
}

// `text` broken before `width` at its last blank that leaves a first row (or at `width` in a
// word longer than a row): the first row and the rest, its leading blanks gone.
std::pair<std::string, std::string> broken(const std::string &text, std::size_t width) {
    std::size_t at = text.rfind(' ', width);
    if (at == std::string::npos || at == 0) {
        at = width;
    }
    std::string first = text.substr(0, at);
    while (!first.empty() && first.back() == ' ') {
        first.pop_back();
    }
    const std::size_t rest = text.find_first_not_of(' ', at);
    return {first, rest == std::string::npos ? std::string() : text.substr(rest)};
}

} // namespace

std::string status_text(const StatusInfo &info, int columns) {
    if (columns <= 0) {
        return {};
    }
    const auto width = static_cast<std::size_t>(columns);
    return one_row(info, shortened_paths(in_code_page(info.note), width), width);
}

StatusLines status_lines(const StatusInfo &info, int columns) {
    if (columns <= 0) {
        return {};
    }
    const auto width = static_cast<std::size_t>(columns);
    const std::string note = in_code_page(info.note);
    const std::string one = shortened_paths(note, width);
    if (one.size() <= width) {
        return {{}, one_row(info, one, width)};
    }
    // Two rows: the note's first row in the strip's place, the rest on the status line, where the
    // entry gives way and the file's words stand at the right as ever. Its paths lose no more
    // than each needs to fit a row, and all they can where the two rows need it.
    auto [first, rest] = broken(paths_within_rows(note, width), width);
    if (rest.size() > width) {
        std::tie(first, rest) = broken(one, width);
    }
    // Still more than two rows (a list of names): its longest words lose their middle, down
    // to kShortestWord, before its end gives way.
    for (std::size_t most = width * 2; rest.size() > width && most >= kShortestWord; --most) {
        std::tie(first, rest) = broken(words_within(one, most), width);
    }
    if (rest.size() > width) {
        rest = rest.substr(0, width - 2) + ".."; // more than two rows say: its end gives way
    }
    StatusInfo rest_of = info;
    rest_of.entry.reset();
    return {first + std::string(width - first.size(), ' '), one_row(rest_of, rest, width)};
}

StatusWords status_words(const StatusInfo &info) {
    return {entry_words(info),
            (info.file.empty() ? std::string(kUntitled) : info.file) +
                (info.changed ? " \u2022" : ""),
            info.note, info.picture, info.cycling};
}

std::string field_text(const std::string &typed, int columns) {
    std::string line = "set #RRGGBB or R G B, Enter: " + typed + '_';
    if (columns > 0 && line.size() > static_cast<std::size_t>(columns)) {
        line.erase(0, line.size() - static_cast<std::size_t>(columns)); // keeps the end in view
    }
    return line;
}

bool colour_code_at(std::string_view line, int column) {
    const std::size_t hash = line.find('#');
    return hash != std::string_view::npos && column >= 0 &&
           static_cast<std::size_t>(column) >= hash && static_cast<std::size_t>(column) < hash + 7;
}

std::string quantising_note(const std::string &file, int percent) {
    return "quantising " + file + " " + std::to_string(percent) + "%";
}

std::string quantising_title(int percent) {
    return "quantising " + std::to_string(percent) + "%";
}

} // namespace session
