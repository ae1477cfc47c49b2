// palette/vga_colours.cpp — palette files to and from 6-bit bytes, and the names translated.
#include "palette/vga_colours.h"

#include "palette/banks.h"
#include "palette/file_bytes.h"
#include "palette/keeping_writer.h"

#include <algorithm>

namespace palconv {

files::Outcome decode_vga_colours(std::span<const uint8_t> bytes, const std::string &name,
                                  std::vector<uint8_t> &vga, const Format **used,
                                  const Format *from, int bank) {
    Palette palette;
    if (files::Outcome failed = decode_palette(bytes, name, from, palette, used, bank); !failed) {
        return failed.why;
    }
    std::vector<uint8_t> decoded;
    decoded.reserve(static_cast<std::size_t>(3 * palette.count));
    for (const Rgb &c : palette.used()) {
        decoded.push_back(to_6bit(c.r));
        decoded.push_back(to_6bit(c.g));
        decoded.push_back(to_6bit(c.b));
    }
    vga = std::move(decoded);
    return {};
}

files::Outcome read_vga_colours(const std::filesystem::path &file, std::vector<uint8_t> &vga,
                                const Format *from, int bank) {
    std::vector<uint8_t> bytes;
    if (files::Outcome failed = read_file_bytes(file, bytes); !failed) {
        return failed.why;
    }
    return decode_vga_colours(bytes, file.string(), vga, nullptr, from, bank);
}

namespace {

// The palette written over `model` (the file's own colours, `count` of them): each 8-bit value
// the register still holds kept, and the count extended to the last entry edited past its end.
Palette kept_colours(std::span<const uint8_t> vga, const Palette &model,
                     std::span<const uint8_t> baseline) {
    const int entries = static_cast<int>(std::min<std::size_t>(vga.size() / 3, kMaxColours));
    Palette out = model;
    out.count = std::min(model.count, entries);
    // The last edited entry sets the count, and unedited ones before it are included: with 16
    // model colours and an edit at entry 20, count becomes 21.
    for (int i = model.count; i < entries; ++i) {
        const std::size_t at = 3 * static_cast<std::size_t>(i);
        // An entry past the end of baseline counts as edited, and testing that first keeps the
        // indexing inside baseline.
        const bool edited = baseline.size() < at + 3 || vga[at] != baseline[at] ||
                            vga[at + 1] != baseline[at + 1] || vga[at + 2] != baseline[at + 2];
        if (edited) {
            out.count = i + 1;
        }
    }
    for (int i = 0; i < out.count; ++i) {
        const std::size_t at = 3 * static_cast<std::size_t>(i);
        Rgb &c = out.colours[static_cast<std::size_t>(i)];
        const bool in_model = i < model.count;
        // Past the model's count there is no value from the file to keep, so the register is
        // widened directly.
        c.r = in_model ? kept_or_widened(c.r, vga[at]) : to_8bit(vga[at]);
        c.g = in_model ? kept_or_widened(c.g, vga[at + 1]) : to_8bit(vga[at + 1]);
        c.b = in_model ? kept_or_widened(c.b, vga[at + 2]) : to_8bit(vga[at + 2]);
    }
    return out;
}

} // namespace

std::vector<uint8_t> encode_vga_colours(std::span<const uint8_t> vga, const Format &format,
                                        const std::string &name, const SaveModel &kept) {
    // A raw file of palettes keeps every byte but the bank's.
    if (format.banks && (kept.bank > 0 || bank_count(kept.replaced.size()) > 1)) {
        if (!missing_bank(name, kept.replaced.size(), kept.bank).empty()) {
            return {};
        }
        return replace_bank(kept.replaced, kept.bank, vga);
    }
    if (format.keep_over != nullptr && !kept.replaced.empty()) {
        // What the file replaced holds beside its colours stays (a PNG's picture), and its own
        // 8-bit values where the registers still hold them.
        Palette replaced;
        if (format.decode(kept.replaced, name, replaced)) {
            const Palette written = kept_colours(vga, replaced, kept.baseline);
            if (std::vector<uint8_t> over = format.keep_over(written, kept.replaced);
                !over.empty()) {
                return over;
            }
        }
    }
    Palette model;
    std::span<const uint8_t> model_bytes;
    const Format *model_format = nullptr;
    if (format.keeps_values) {
        if (!kept.replaced.empty() && format.decode(kept.replaced, name, model)) {
            model_bytes = kept.replaced;
            model_format = &format;
        } else if (kept.source_format != nullptr && kept.source_format->keeps_values &&
                   kept.source_format->decode(kept.source, name, model)) {
            model_bytes = kept.source;
            model_format = kept.source_format;
        }
    }
    if (model_format != nullptr) {
        const Palette written = kept_colours(vga, model, kept.baseline);
        if (model_format == &format) {
            if (std::vector<uint8_t> over = encode_over(format, written, model_bytes);
                !over.empty()) {
                return over;
            }
        }
        Palette plain = written;
        plain.name = model.name.empty() ? std::filesystem::path(name).stem().string() : model.name;
        return format.encode(plain);
    }
    Palette palette;
    const std::size_t entries = std::min<std::size_t>(vga.size() / 3, kMaxColours);
    for (std::size_t i = 0; i < entries; ++i) {
        palette.colours[i] = {to_8bit(vga[3 * i]), to_8bit(vga[3 * i + 1]),
                              to_8bit(vga[3 * i + 2])};
    }
    palette.name = std::filesystem::path(name).stem().string();
    return format.encode(palette);
}

files::Outcome encode_vga_picture(std::span<const uint8_t> vga, const Format &format,
                                  const std::string &name, const SaveModel &kept,
                                  std::vector<uint8_t> &out) {
    if (kept.picture == nullptr || format.keep_picture == nullptr) {
        return name + ": holds no picture to keep";
    }
    Palette replaced;
    if (files::Outcome read = format.decode(kept.replaced, name, replaced); !read) {
        return read;
    }
    Palette written = kept_colours(vga, replaced, kept.baseline);
    // A pixel moved past the colours written shows the register's colour there.
    const int entries = static_cast<int>(std::min<std::size_t>(vga.size() / 3, kMaxColours));
    for (int i = written.count; i < entries; ++i) {
        const std::size_t at = 3 * static_cast<std::size_t>(i);
        written.colours[static_cast<std::size_t>(i)] = {to_8bit(vga[at]), to_8bit(vga[at + 1]),
                                                        to_8bit(vga[at + 2])};
    }
    return format.keep_picture(written, kept.picture_file, *kept.picture, out);
}

bool translated_name(const std::string &name) {
    // The editor's own raw files (.vga) and names no format claims are raw bytes; a .pal is
    // looked at, for what it replaces may be JASC-PAL, 8-bit or banks.
    const Format *format = format_for_writing(name, {});
    return told_by_content(name) || (format != nullptr && !format->register_bytes);
}

namespace {

// Whether the disk hands the registers' own bytes through as they are: a 6-bit raw file, whose
// bank 0 is the program's first 768 bytes.
bool passed_as_is(const Format *format) {
    return format == nullptr || format->register_bytes;
}

} // namespace

const Format *translated_on_reading(const std::string &name, std::span<const uint8_t> bytes) {
    if (!translated_name(name)) {
        return nullptr;
    }
    const Format *format = format_for_writing(name, bytes);
    return passed_as_is(format) ? nullptr : format;
}

const Format *translated_on_writing(const std::string &name, std::span<const uint8_t> replaced) {
    if (!translated_name(name)) {
        return nullptr;
    }
    const Format *format = format_for_writing(name, replaced);
    // A raw file of banks is written in place; any other 6-bit raw file is the program's bytes.
    if (passed_as_is(format) && (format == nullptr || bank_count(replaced.size()) < 2)) {
        return nullptr;
    }
    return format;
}

} // namespace palconv
