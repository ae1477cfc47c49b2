// tests/fuzz/formats_fuzz.cpp — a palette file of any format from anywhere, through the disk's
// translation.
//
// The input's first byte picks the file's name (.gpl, .pal, .hex, .act, .txt, .png or a raw
// name), the rest is its content. A file the disk opens hands the program at most 256 colours of
// 6-bit bytes (raw names: the bytes as they are). Saved back under the same name, over the same
// file, and opened again, it gives the program the same colours, followed by the rest of the
// 768 bytes saved.
#include "fuzz_support.h"

#include "palette/disk_translator.h"

#include <array>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < 1) {
        return -1;
    }
    static const std::array<const char *, 7> kNames = {"p.gpl", "p.pal", "p.hex", "p.act",
                                                       "p.txt", "p.png", "p.vga"};
    const std::string name = kNames[data[0] % kNames.size()];
    const std::vector<uint8_t> file(data + 1, data + size);
    palconv::DiskTranslator translator;

    std::vector<uint8_t> program = file;
    if (!translator.decode(name, program)) {
        return 0;
    }
    if (name == "p.vga") {
        fuzz::require(program == file, "a raw name passes its bytes through");
        return 0;
    }
    const bool raw_pal = name == "p.pal" && program == file;
    if (!raw_pal) {
        fuzz::require(program.size() % 3 == 0 && !program.empty() && program.size() <= 768,
                      "1 to 256 colours of three bytes");
        for (uint8_t b : program) {
            fuzz::require(b <= 63, "6-bit components");
        }
    }

    // What the program saves: its 768-byte palette with these colours first.
    std::vector<uint8_t> saved(768, 0);
    for (std::size_t i = 0; i < program.size() && i < saved.size(); ++i) {
        saved[i] = static_cast<uint8_t>(program[i] & 63);
    }
    std::vector<uint8_t> written = saved;
    fuzz::require(static_cast<bool>(translator.encode(name, written, [&file] { return file; })),
                  "the save encodes");
    std::vector<uint8_t> again = written;
    fuzz::require(static_cast<bool>(translator.decode(name, again)), "what was saved opens");
    fuzz::require(again == saved, "the saved colours come back exactly");
    return 0;
}
