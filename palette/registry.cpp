// palette/registry.cpp — the table of formats, the guess, and reading and writing files.
#include "palette/registry.h"

#include "palette/act.h"
#include "palette/code_export.h"
#include "palette/file_bytes.h"
#include "palette/gpl.h"
#include "palette/hex_list.h"
#include "palette/jasc.h"
#include "palette/paintnet.h"
#include "palette/png_swatch.h"
#include "palette/raw_rgb.h"
#include "palette/raw_vga.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace palconv {
namespace {

const std::array kFormats = {
    Format{
        "vga", ".vga", "raw VGA, 768 bytes of 6-bit values", true, 0, {}, decode_vga, encode_vga},
    Format{"rgb", "", "raw RGB, 768 bytes of 8-bit values", true, 0, {}, decode_rgb, encode_rgb},
    Format{"act", ".act", "Adobe Color Table", false, 0, {}, decode_act, encode_act},
    Format{"jasc", ".pal", "JASC-PAL text", false, 0, {}, decode_jasc, encode_jasc},
    Format{"gpl", ".gpl", "GIMP palette", false, 0, {}, decode_gpl, encode_gpl},
    Format{"paintnet", ".txt", "Paint.NET palette", false, kPaintNetColours, "Paint.NET",
           decode_paintnet, encode_paintnet},
    Format{"hex", ".hex", "hex list, RRGGBB a line", false, 0, {}, decode_hex, encode_hex},
    Format{"png",
           ".png",
           "PNG swatch (read: an indexed PNG's palette; written over a picture, its palette)",
           true,
           0,
           {},
           decode_png,
           encode_png,
           encode_png_over},
    Format{"c",
           ".h",
           "C source, const unsigned char NAME[768] (written only; also .c)",
           true,
           0,
           {},
           decode_code,
           encode_c},
    Format{"asm",
           ".inc",
           "assembler, db lines for NASM and MASM (written only; also .asm)",
           true,
           0,
           {},
           decode_code,
           encode_asm},
    Format{
        "bas", ".bas", "QBasic DATA lines (written only)", true, 0, {}, decode_code, encode_basic},
};

// Second extensions: the format's name and the extension.
struct OtherExtension {
    std::string_view format, extension;
};
constexpr std::array kOtherExtensions = {OtherExtension{"c", ".c"}, OtherExtension{"asm", ".asm"}};

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::string_view kGimpMagic = "GIMP Palette";

std::string lower_extension(const std::filesystem::path &file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

const Format &raw_format_for(std::span<const uint8_t> bytes) {
    const bool six_bit = std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b <= 63; });
    return *format_named(six_bit ? "vga" : "rgb");
}

// The format of a file read without --from, or nullptr with the reason in `why`.
const Format *guess_format(const std::filesystem::path &file, std::span<const uint8_t> bytes,
                           std::string &why) {
    const std::string extension = lower_extension(file);
    if (bytes.size() >= kPngSignature.size() &&
        std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
        return format_named("png");
    }
    if (extension == ".pal") {
        if (looks_like_jasc(bytes)) {
            return format_named("jasc");
        }
        if (bytes.size() == kRawSize) {
            return &raw_format_for(bytes);
        }
        why = file.string() + ": neither JASC-PAL text nor a raw palette of 768 bytes (it has " +
              std::to_string(bytes.size()) + " bytes)";
        return nullptr;
    }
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
    if (bytes.size() == kRawSize) {
        return &raw_format_for(bytes);
    }
    why = file.string() + ": cannot tell its format (" + std::to_string(bytes.size()) +
          " bytes, not a raw palette of 768); name it with --from";
    return nullptr;
}

} // namespace

std::span<const Format> formats() {
    return kFormats;
}

const Format *format_named(std::string_view name) {
    for (const Format &format : kFormats) {
        if (format.name == name) {
            return &format;
        }
    }
    return nullptr;
}

const Format *format_for_writing(const std::filesystem::path &file) {
    const std::string extension = lower_extension(file);
    if (extension.empty()) {
        return nullptr;
    }
    for (const Format &format : kFormats) {
        if (has_extension(format, extension)) {
            return &format;
        }
    }
    return nullptr;
}

bool has_extension(const Format &format, std::string_view extension) {
    if (extension.empty()) {
        return false;
    }
    if (format.extension == extension) {
        return true;
    }
    return std::any_of(kOtherExtensions.begin(), kOtherExtensions.end(),
                       [&](const OtherExtension &other) {
                           return other.format == format.name && other.extension == extension;
                       });
}

bool written_only(const Format &format) {
    return format.decode == decode_code;
}

files::Outcome decode_palette(std::span<const uint8_t> bytes, const std::string &name,
                              const Format *from, Palette &out, const Format **used) {
    if (from == nullptr) {
        std::string why;
        from = guess_format(name, bytes, why);
        if (from == nullptr) {
            return why;
        }
    }
    if (used != nullptr) {
        *used = from;
    }
    return from->decode(bytes, name, out);
}

files::Outcome read_palette(const std::filesystem::path &file, const Format *from, Palette &out,
                            const Format **used) {
    std::vector<uint8_t> bytes;
    if (files::Outcome failed = read_file_bytes(file, bytes); !failed) {
        return failed.why;
    }
    return decode_palette(bytes, file.string(), from, out, used);
}

files::Outcome write_palette(const std::filesystem::path &file, const Format &to,
                             const Palette &palette) {
    const std::vector<uint8_t> bytes = to.encode(palette);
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
    const int black = first + kMaxColours - end;
    return (black == 1 ? "entry " : "entries ") + ranges +
           (black == 1 ? " is black" : " are black");
}

} // namespace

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
    if (to.always_full && !palette.just_used && held < kMaxColours) {
        notes.push_back(source + " holds " + std::to_string(held) +
                        (held == 1 ? " colour; " : " colours; ") +
                        black_outside(palette.first, palette.count));
    }
    if (to.owner_limit > 0 && palette.count > to.owner_limit) {
        notes.push_back(target + " holds " + std::to_string(palette.count) + " colours; " +
                        std::string(to.owner) + " takes only the first " +
                        std::to_string(to.owner_limit));
    }
    return notes;
}

} // namespace palconv
