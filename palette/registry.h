// palette/registry.h — the palette formats by name and extension, and reading and writing files.
//
// A format is named on the command line (--from, --to) or found from the file's extension. A file
// read without either is guessed from what it holds: a .pal is JASC-PAL text when it begins so,
// else raw; a PNG is known by its signature; any other file of exactly 768 bytes is raw. A raw
// palette is 6-bit (vga) when no byte is above 63, else 8-bit (rgb).
#pragma once

#include "palette/palette.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace palconv {

using Decoder = std::string (*)(std::span<const uint8_t> bytes, const std::string &file,
                                Palette &out);
using Encoder = std::vector<uint8_t> (*)(const Palette &palette);
using FileReader = std::string (*)(const std::filesystem::path &file, Palette &out);
using FileWriter = std::string (*)(const std::filesystem::path &file, const Palette &palette);

struct Format {
    std::string_view name;      // as --from and --to take it
    std::string_view extension; // lower case with the dot; empty when the format has none
    std::string_view title;     // for --help and messages
    bool always_full = false;   // writes 256 colours whatever the palette's count
    int owner_limit = 0;        // how many colours the format's own program takes, 0: all
    std::string_view owner;     // that program
    // A format works either on the bytes of a file or on the file itself.
    Decoder decode = nullptr;
    Encoder encode = nullptr;
    FileReader read = nullptr;
    FileWriter write = nullptr;
};

std::span<const Format> formats();

// nullptr when no format has that name.
const Format *format_named(std::string_view name);
// The format written for a file's extension (any letter case; .pal gives JASC), or nullptr.
const Format *format_for_writing(const std::filesystem::path &file);

// Reads `file` as `from`, or guessed as above when `from` is nullptr. `used`, when given,
// receives the format that read it. An empty string on success, else a message naming the file.
std::string read_palette(const std::filesystem::path &file, const Format *from, Palette &out,
                         const Format **used = nullptr);
// Writes `palette` to `file` as `to`; the file is replaced only once it is complete.
std::string write_palette(const std::filesystem::path &file, const Format &to,
                          const Palette &palette);

// What the user should be told about writing `palette`, read from `source`, as `to`: the black
// entries a full format adds, colours beyond what the format's own program shows.
std::vector<std::string> notes_on_writing(const std::string &source, const Palette &palette,
                                          const Format &to, const std::string &target);

// "entries 16..255 are black" for the entries from `count` to `end` - 1.
std::string black_entries(int count, int end);

} // namespace palconv
