// palette/vga_colours.cpp — palette files to and from 6-bit bytes, and the names translated.
#include "palette/vga_colours.h"

#include "palette/file_bytes.h"
#include "palette/jasc.h"

#include <algorithm>

namespace palconv {

std::string decode_vga_colours(std::span<const uint8_t> bytes, const std::string &name,
                               std::vector<uint8_t> &vga, const Format **used, const Format *from) {
    Palette palette;
    if (std::string failed = decode_palette(bytes, name, from, palette, used); !failed.empty()) {
        return failed;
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

std::string read_vga_colours(const std::filesystem::path &file, std::vector<uint8_t> &vga,
                             const Format *from) {
    std::vector<uint8_t> bytes;
    if (std::string failed = read_file_bytes(file, bytes); !failed.empty()) {
        return failed;
    }
    return decode_vga_colours(bytes, file.string(), vga, nullptr, from);
}

std::vector<uint8_t> encode_vga_colours(std::span<const uint8_t> vga, const Format &format,
                                        const std::string &name,
                                        std::span<const uint8_t> replaced) {
    Palette palette;
    const std::size_t entries = std::min<std::size_t>(vga.size() / 3, kMaxColours);
    for (std::size_t i = 0; i < entries; ++i) {
        palette.colours[i] = {to_8bit(vga[3 * i]), to_8bit(vga[3 * i + 1]),
                              to_8bit(vga[3 * i + 2])};
    }
    Palette before;
    if (format.name == "gpl" && !replaced.empty() &&
        format.decode(replaced, name, before).empty() && !before.name.empty()) {
        palette.name = before.name;
    } else {
        palette.name = std::filesystem::path(name).stem().string();
    }
    return format.encode(palette);
}

bool translated_name(const std::string &name) {
    const Format *format = format_for_writing(name);
    // The editor's own raw files (.vga) and names no format claims are raw bytes.
    return format != nullptr && format->name != "vga";
}

const Format *translated_on_reading(const std::string &name, std::span<const uint8_t> bytes) {
    if (!translated_name(name)) {
        return nullptr;
    }
    const Format *format = format_for_writing(name);
    if (format->name == "jasc" && !looks_like_jasc(bytes)) {
        return nullptr; // a raw .pal
    }
    return format;
}

const Format *translated_on_writing(const std::string &name, std::span<const uint8_t> replaced) {
    return translated_on_reading(name, replaced);
}

} // namespace palconv
