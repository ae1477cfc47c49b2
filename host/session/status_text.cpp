// host/session/status_text.cpp — the status line's words: the entry under the pointer and the file.
#include "host/session/status_text.h"

#include "host/text/cp437.h"
#include "palette/colour_spaces.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace session {
namespace {

constexpr uint8_t kBullet = 7; // the code page's bullet
constexpr const char *kUntitled = "untitled";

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

// The left half: the entry, then the note. Where both do not fit the note is what is new, so the
// entry gives way: shortened to its index and colour, and where even that leaves the note no
// room, after the note.
std::string left_words(const StatusInfo &info, std::size_t width) {
    const std::vector<uint8_t> cp437 = text::cp437_text(info.note);
    const std::string note(cp437.begin(), cp437.end());
    std::string left = joined(entry_words(info), note);
    if (left.size() <= width || note.empty() || !info.entry) {
        return left;
    }
    left = joined(short_entry_words(*info.entry), note);
    return left.size() <= width ? left : joined(note, short_entry_words(*info.entry));
}

} // namespace

std::string status_text(const StatusInfo &info, int columns) {
    if (columns <= 0) {
        return {};
    }
    const auto width = static_cast<std::size_t>(columns);
    std::string left = left_words(info, width);
    std::string right;
    if (info.file.empty()) {
        right = kUntitled;
    } else {
        const std::vector<uint8_t> name = text::cp437_text(info.file);
        right.assign(name.begin(), name.end());
    }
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
