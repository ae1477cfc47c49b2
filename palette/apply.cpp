// palette/apply.cpp — replacing the palette of an indexed PNG.
#include "palette/apply.h"

#include "files/careful_file.h"
#include "files/read_file.h"
#include "palette/registry.h"
#include "png/png_chunks.h"

namespace palconv {

// Reads an indexed PNG, overwrites its palette entries by index and writes the result to another
// path, passing any failure back at once. The image decides how many entries are replaced: one
// with 16 takes the first 16 of a 256-colour palette. The decoded image supplies only the
// palette's size and storage, while the new file is built from the bytes as read.
files::Outcome apply_palette(const Palette &palette, const std::string &palette_name,
                             const std::filesystem::path &image_file,
                             const std::filesystem::path &out, std::vector<std::string> &notes) {
    const files::FileRead read =
        files::read_file(image_file, pc::kMaxFileBytes, files::Limit::refuse);
    if (!read.error.empty()) {
        return image_file.string() + ": " + read.error;
    }
    png::IndexedImage image;
    // An Outcome is true on success, so `!failed` is the branch that has a reason to report.
    if (files::Outcome failed = png::decode_indexed(read.bytes, image_file.string(), image);
        !failed) {
        return failed.why;
    }
    const int entries = static_cast<int>(image.palette.size());
    for (int i = 0; i < entries; ++i) {
        image.palette[static_cast<std::size_t>(i)] = palette.colours[static_cast<std::size_t>(i)];
    }
    // The note is added before the new file is built and written, so the caller can hold it even
    // when one of those steps then fails.
    if (palette.count < entries) {
        notes.push_back(palette_name + " holds " + std::to_string(palette.count) +
                        (palette.count == 1 ? " colour; " : " colours; ") +
                        black_entries(palette.count, entries) + " in " + out.string());
    }
    // Only the palette chunk changes: the pixels as they were stored, and every other chunk.
    std::vector<uint8_t> bytes;
    if (files::Outcome failed = png::replace_palette(read.bytes, image.palette, bytes); !failed) {
        return image_file.string() + ": " + failed.why;
    }
    return files::write_file(out, bytes);
}

} // namespace palconv
