// palette/registry.h — the palette formats by name and extension, and reading and writing files.
//
// A format is named on the command line (--from, --to) or found from the file's extension. A file
// read without either is guessed from what it holds: a .pal is JASC-PAL text when it begins so,
// else raw; a PNG is known by its signature; a file with no extension it knows that begins as a
// GIMP or JASC-PAL palette is one; any other file of K × 768 bytes (1 <= K <= 256) is raw. A raw
// palette is 6-bit (vga) when no byte of the file is above 63, else 8-bit (rgb); a raw file of
// several palettes (banks, palette/banks.h) is read one bank at a time. Every format works on a
// file's bytes,
// so a palette can come from standard input and go to standard output. The palettes as source code
// (C, assembler, QBasic: palette/code_export.h) are formats like the others, but written only.
#pragma once

#include "files/outcome.h"
#include "palette/list_shape.h"
#include "palette/palette.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc {
struct ShownPicture;
}

namespace palconv {

using Decoder = files::Outcome (*)(std::span<const uint8_t> bytes, const std::string &file,
                                   Palette &out);
using Encoder = std::vector<uint8_t> (*)(const Palette &palette);
// Writes `palette` over `replaced`, a file of the format, keeping what that file holds beside its
// colours (ACT: the table past the colours used and its trailer; a PNG: its picture); empty when
// it keeps nothing of that file, and `encode` writes.
using OverEncoder = std::vector<uint8_t> (*)(const Palette &palette,
                                             std::span<const uint8_t> replaced);
// Why a save must not replace `file`, a file of the format; empty when it may.
using OverRefusal = files::Outcome (*)(std::span<const uint8_t> file);
// Whether `file`, a file of the format, holds the pixels of `picture` as it was read.
using PictureMatcher = bool (*)(std::span<const uint8_t> file, const pc::ShownPicture &picture);
// Writes `palette` over `file`, a file of the format holding `picture` as it was read, with the
// picture's pixels where they now are (pc/disk.h); the reason when it cannot.
using PictureEncoder = files::Outcome (*)(const Palette &palette, std::span<const uint8_t> file,
                                          const pc::ShownPicture &picture,
                                          std::vector<uint8_t> &out);

struct Format {
    std::string_view name = {};      // as --from and --to take it
    std::string_view extension = {}; // lower case with the dot; empty when the format has none
    std::string_view title = {};     // for --help and messages
    bool always_full = false;        // writes 256 colours whatever the palette's count
    int owner_limit = 0;             // how many colours the format's own program takes, 0: all
    std::string_view owner = {};     // that program
    Decoder decode = nullptr;
    Encoder encode = nullptr;
    std::string_view other_extension = {}; // a second extension of its own (.c for C), or empty
    // What a save over a file of the format keeps of that file (palette/keeping_writer.h):
    const ListShape *list = nullptr; // a list, a colour a line: its lines, names and header
    OverEncoder keep_over = nullptr; // the file written in place (a table, a picture)
    // A file that holds the picture shown beside the editor: its pixels written where the
    // palette's tools moved them, in the same write as the palette (a PNG).
    PictureMatcher holds_picture = nullptr;
    PictureEncoder keep_picture = nullptr;
    // A file the editor's save must leave alone (a picture a palette cannot be kept in).
    OverRefusal refuses_over = nullptr;
    bool keeps_values = false; // 8-bit values, each kept while the registers round to it
    // A raw file: K × 768 bytes (2 <= K <= 256) hold K palettes, banks 0..K-1 (palette/banks.h).
    bool banks = false;
    // The registers' own bytes, 6 bits each: the editor reads and writes them as they are.
    bool register_bytes = false;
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
// The format written for a file's extension (any letter case), or nullptr. A .pal is raw and
// 6-bit, as the editor's own files are, unless it replaces a file (`replaced`, its content) that
// is JASC-PAL text, which stays JASC-PAL, or raw with a byte above 63, which stays 8-bit.
const Format *format_for_writing(const std::filesystem::path &file,
                                 std::span<const uint8_t> replaced = {});
// True for a .pal, the extension JASC-PAL text and raw palettes share: its format is told by
// what it holds.
bool told_by_content(const std::filesystem::path &file);
// The format a .pal holding `bytes` is read in: JASC-PAL text, or raw (one palette or banks of
// them) 6-bit when no byte is above 63, else 8-bit; nullptr when it is neither.
const Format *pal_format(std::span<const uint8_t> bytes);
// The raw format of `bytes`: vga when no byte is above 63, else rgb.
const Format &raw_format_for(std::span<const uint8_t> bytes);

// Decodes `bytes`, the content of the file `name`, as `from`, or guessed as above when `from` is
// nullptr. `used`, when given, receives the format that read it. From a raw file of banks it
// reads bank `bank` (0 the first); a bank it does not have, or a bank past 0 of a file that holds
// no banks, is refused. An empty string on success, else a message naming the file (and the
// line, for a text format).
files::Outcome decode_palette(std::span<const uint8_t> bytes, const std::string &name,
                              const Format *from, Palette &out, const Format **used = nullptr,
                              int bank = 0);
// The same for the file itself.
files::Outcome read_palette(const std::filesystem::path &file, const Format *from, Palette &out,
                            const Format **used = nullptr, int bank = 0);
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
