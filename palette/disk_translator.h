// palette/disk_translator.h — the palette formats the PC's disk translates by name.
//
// Installed by a host into the disk (pc/disk.h), between the program and its files. The program
// reads and writes raw 6-bit bytes, as always; this turns them into the file's own format:
//
// - Opening for reading a .gpl, .hex, .act, .txt (Paint.NET) or .png (an indexed PNG's palette)
//   file, or a .pal whose content is JASC-PAL text, hands the program 3 × N bytes for its N
//   colours, rounded to 6 bits: a 16-colour file replaces entries 0..15 only. Such a file that
//   cannot be read as its format cannot be opened.
// - Closing a file written under such a name writes the program's 768 bytes in that format. A
//   list format keeps what the editor did not change (palette/vga_colours.h): saved over a file of
//   its format, that file's count, names, header lines and 8-bit values; saved as a new file, the
//   count and values of the palette file read or written last (its lines too, in its own format).
//   Entries past the kept count are written when they were edited since that file was read or
//   written, which is why the translator watches the registers. A .pal stays raw bytes (768)
//   unless the file it replaces is JASC-PAL text, which stays JASC-PAL.
// - Closing a file written over the file of the picture shown beside the editor (show_picture: a
//   file that holds its pixels as read, or what a save over it wrote last) writes the palette and
//   the picture's pixels where they now are in that one write (palette/png_picture.h), whatever
//   name the file is reached by. A save over a PNG of a truecolour or grey picture is refused,
//   the picture kept: a palette has no place in it.
// - A palette as source code (.h, .c, .inc, .asm, .bas) is written like the others and never
//   read: opening one for reading fails, and the host is told why (the program itself only says
//   it cannot open the file).
// - Every other name passes raw bytes both ways.
#pragma once

#include "palette/registry.h"
#include "pc/dac.h"
#include "pc/disk.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace palconv {

class DiskTranslator : public pc::Translator {
  public:
    // Without registers, what a save keeps cannot tell edited entries past a file's end: it
    // writes them all.
    explicit DiskTranslator(const pc::Dac *registers = nullptr) : registers_(registers) {}

    // The editor starts in the colours of `name`, whose content is `file` (`hue13 PALETTE`):
    // saves keep it as a file read, over the VGA's default registers. Of a raw file of several
    // palettes it starts on bank `bank` (`hue13 --bank K PALETTE`), which a Load of that name
    // reads and a save over it replaces alone, whatever the file is called.
    void start_from(const std::string &name, std::vector<uint8_t> file, int bank = 0);

    files::Outcome decode(const std::string &name, std::vector<uint8_t> &bytes) override;
    files::Outcome encode(const std::string &name, std::vector<uint8_t> &bytes,
                          const ReplacedContent &replaced) override;
    void committed(const std::string &name, std::span<const uint8_t> file,
                   std::span<const uint8_t> program) override;
    // "bank 3 of 14" for a raw file of several palettes the program has one bank of.
    std::string part_of(const std::string &name) const override;
    void show_picture(std::weak_ptr<pc::ShownPicture> picture) override;

  private:
    // The palette file read or written last: what a new file keeps.
    struct Source {
        const Format *format = nullptr; // nullptr: raw bytes
        std::vector<uint8_t> file;
    };

    // The registers with `program` (what the program reads) over their first entries.
    std::vector<uint8_t> registers_after(std::span<const uint8_t> program) const;
    // What the registers held when `name` was last read or written; for a new file
    // (`replaces_a_file` false), after the source; else the VGA's defaults.
    std::span<const uint8_t> baseline_for(const std::string &name, bool replaces_a_file) const;

    const pc::Dac *registers_ = nullptr;
    std::optional<Source> source_;
    std::string source_name_;
    std::map<std::string, std::vector<uint8_t>> baselines_;
    // The bank the program has of each raw file of several palettes read or written, and how
    // many the file holds.
    struct Banked {
        int bank = 0;
        int banks = 0;
    };
    std::map<std::string, Banked> banked_;
    // The bank of the file started on (--bank): a Load of it reads that bank, a save writes it.
    std::string chosen_file_;
    int chosen_bank_ = 0;
    // Which bank of `name` the program has, and whether `name` is a file of banks it keeps: the
    // file started on, or a .pal.
    int bank_for(const std::string &name) const;
    bool keeps_banks(const std::string &name) const;

    // The picture shown beside the editor, and what saves over files holding it wrote: for each
    // file's name, the file as it held the picture read, and what the last save over it wrote.
    struct PictureFile {
        std::vector<uint8_t> as_read;
        std::vector<uint8_t> written;
    };
    // The file holding the picture as read that a save over `replaced` (the file `name`, of
    // `format`) writes the picture into; empty when `replaced` holds no such picture.
    std::span<const uint8_t> picture_file_for(const std::string &name, const Format &format,
                                              std::span<const uint8_t> replaced);
    std::weak_ptr<pc::ShownPicture> picture_;
    std::map<std::string, PictureFile> picture_files_;
    // The picture the last encode wrote, until its file is committed.
    std::shared_ptr<pc::ShownPicture> writing_picture_;
};

} // namespace palconv
