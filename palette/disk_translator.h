// palette/disk_translator.h — the palette formats the PC's disk translates by name.
//
// Installed by a host into the disk (pc/disk.h), between the program and its files. The program
// reads and writes raw 6-bit bytes, as always; this turns them into the file's own format:
//
// - Opening for reading a .gpl, .hex, .act, .txt (Paint.NET) or .png (an indexed PNG's palette)
//   file, or a .pal whose content is JASC-PAL text, hands the program 3 × N bytes for its N
//   colours, rounded to 6 bits: a 16-colour file replaces entries 0..15 only. Such a file that
//   cannot be read as its format cannot be opened.
// - Closing a file written under such a name writes the program's 768 bytes in that format (a
//   GIMP palette keeps the Name of the file it replaces). A .pal stays raw bytes unless the file
//   it replaces is JASC-PAL text, which stays JASC-PAL.
// - A palette as source code (.h, .c, .inc, .asm, .bas) is written like the others and never
//   read: opening one for reading fails, and the host is told why (the program itself only says
//   it cannot open the file).
// - Every other name passes raw bytes both ways.
#pragma once

#include "pc/disk.h"

#include <functional>
#include <string>

namespace palconv {

class DiskTranslator : public pc::Translator {
  public:
    // `tell` hears why a file the program asked for could not be opened, when hue13 has more to
    // say than the program does (a palette written as code); none: nothing is said.
    explicit DiskTranslator(std::function<void(const std::string &)> tell = {})
        : tell_(std::move(tell)) {}
    bool decode(const std::string &name, std::vector<uint8_t> &bytes) override;
    bool encode(const std::string &name, std::vector<uint8_t> &bytes,
                const ReplacedContent &replaced) override;

  private:
    std::function<void(const std::string &)> tell_;
};

} // namespace palconv
