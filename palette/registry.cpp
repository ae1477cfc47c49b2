// palette/registry.cpp — the table of formats, the guess, and reading and writing files.
#include "palette/registry.h"

#include "palette/act.h"
#include "palette/banks.h"
#include "palette/code_export.h"
#include "palette/file_bytes.h"
#include "palette/gpl.h"
#include "palette/hex_list.h"
#include "palette/jasc.h"
#include "palette/paintnet.h"
#include "palette/png_picture.h"
#include "palette/png_swatch.h"
#include "palette/raw_rgb.h"
#include "palette/raw_vga.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace palconv {
namespace {

// Keeps the table of palette formats and, through it, finds a file's format, decodes and encodes
// palettes, and words the notes on what a write adds or exceeds. Reading runs from read_palette to
// decode_palette, which asks guess_format when no format is given and then calls the row's
// `decode`; write_palette calls the row's `encode`. Fields a row leaves out take the defaults in
// Format, and those it names must follow the order declared there. Some rows are looked up by name
// in the code below, so renaming one means changing those lookups too.
const std::array kFormats = {
    Format{.name = "vga",
           .extension = ".vga",
           .title = "raw VGA, 768 bytes of 6-bit values",
           .always_full = true,
           .decode = decode_vga,
           .encode = encode_vga,
           .banks = true,
           .register_bytes = true},
    Format{.name = "rgb",
           .title = "raw RGB, 768 bytes of 8-bit values",
           .always_full = true,
           .decode = decode_rgb,
           .encode = encode_rgb,
           .keeps_values = true,
           .banks = true},
    Format{.name = "act",
           .extension = ".act",
           .title = "Adobe Color Table",
           .decode = decode_act,
           .encode = encode_act,
           .keep_over = encode_act_over,
           .keeps_values = true},
    Format{.name = "jasc",
           .extension = ".pal",
           .title = "JASC-PAL text",
           .decode = decode_jasc,
           .encode = encode_jasc,
           .list = &kJascList,
           .keeps_values = true},
    Format{.name = "gpl",
           .extension = ".gpl",
           .title = "GIMP palette",
           .decode = decode_gpl,
           .encode = encode_gpl,
           .list = &kGimpList,
           .keeps_values = true},
    Format{.name = "paintnet",
           .extension = ".txt",
           .title = "Paint.NET palette",
           .owner_limit = kPaintNetColours,
           .owner = "Paint.NET",
           .decode = decode_paintnet,
           .encode = encode_paintnet,
           .list = &kPaintNetList,
           .keeps_values = true},
    Format{.name = "hex",
           .extension = ".hex",
           .title = "hex list, RRGGBB a line",
           .decode = decode_hex,
           .encode = encode_hex,
           .list = &kHexList,
           .keeps_values = true},
    Format{.name = "png",
           .extension = ".png",
           .title = "PNG swatch (read: an indexed PNG's palette; written over a picture, its "
                    "palette)",
           .always_full = true,
           .decode = decode_png,
           .encode = encode_png,
           .keep_over = encode_png_over,
           .holds_picture = png_holds_picture,
           .keep_picture = encode_png_picture,
           .refuses_over = png_refuses_over},
    Format{.name = "c",
           .extension = ".h",
           .title = "C source, const unsigned char NAME[768] (written only; also .c)",
           .always_full = true,
           .decode = decode_code,
           .encode = encode_c,
           .other_extension = ".c"},
    Format{.name = "asm",
           .extension = ".inc",
           .title = "assembler, db lines for NASM and MASM (written only; also .asm)",
           .always_full = true,
           .decode = decode_code,
           .encode = encode_asm,
           .other_extension = ".asm"},
    Format{.name = "bas",
           .extension = ".bas",
           .title = "QBasic DATA lines (written only)",
           .always_full = true,
           .decode = decode_code,
           .encode = encode_basic},
};

// The extension a JASC-PAL text and a raw palette share, told apart by content.
constexpr std::string_view kSharedPal = ".pal";

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::string_view kGimpMagic = "GIMP Palette";

std::string lower_extension(const std::filesystem::path &file) {
    std::string extension = file.extension().string();
    // tolower is undefined for a negative value other than EOF, which a plain char above 127 can
    // be, hence the unsigned char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The format of a file read without --from, or nullptr with the reason in `why`.
const Format *guess_format(const std::filesystem::path &file, std::span<const uint8_t> bytes,
                           std::string &why) {
    const std::string extension = lower_extension(file);
    // The signature is tested before the extension, so a PNG named .pal or .act is still read as a
    // PNG.
    if (bytes.size() >= kPngSignature.size() &&
        std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
        return format_named("png");
    }
    // A .pal is settled here either way. Left to the loop below, it would match the jasc row by
    // its extension, and raw palettes would go to the text decoder.
    if (extension == kSharedPal) {
        if (const Format *format = pal_format(bytes)) {
            return format;
        }
        why = file.string() +
              ": neither JASC-PAL text nor raw palettes of 768 bytes each (it has " +
              std::to_string(bytes.size()) + " bytes)";
        return nullptr;
    }
    // A known extension outranks the content tests below: a .txt that begins with "GIMP Palette"
    // is still read as paintnet.
    if (!extension.empty()) {
        for (const Format &format : kFormats) {
            if (has_extension(format, extension)) {
                return &format;
            }
        }
    }
    if (bytes.size() >= kGimpMagic.size() &&
        std::equal(kGimpMagic.begin(), kGimpMagic.end(), bytes.begin())) {
        return format_named("gpl");
    }
    if (looks_like_jasc(bytes)) {
        return format_named("jasc");
    }
    // Size is the weakest evidence, so it comes last: a text palette may happen to be 768 bytes
    // long.
    if (bank_count(bytes.size()) > 0) {
        return &raw_format_for(bytes);
    }
    why = file.string() + ": cannot tell its format (" + std::to_string(bytes.size()) +
          (bytes.size() == 1 ? " byte" : " bytes") +
          ", not raw palettes of 768 bytes each); name it with --from";
    return nullptr;
}

} // namespace

std::span<const Format> formats() {
    return kFormats;
}

// The comparison is exact, letter case included. The pointer leads into the constant table, so it
// stays valid while the program runs and nobody has to free it.
const Format *format_named(std::string_view name) {
    for (const Format &format : kFormats) {
        if (format.name == name) {
            return &format;
        }
    }
    return nullptr;
}

const Format &raw_format_for(std::span<const uint8_t> bytes) {
    // The result is dereferenced unchecked, so the table must keep rows named "rgb" and "vga".
    // guess_format and pal_format pass the whole file, not one bank, so one byte above 63 anywhere
    // makes all its banks 8-bit.
    return *format_named(eight_bit_bytes(bytes) ? "rgb" : "vga");
}

bool told_by_content(const std::filesystem::path &file) {
    return lower_extension(file) == kSharedPal;
}

// Used both for reading and for choosing what to write over an existing .pal, so a replaced file
// is judged just as it would be read. The text test comes before the size test, as in
// guess_format.
const Format *pal_format(std::span<const uint8_t> bytes) {
    if (looks_like_jasc(bytes)) {
        return format_named("jasc");
    }
    if (bank_count(bytes.size()) > 0) {
        return &raw_format_for(bytes);
    }
    return nullptr;
}

const Format *format_for_writing(const std::filesystem::path &file,
                                 std::span<const uint8_t> replaced) {
    const std::string extension = lower_extension(file);
    if (extension.empty()) {
        return nullptr;
    }
    if (extension == kSharedPal) {
        // With nothing to replace, or with content that is neither kind, the choice falls back to
        // vga.
        const Format *kept = replaced.empty() ? nullptr : pal_format(replaced);
        return kept != nullptr ? kept : format_named("vga");
    }
    for (const Format &format : kFormats) {
        if (has_extension(format, extension)) {
            return &format;
        }
    }
    return nullptr;
}

bool has_extension(const Format &format, std::string_view extension) {
    // Rows without an extension hold an empty string, and so do most rows for the second one.
    // Without this test an empty argument would match them.
    return !extension.empty() &&
           (format.extension == extension || format.other_extension == extension);
}

bool written_only(const Format &format) {
    // Sharing decode_code is what marks a format as source code, so a new one must use it as its
    // decoder to be recognised here.
    return format.decode == decode_code;
}

files::Outcome decode_palette(std::span<const uint8_t> bytes, const std::string &name,
                              const Format *from, Palette &out, const Format **used, int bank) {
    if (from == nullptr) {
        std::string why;
        from = guess_format(name, bytes, why);
        if (from == nullptr) {
            return why;
        }
    }
    // Set before decoding, so the caller learns the format even when the decoder then refuses the
    // bytes; when the guess itself fails, `*used` is left alone.
    if (used != nullptr) {
        *used = from;
    }
    const bool in_banks = from->banks && bank_count(bytes.size()) > 1;
    // Bank 0 of a file that is not several banks skips this block and goes whole to the decoder,
    // which makes its own size check; that is how a short vga file still reads. A file of 1536
    // bytes comes in here even for bank 0, since the raw decoders refuse more than 768 bytes.
    if (bank != 0 || in_banks) {
        if (!from->banks) {
            return name + ": a " + std::string(from->title) +
                   " holds one palette; banks are in raw files of 768 bytes each";
        }
        // Must come before bank_bytes, so that a bank the file does not have is refused rather
        // than cut out of it.
        if (std::string missing = missing_bank(name, bytes.size(), bank); !missing.empty()) {
            return missing;
        }
        return from->decode(bank_bytes(bytes, bank), name, out);
    }
    return from->decode(bytes, name, out);
}

files::Outcome read_palette(const std::filesystem::path &file, const Format *from, Palette &out,
                            const Format **used, int bank) {
    std::vector<uint8_t> bytes;
    // An Outcome tests true on success, so this branch is the failure, despite the variable's
    // name.
    if (files::Outcome failed = read_file_bytes(file, bytes); !failed) {
        return failed.why;
    }
    return decode_palette(bytes, file.string(), from, out, used, bank);
}

files::Outcome write_palette(const std::filesystem::path &file, const Format &to,
                             const Palette &palette) {
    const std::vector<uint8_t> bytes = to.encode(palette);
    // No bytes at all counts as a failed encode, and returning here leaves the file on disk
    // untouched.
    if (bytes.empty()) {
        return file.string() + ": out of memory";
    }
    return write_file_bytes(file, bytes);
}

namespace {

// "5" or "48..255": the entries from `first` to `end` - 1.
std::string entry_range(int first, int end) {
    return first == end - 1 ? std::to_string(first)
                            : std::to_string(first) + ".." + std::to_string(end - 1);
}

// "entries 0..31 and 48..255 are black" for the entries before `first` and from `end` on.
std::string black_outside(int first, int end) {
    std::string ranges;
    if (first > 0) {
        ranges = entry_range(0, first);
    }
    if (end < kMaxColours) {
        ranges += (ranges.empty() ? "" : " and ") + entry_range(end, kMaxColours);
    }
    // Counts the entries on both sides to choose between singular and plural: 32 and 48 give 32 +
    // 256 - 48 = 240 entries, 1 and 256 give one, "entry 0 is black". At least one entry must lie
    // outside; the caller's test that fewer than 256 are held ensures it.
    const int black = first + kMaxColours - end;
    return (black == 1 ? "entry " : "entries ") + ranges +
           (black == 1 ? " is black" : " are black");
}

} // namespace

// `end` is one past the last black entry and `count` must be below it: 16 and 256 give 16..255,
// 255 and 256 the single entry 255.
std::string black_entries(int count, int end) {
    if (count == end - 1) {
        return "entry " + std::to_string(count) + " is black";
    }
    return "entries " + entry_range(count, end) + " are black";
}

std::vector<std::string> notes_on_writing(const std::string &source, const Palette &palette,
                                          const Format &to, const std::string &target) {
    std::vector<std::string> notes;
    // Placed at an entry past 0 (--at), the entries before it are black as well.
    const int held = palette.count - palette.first;
    // Colours placed from entry 32 with a count of 48 are 16 held, reported with entries 0..31 and
    // 48..255 as black. A palette marked just_used gets no such note, nor does a format that can
    // write fewer colours.
    if (to.always_full && !palette.just_used && held < kMaxColours) {
        notes.push_back(source + " holds " + std::to_string(held) +
                        (held == 1 ? " colour; " : " colours; ") +
                        black_outside(palette.first, palette.count));
    }
    // This compares `count`, not `held`: the entries before the first colour take up places in the
    // file too. A limit of 0 means there is none.
    if (to.owner_limit > 0 && palette.count > to.owner_limit) {
        notes.push_back(target + " holds " + std::to_string(palette.count) + " colours; " +
                        std::string(to.owner) + " takes only the first " +
                        std::to_string(to.owner_limit));
    }
    return notes;
}

} // namespace palconv
