// palette/apply.cpp — replacing the palette of an indexed PNG.
#include "palette/apply.h"

#include "palette/registry.h"

namespace palconv {

files::Outcome apply_palette(const Palette &palette, const std::string &palette_name,
                             const std::filesystem::path &image_file,
                             const std::filesystem::path &out, std::vector<std::string> &notes) {
    png::IndexedImage image;
    if (files::Outcome failed = png::read_indexed(image_file, image); !failed) {
        return failed.why;
    }
    const int entries = static_cast<int>(image.palette.size());
    for (int i = 0; i < entries; ++i) {
        image.palette[static_cast<std::size_t>(i)] = palette.colours[static_cast<std::size_t>(i)];
    }
    if (palette.count < entries) {
        notes.push_back(palette_name + " holds " + std::to_string(palette.count) +
                        (palette.count == 1 ? " colour; " : " colours; ") +
                        black_entries(palette.count, entries) + " in " + out.string());
    }
    return png::write_indexed(out, image);
}

} // namespace palconv
