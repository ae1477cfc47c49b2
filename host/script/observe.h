// host/script/observe.h — what a script can observe of the machine: dumps, shots and state.
//
// A dump is display memory (64,000 bytes) followed by the 256 colour registers (768 six-bit
// values). A shot is what the person would see, without the mouse cursor (which is never in
// display memory): a 320x200 indexed PNG whose palette is the DAC scaled to 8 bits. The state is
// one JSON line with the mode, the cursor's visibility counter, the pointer in screen pixels, the
// button bits and whether the program still runs.
#pragma once

#include "files/outcome.h"
#include "pc/machine.h"
#include "png/png_file.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace script {

inline constexpr std::size_t kDumpBytes = pc::kDisplayBytes + pc::kDacBytes;

std::vector<uint8_t> dump_bytes(const pc::Machine &machine);
// Empty on success, else a message naming the file.
files::Outcome write_dump(const std::filesystem::path &file, const pc::Machine &machine);

png::IndexedImage screen_image(const pc::Machine &machine);
files::Outcome write_shot(const std::filesystem::path &file, const pc::Machine &machine);

// {"mode":M,"cursor":C,"x":X,"y":Y,"buttons":B,"running":true|false}, without a line end.
std::string state_json(const pc::Machine &machine, bool running);

} // namespace script
