// pc/resident_palette.h — colours put into the registers at each switch to mode 13h.
//
// `hue13 PALETTE` starts the editor in a file's colours without changing the program. As a
// memory-resident utility hooked into the video BIOS would, the PC loads these colours into
// registers 0..N−1 right after the BIOS has loaded mode 13h's standard set, so the program finds
// them when it copies the registers into its working palette. The other registers keep the
// standard set. Empty (the default): nothing is loaded. The host sets it before the program runs.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pc {

class Dac;

class ResidentPalette {
  public:
    // 3 × N bytes for registers 0..N−1, red, green, blue each (at most 256 entries are kept,
    // and a last incomplete entry is dropped).
    void set(std::span<const uint8_t> colours);
    void clear() { colours_.clear(); }
    bool empty() const { return colours_.empty(); }
    std::span<const uint8_t> colours() const { return colours_; }

    // Loads the colours into `dac`, each component masked to 6 bits as the DAC keeps it.
    void load_into(Dac &dac) const;

  private:
    std::vector<uint8_t> colours_;
};

} // namespace pc
