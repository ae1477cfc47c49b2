// host/frame/screenshot.h — what the person sees, saved as a numbered PNG (the window's Ctrl+F5).
//
// The picture is display memory through the DAC, without the mouse cursor (which is never in
// display memory), as a 320x200 indexed PNG whose palette is the DAC scaled to 8 bits, the same
// picture a script's `shot` writes. Files are named hue13-0001.png, hue13-0002.png, ...: each new
// one takes the number after the highest already in the folder, so none is ever overwritten and
// the names keep the order they were taken in.
#pragma once

#include "files/outcome.h"

#include <filesystem>
#include <string>

namespace pc {
class Machine;
}

namespace frame {

// The name the next screenshot in `folder` gets; empty when hue13-9999.png exists already.
std::filesystem::path next_screenshot_name(const std::filesystem::path &folder);

// Saves the screen into `folder`. Empty on success with `saved` set, else the reason.
files::Outcome save_screenshot(const std::filesystem::path &folder, const pc::Machine &machine,
                               std::filesystem::path &saved);

} // namespace frame
