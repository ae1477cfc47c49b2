// palette/disk_translator.cpp — the palette formats the PC's disk translates by name.
#include "palette/disk_translator.h"

#include "palette/vga_colours.h"

namespace palconv {

bool DiskTranslator::decode(const std::string &name, std::vector<uint8_t> &bytes) {
    const Format *format = translated_on_reading(name, bytes);
    if (format == nullptr) {
        return true;
    }
    std::vector<uint8_t> vga;
    if (std::string failed = decode_vga_colours(bytes, name, vga, nullptr, format);
        !failed.empty()) {
        if (written_only(*format) && tell_) {
            tell_(failed);
        }
        return false;
    }
    bytes = std::move(vga);
    return true;
}

bool DiskTranslator::encode(const std::string &name, std::vector<uint8_t> &bytes,
                            const ReplacedContent &replaced) {
    // Only the names translated read the old file: a raw save never looks at what it replaces.
    if (!translated_name(name)) {
        return true;
    }
    const std::vector<uint8_t> old = replaced();
    const Format *format = translated_on_writing(name, old);
    if (format == nullptr) {
        return true;
    }
    std::vector<uint8_t> encoded = encode_vga_colours(bytes, *format, name, old);
    if (encoded.empty()) {
        return false;
    }
    bytes = std::move(encoded);
    return true;
}

} // namespace palconv
