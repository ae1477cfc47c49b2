// palette/quantise/quantise_files.cpp — the picture and the base read, the result written out.
#include "palette/quantise/quantise_files.h"

#include "palette/file_bytes.h"
#include "palette/vga_colours.h"
#include "pc/dac.h"

#include <algorithm>

namespace palconv {

// Surrounds the quantiser with its input and output steps: picture and base registers are read in,
// and the finished result is turned into an indexed image and user notes. The readers fill a
// reference argument and report failure through an Outcome; the converters build new values and
// keep no state.
files::Outcome read_picture(const std::filesystem::path &file, png::RgbaImage &picture) {
    std::vector<uint8_t> bytes;
    const bool standard = file == "-";
    const std::string name = standard ? kStandardInput : file.string();
    // An Outcome tests true on success, so `!failed` is the failure branch despite the variable's
    // name.
    if (files::Outcome failed =
            standard ? read_standard_input(bytes) : read_file_bytes(file, bytes);
        !failed) {
        return failed;
    }
    return png::decode_rgba(bytes, name, picture);
}

pc::Registers vga_default_registers() {
    pc::Registers registers{};
    std::copy(pc::kVgaDefaultPalette.begin(), pc::kVgaDefaultPalette.end(), registers.begin());
    return registers;
}

files::Outcome read_base(const std::filesystem::path &file, pc::Registers &registers) {
    std::vector<uint8_t> colours;
    if (files::Outcome failed = read_vga_colours(file, colours); !failed) {
        return failed.why;
    }
    pc::Registers base = vga_default_registers();
    // Counts bytes, three per entry: 16 colours overwrite the first 48 and leave the defaults
    // after them, and anything beyond the registers' size is dropped.
    std::copy_n(colours.begin(), std::min(colours.size(), base.size()), base.begin());
    // Assigned only once reading has succeeded, so a failure leaves the caller's registers
    // untouched.
    registers = base;
    return {};
}

Palette palette_of(std::span<const uint8_t, pc::kDacBytes> registers) {
    Palette palette;
    for (std::size_t i = 0; i < kMaxColours; ++i) {
        // Entry i starts at byte 3 * i, so entry 5 is bytes 15 to 17.
        palette.colours[i] = {to_8bit(registers[3 * i]), to_8bit(registers[3 * i + 1]),
                              to_8bit(registers[3 * i + 2])};
    }
    return palette;
}

std::vector<std::string> quantise_notes(const std::string &picture, const Quantised &quantised) {
    std::vector<std::string> notes;
    // Entry 0 is a valid transparent entry; only -1 means none.
    if (quantised.transparent >= 0) {
        notes.push_back(picture + ": its transparent pixels take entry " +
                        std::to_string(quantised.transparent) + " (black)");
    }
    return notes;
}

png::IndexedImage indexed_image(const Quantised &quantised) {
    png::IndexedImage image;
    image.width = quantised.width;
    image.height = quantised.height;
    image.pixels = quantised.pixels;
    image.palette = png::from_vga_palette(quantised.registers);
    return image;
}

} // namespace palconv
