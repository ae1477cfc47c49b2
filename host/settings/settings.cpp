// host/settings/settings.cpp — the settings file and the recent files (see settings.h).
#include "host/settings/settings.h"

#include "files/careful_file.h"
#include "files/read_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <system_error>

namespace settings {

namespace {

namespace fs = std::filesystem;

constexpr const char *kSettingsFile = "settings";
constexpr const char *kRecentFile = "recent";
// Far more than any settings or recent file holds; a longer one is no file of hue13's.
constexpr std::size_t kMaxSettingsBytes = std::size_t{1} << 20;

constexpr const char *kHeader =
    "# hue13's settings: written when you change them in the window (steady screens, the\n"
    "# cycling rate, the scale, the preview's place); a setting on the command line wins.\n"
    "# Edit them freely: hue13 keeps every line it does not write.\n";

// Dropping '\r' lets a file with CRLF line ends read like any other. The result is a view into the
// caller's text and lives no longer than that.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The lines are views into `text`, without their '\n'. A line break at the very end adds no empty
// line: "a\n\nb\n" gives "a", "" and "b". Blank lines in between are kept, which the line numbers
// of parse_settings() and the copying in merged_settings() depend on.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A line's setting name and value ("scale = 3"); false for a blank line or a comment.
bool name_and_value(std::string_view line, std::string_view &name, std::string_view &value) {
    const std::string_view text = trimmed(line);
    if (text.empty() || text.front() == '#') {
        return false;
    }
    const std::size_t equals = text.find('=');
    // Without an '=' the whole line is the name and the value is empty, so a bare "scale" is
    // reported as a bad value of a known setting. Only the first '=' splits; later ones belong to
    // the value.
    name = trimmed(text.substr(0, equals));
    value =
        equals == std::string_view::npos ? std::string_view() : trimmed(text.substr(equals + 1));
    return true;
}

// The whole text must be the number: "3x", "+3", "" and a number too big for an int all fail.
// `value` may have been written even then ("3x" leaves 3), so callers use it only after true.
bool parse_int(std::string_view text, int &value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

std::string on_off(bool on) {
    return on ? "on" : "off";
}

// The known settings: name, how a value is read into Values, how Values' one is written.
struct Setting {
    std::string_view name;
    // Empty when `value` was taken, else what is wrong with it.
    std::string (*read)(std::string_view value, Values &into);
    // Nothing when `from` does not hold the setting, which tells merged_settings() to leave the
    // file's line for it alone.
    std::optional<std::string> (*written)(const Values &from);
};

std::string read_switch(std::string_view value, std::optional<bool> &into) {
    if (value == "on" || value == "true" || value == "yes") {
        into = true;
    } else if (value == "off" || value == "false" || value == "no") {
        into = false;
    } else {
        return "'" + std::string(value) + "' is not on or off";
    }
    return {};
}

// `into` is set only after both checks pass, so a bad line leaves the value of an earlier good
// one: "scale = 2" followed by "scale = 99" still gives 2, and one problem.
std::string read_ranged(std::string_view value, int low, int high, std::optional<int> &into) {
    int number = 0;
    if (!parse_int(value, number)) {
        return "'" + std::string(value) + "' is not a whole number";
    }
    if (number < low || number > high) {
        return "'" + std::string(value) + "' is out of range " + std::to_string(low) + ".." +
               std::to_string(high);
    }
    into = number;
    return {};
}

constexpr int kMaxPlace = 1 << 20; // further off than any desktop reaches

// One table serves reading and writing, so a new setting needs an entry here as well as its field
// in Values. The order is the order in which merged_settings() appends settings the file has no
// line for.
const Setting kSettings[] = {
    {"steady-screens",
     [](std::string_view v, Values &into) { return read_switch(v, into.steady_screens); },
     [](const Values &from) {
         return from.steady_screens ? std::optional(on_off(*from.steady_screens)) : std::nullopt;
     }},
    {"scale",
     [](std::string_view v, Values &into) {
         return read_ranged(v, kMinScale, kMaxScale, into.scale);
     },
     [](const Values &from) {
         return from.scale ? std::optional(std::to_string(*from.scale)) : std::nullopt;
     }},
    {"aspect", [](std::string_view v, Values &into) { return read_switch(v, into.aspect); },
     [](const Values &from) {
         return from.aspect ? std::optional(on_off(*from.aspect)) : std::nullopt;
     }},
    {"cycling-rate",
     [](std::string_view v, Values &into) {
         return read_ranged(v, kMinCyclingRate, kMaxCyclingRate, into.cycling_rate);
     },
     [](const Values &from) {
         return from.cycling_rate ? std::optional(std::to_string(*from.cycling_rate))
                                  : std::nullopt;
     }},
    {"preview-place",
     [](std::string_view v, Values &into) -> std::string {
         const std::size_t comma = v.find(',');
         int x = 0, y = 0;
         // Blanks around either number are allowed, so "10, -20" gives x 10 and y -20. Only the
         // first comma splits: "1,2,3" fails because "2,3" is no number.
         if (comma == std::string_view::npos || !parse_int(trimmed(v.substr(0, comma)), x) ||
             !parse_int(trimmed(v.substr(comma + 1)), y) || std::abs(x) > kMaxPlace ||
             std::abs(y) > kMaxPlace) {
             return "'" + std::string(v) + "' is not a place X,Y";
         }
         into.preview_place = {x, y};
         return {};
     },
     [](const Values &from) {
         return from.preview_place ? std::optional(std::to_string(from.preview_place->first) + "," +
                                                   std::to_string(from.preview_place->second))
                                   : std::nullopt;
     }},
};

const Setting *find_setting(std::string_view name) {
    for (const Setting &setting : kSettings) {
        if (setting.name == name) {
            return &setting;
        }
    }
    return nullptr;
}

// The file's bytes; `missing` when there is none. Empty problem: read.
std::string read_text(const fs::path &file, std::string &text, bool &missing) {
    // `missing` is passed on apart from the problem, because the callers treat a file that is not
    // there as empty, but one that cannot be read as a reason not to write.
    const files::FileRead read = files::read_file(file, kMaxSettingsBytes, files::Limit::refuse);
    missing = read.missing;
    if (!read.error.empty()) {
        return file.string() + ": " + read.error;
    }
    text.assign(read.bytes.begin(), read.bytes.end());
    return {};
}

files::Outcome write_text(const fs::path &folder, const char *name, const std::string &text) {
    std::error_code error;
    // A folder that already exists is no error here, so this runs before every write.
    fs::create_directories(folder, error);
    if (error) {
        return folder.string() + ": cannot make the folder: " + error.message();
    }
    return files::write_file(
        folder / name, std::span(reinterpret_cast<const uint8_t *>(text.data()), text.size()));
}

// A path safe to keep as one line and to print: no byte below a blank, no DEL.
bool keepable(const std::string &path) {
    return !path.empty() && std::none_of(path.begin(), path.end(), [](char c) {
        // Where char is signed, the bytes of a UTF-8 name above 0x7F would be negative and count
        // as below a blank; the cast keeps such names.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

} // namespace

fs::path config_folder(const char *xdg_config_home, const char *home) {
    // Null is checked before a path is made from the pointer. An empty or relative value is not
    // absolute and falls through to HOME.
    if (xdg_config_home != nullptr && fs::path(xdg_config_home).is_absolute()) {
        return fs::path(xdg_config_home) / "hue13";
    }
    if (home != nullptr && fs::path(home).is_absolute()) {
        return fs::path(home) / ".config" / "hue13";
    }
    return {};
}

fs::path config_folder() {
    return config_folder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

Read parse_settings(const std::string &text, const std::string &name) {
    Read read;
    const std::vector<std::string_view> lines = lines_of(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view key, value;
        if (!name_and_value(lines[i], key, value)) {
            continue;
        }
        // Lines count from 1, blank lines and comments included, so the number matches what an
        // editor shows.
        const std::string where = name + ":" + std::to_string(i + 1) + ": ";
        const Setting *setting = find_setting(key);
        if (setting == nullptr) {
            read.problems.push_back(where + "no setting '" + std::string(key) + "'");
            continue;
        }
        // The value goes straight into `read.values`, so of several good lines for one setting the
        // last one wins.
        if (std::string wrong = setting->read(value, read.values); !wrong.empty()) {
            read.problems.push_back(where + std::string(key) + " " + wrong);
        }
    }
    return read;
}

Read read_settings(const fs::path &folder) {
    const fs::path file = folder / kSettingsFile;
    std::string text;
    bool missing = false;
    if (std::string problem = read_text(file, text, missing); !problem.empty()) {
        Read read;
        // No file is the normal first start: no problem is reported and `readable` stays true, so
        // the file may be written later.
        if (!missing) {
            read.readable = false;
            read.problems.push_back(problem);
        }
        return read;
    }
    return parse_settings(text, file.string());
}

std::string merged_settings(const std::string &text, const Values &changed) {
    // The header goes only into a file that starts out empty or missing; an existing text never
    // gets it added.
    std::string merged = text.empty() ? kHeader : "";
    std::vector<bool> written(std::size(kSettings), false);
    for (const std::string_view line : lines_of(text)) {
        std::string_view key, value;
        // Comments, blank lines and unknown names all give null here and are copied unchanged
        // below.
        const Setting *setting = name_and_value(line, key, value) ? find_setting(key) : nullptr;
        if (setting != nullptr) {
            const auto index = static_cast<std::size_t>(setting - kSettings);
            // The setting's place in the table is its index in `written`. With "scale = 2", "# x",
            // "scale = 5" in the file and 3 as the new scale, the result is "scale = 3", "# x":
            // the first line is replaced and the repeat dropped, since the last line would
            // otherwise win when read.
            if (const std::optional<std::string> now = setting->written(changed)) {
                // The setting's first line takes the new value; a repeat of it goes.
                if (!written[index]) {
                    merged += std::string(setting->name) + " = " + *now + "\n";
                    written[index] = true;
                }
                continue;
            }
        }
        // The untrimmed line is copied, so its indentation and any '\r' survive. A last line
        // without a line break gains one, which keeps whatever is appended after it on a line of
        // its own.
        merged += std::string(line) + "\n";
    }
    for (std::size_t i = 0; i < std::size(kSettings); ++i) {
        // Changed settings that had no line in the text go at the end.
        if (const std::optional<std::string> now = kSettings[i].written(changed);
            now && !written[i]) {
            merged += std::string(kSettings[i].name) + " = " + *now + "\n";
        }
    }
    return merged;
}

files::Outcome write_settings(const fs::path &folder, const Values &changed) {
    if (changed == Values{}) {
        return {};
    }
    const fs::path file = folder / kSettingsFile;
    std::string text;
    bool missing = false;
    // Merging into text that could not be read would lose the person's lines, so the write is
    // given up. A missing file goes on with empty text and gets the header.
    if (std::string problem = read_text(file, text, missing); !problem.empty() && !missing) {
        return problem + " (so hue13 leaves it as it is)";
    }
    return write_text(folder, kSettingsFile, merged_settings(text, changed));
}

std::vector<fs::path> read_recent(const fs::path &folder, std::string *problem) {
    std::string text;
    bool missing = false;
    std::vector<fs::path> recent;
    if (std::string fault = read_text(folder / kRecentFile, text, missing); !fault.empty()) {
        // A missing list leaves `problem` untouched; add_recent() relies on that to begin a new
        // one.
        if (problem != nullptr && !missing) {
            *problem = fault;
        }
        return recent;
    }
    for (const std::string_view line : lines_of(text)) {
        // Without this, the '\r' of a CRLF line end would make keepable() refuse every path in the
        // file.
        const std::string path(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
        // The file is checked as strictly as a new entry, as it may have been edited by hand. Of
        // repeated paths the first, and so the newest, stays, and only accepted paths count
        // towards kMaxRecent.
        if (keepable(path) && fs::path(path).is_absolute() && recent.size() < kMaxRecent &&
            std::find(recent.begin(), recent.end(), fs::path(path)) == recent.end()) {
            recent.emplace_back(path);
        }
    }
    return recent;
}

files::Outcome add_recent(const fs::path &folder, const fs::path &file) {
    std::error_code error;
    // Normalising turns "/a/../b" into "/b", so both spellings become one entry. It works on the
    // text alone: symbolic links are not followed, and the file need not exist.
    const fs::path absolute = fs::absolute(file, error).lexically_normal();
    if (error || !keepable(absolute.string())) {
        return {};
    }
    std::string problem;
    std::vector<fs::path> recent = read_recent(folder, &problem);
    // Going on would replace a list that is there but unreadable with this one path.
    if (!problem.empty()) {
        return problem + " (so hue13 leaves it as it is)";
    }
    // Erasing before inserting moves a known path to the front instead of listing it twice. A new
    // path on a full list makes 21, and the cut then drops the oldest.
    std::erase(recent, absolute);
    recent.insert(recent.begin(), absolute);
    if (recent.size() > kMaxRecent) {
        recent.resize(kMaxRecent);
    }
    std::string text;
    for (const fs::path &path : recent) {
        text += path.string() + "\n";
    }
    return write_text(folder, kRecentFile, text);
}

} // namespace settings
