// palette/vga_colours.h — palette files as the colour registers hold them: 6-bit bytes.
//
// The editor and the VGA's registers keep each component in 6 bits (0..63), three bytes an
// entry. A palette file of any readable format decodes to 3 × N such bytes for its N colours
// (256 for a raw file), each 8-bit component rounded to the nearest 6-bit value as palconv
// converts; 256 colours of 6-bit bytes encode into any format, each component widened as the
// DAC drives it (v << 2 | v >> 4), or, for a list format written over a model, kept as the model
// had it wherever the 6-bit value still rounds to it (encode_vga_colours). This is the one path
// palconv, `hue13 PALETTE` and the PC's disk share.
//
// The disk translates by name: on reading, a .gpl, .hex, .act, .txt or .png file, and a .pal
// whose content is JASC-PAL text or an 8-bit raw palette (of its banks the first); on writing,
// the same names, where a .pal stays JASC-PAL when the file it replaces is JASC-PAL text, stays
// 8-bit when that file is 8-bit, keeps that file's other banks when it holds several, and is
// otherwise the program's 768 bytes. Every other file is raw bytes as it stands.
#pragma once

#include "files/outcome.h"
#include "palette/registry.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace palconv {

// Decodes `bytes`, the content of the file `name`, in the format palconv finds for it (or as
// `from`), into `vga` (3 × N bytes). An empty string on success, else a message naming the file
// (and the line).
// From a raw file of several palettes it decodes bank `bank` (palette/banks.h).
files::Outcome decode_vga_colours(std::span<const uint8_t> bytes, const std::string &name,
                                  std::vector<uint8_t> &vga, const Format **used = nullptr,
                                  const Format *from = nullptr, int bank = 0);
// The same for the file itself.
files::Outcome read_vga_colours(const std::filesystem::path &file, std::vector<uint8_t> &vga,
                                const Format *from = nullptr, int bank = 0);

// What a save keeps of the files before it.
struct SaveModel {
    std::span<const uint8_t> replaced; // the file the save replaces; empty when there is none
    // The palette file the colours came from (the file last read or written), when the save
    // replaces no file of its format: its count and 8-bit values are kept, and in the same
    // format its lines. nullptr for none, or for a raw file.
    const Format *source_format = nullptr;
    std::span<const uint8_t> source;
    // The 768 bytes the registers held right after that file was read or written: entries past
    // the model's end that differ from them were edited since. Empty: unknown (all 256 written).
    std::span<const uint8_t> baseline;
    // The bank of a raw file of palettes the save replaces (palette/banks.h): every other byte
    // of the file is kept. A bank past 0 that `replaced` does not hold fails the save.
    int bank = 0;
    // The picture shown beside the editor, when `replaced` is its file (encode_vga_picture).
    const pc::ShownPicture *picture = nullptr;
    // That file as it held the picture read: `replaced` itself, or, when `replaced` is what a
    // save over it wrote with the pixels moved, the file as it was before.
    std::span<const uint8_t> picture_file;
};

// The 256 colours of `vga` (768 bytes; shorter leaves the rest black) as a file of `format`
// named `name`. A list format (palette/keeping_writer.h) written over a model (the file replaced,
// else the source) keeps the model's number of colours (more when an entry past its end was
// edited since, up to the last such entry) and every 8-bit value whose 6-bit rounding `vga` still
// holds; only the colours changed are written anew. Without a model all 256 colours are written,
// each widened as the DAC drives it (a GIMP palette named after the file).
std::vector<uint8_t> encode_vga_colours(std::span<const uint8_t> vga, const Format &format,
                                        const std::string &name, const SaveModel &kept);
// The same over the file of the picture shown beside the editor (`kept.picture`, a format that
// keeps pictures): the colours as encode_vga_colours keeps them over `kept.replaced`, written into
// `kept.picture_file` with the picture's pixels where they now are. The reason when it cannot.
files::Outcome encode_vga_picture(std::span<const uint8_t> vga, const Format &format,
                                  const std::string &name, const SaveModel &kept,
                                  std::vector<uint8_t> &out);

// True when the disk may translate a file of this name (a .pal then by its content).
bool translated_name(const std::string &name);
// The format the disk reads the file `name` holding `bytes` in, or nullptr for raw bytes.
const Format *translated_on_reading(const std::string &name, std::span<const uint8_t> bytes);
// The format the disk writes the file `name` in, replacing a file that held `replaced` (empty
// when none), or nullptr for raw bytes.
const Format *translated_on_writing(const std::string &name, std::span<const uint8_t> replaced);

} // namespace palconv
