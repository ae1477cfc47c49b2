// palette/registry.h — the palette formats by name and extension, and reading and writing files.
//
// A format is named on the command line (--from, --to) or found from the file's extension. A file
// read without either is guessed from what it holds: a .pal is JASC-PAL text when it begins so,
// else raw; a PNG is known by its signature; a file with no extension it knows that begins as a
// GIMP or JASC-PAL palette is one; any other file of exactly 768 bytes is raw. A raw palette is
// 6-bit (vga) when no byte is above 63, else 8-bit (rgb). Every format works on a file's bytes,
// so a palette can come from standard input and go to standard output. The palettes as source code
// (C, assembler, QBasic: palette/code_export.h) are formats like the others, but written only.
#pragma once

#include "files/outcome.h"
#include "palette/palette.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace palconv {

using Decoder = files::Outcome (*)(std::span<const uint8_t> bytes, const std::string &file,
                                   Palette &out);
using Encoder = std::vector<uint8_t> (*)(const Palette &palette);
// Writes `palette` over `replaced`, a file of the format, keeping what that file holds beside its
// colours (a PNG's picture); empty when it keeps nothing of that file, and `encode` writes.
using OverEncoder = std::vector<uint8_t> (*)(const Palette &palette,
                                             std::span<const uint8_t> replaced);

struct Format {
    std::string_view name;      // as --from and --to take it
    std::string_view extension; // lower case with the dot; empty when the format has none
    std::string_view title;     // for --help and messages
    bool always_full = false;   // writes 256 colours whatever the palette's count
    int owner_limit = 0;        // how many colours the format's own program takes, 0: all
    std::string_view owner;     // that program
    Decoder decode = nullptr;
    Encoder encode = nullptr;
    OverEncoder keep_over = nullptr;
};

// True when `extension` (lower case, with the dot) is one of the format's: its own, or a second
// one (.c for C, .asm for assembler).
bool has_extension(const Format &format, std::string_view extension);
// True for a palette as source code: written, never read, and named inside after the file it is
// written to.
bool written_only(const Format &format);

std::span<const Format> formats();

// nullptr when no format has that name.
const Format *format_named(std::string_view name);
// The format written for a file's extension (any letter case; .pal gives JASC), or nullptr.
const Format *format_for_writing(const std::filesystem::path &file);

// Decodes `bytes`, the content of the file `name`, as `from`, or guessed as above when `from` is
// nullptr. `used`, when given, receives the format that read it. An empty string on success,
// else a message naming the file (and the line, for a text format).
files::Outcome decode_palette(std::span<const uint8_t> bytes, const std::string &name,
                              const Format *from, Palette &out, const Format **used = nullptr);
// The same for the file itself.
files::Outcome read_palette(const std::filesystem::path &file, const Format *from, Palette &out,
                            const Format **used = nullptr);
// Writes `palette` to `file` as `to`; the file is replaced only once it is complete.
files::Outcome write_palette(const std::filesystem::path &file, const Format &to,
                             const Palette &palette);

// What the user should be told about writing `palette`, read from `source`, as `to`: the black
// entries a full format adds, colours beyond what the format's own program shows.
std::vector<std::string> notes_on_writing(const std::string &source, const Palette &palette,
                                          const Format &to, const std::string &target);

// "entries 16..255 are black" for the entries from `count` to `end` - 1.
std::string black_entries(int count, int end);

} // namespace palconv
