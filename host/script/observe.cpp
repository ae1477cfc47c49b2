// host/script/observe.cpp — dumps, shots and the state line.
#include "host/script/observe.h"

#include "files/careful_file.h"

namespace script {

// Reads the emulated machine and changes nothing in it. A dump is the pixels followed by the
// colour registers, in that order, written out raw; a shot passes the same two through the PNG
// code; the state line is put together as text. The writers hand back the outcome of the file code
// as it is, for the caller to report.
std::vector<uint8_t> dump_bytes(const pc::Machine &machine) {
    std::vector<uint8_t> bytes;
    bytes.reserve(kDumpBytes);
    const auto pixels = machine.video().pixels();
    const auto registers = machine.dac().registers();
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    bytes.insert(bytes.end(), registers.begin(), registers.end());
    return bytes;
}

files::Outcome write_dump(const std::filesystem::path &file, const pc::Machine &machine) {
    return files::write_file(file, dump_bytes(machine));
}

png::IndexedImage screen_image(const pc::Machine &machine) {
    return png::screen_image(machine.video().pixels(), machine.dac().registers());
}

files::Outcome write_shot(const std::filesystem::path &file, const pc::Machine &machine) {
    return png::write_indexed(file, screen_image(machine));
}

std::string state_json(const pc::Machine &machine, bool running) {
    const pc::MouseDriver &mouse = machine.mouse();
    // The driver's x runs at twice the screen's, so it is halved: 320 is printed as 160. The y
    // needs no such change.
    return "{\"mode\":" + std::to_string(machine.video().mode()) +
           ",\"cursor\":" + std::to_string(mouse.visibility()) +
           ",\"x\":" + std::to_string(mouse.x() >> 1) + ",\"y\":" + std::to_string(mouse.y()) +
           ",\"buttons\":" + std::to_string(mouse.buttons()) +
           ",\"running\":" + (running ? "true" : "false") + "}";
}

} // namespace script
