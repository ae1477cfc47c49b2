// host/frame/shown.h — the picture a host shows, kept from one look to the next.
//
// A host looks at the machine when it may show something: display memory with the driver's arrow
// over it while the cursor is shown, through the registers or the session desk's view of them, in
// steady screen colours or not (steady.h). Only what changed since the last look is converted to
// 32-bit pixels and scaled to the host's size (scale.h); the areas written are what the host sends
// on. The window and the page keep one each, so a frame is made the same way for both; they differ
// only in the byte order of a pixel (the window's 0xAARRGGBB, the canvas's red, green, blue,
// alpha in memory).
#pragma once

#include "host/frame/frame.h"
#include "host/frame/scale.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace pc {
class Machine;
}

namespace frame {

enum class Order { argb, canvas };

class Shown {
  public:
    explicit Shown(Order order = Order::argb);

    // Takes the machine's picture as it is now, through `colours`.
    void take(const pc::Machine &machine, std::span<const uint8_t, pc::kDacBytes> colours);
    // Whether what was taken differs from what was converted last.
    bool differs() const { return taken_ != shown_ || taken_palette_ != shown_palette_; }

    // Converts what was taken, only what changed unless `whole`, and scales it to `width` x
    // `height` in scaled(); the areas written (all of it at a new size). With `steady`, the
    // editor's screens in the VGA's defaults and the grid and the swatch live, `active` being
    // the swatch's colour.
    std::vector<Area> convert(int width, int height, bool whole, bool steady, uint8_t active);
    const std::vector<uint32_t> &scaled() const { return scaled_; }
    int width() const { return map_.width; }

  private:
    using Screen = std::array<uint8_t, pc::kDisplayBytes>;

    Palette32 in_order(std::span<const uint8_t, pc::kDacBytes> colours) const;

    Order order_;
    Screen taken_{}, shown_{};
    Palette32 taken_palette_{}, shown_palette_{};
    Palette32 steady_{}; // the VGA's defaults in this host's byte order
    std::vector<uint32_t> argb_ = std::vector<uint32_t>(pc::kDisplayBytes);
    ScaleMap map_;
    std::vector<uint32_t> scaled_;
};

} // namespace frame
