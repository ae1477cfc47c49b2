// host/preview/shown_picture.h — the preview's picture as a host shows it, kept from one look to
// the next.
//
// A host looks at the preview whenever it may show something, with the colours it shows (the
// registers, or the desk's view of them: cycling, the picture's entries alone). The picture's
// 32-bit pixels are made again only when those colours, the picture's pixels (a palette tool
// moved them: following.h) or its size changed since they were made; only then does the host
// draw them. The window and the page keep one each; they differ only in a pixel's byte order
// (the window's 0xAARRGGBB, the canvas's red, green, blue, alpha in memory).
#pragma once

#include "host/preview/picture.h"
#include "pc/dac.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace preview {

class ShownPicture {
  public:
    enum class Order { argb, canvas };
    explicit ShownPicture(Order order = Order::argb) : order_(order) {}

    // Makes the pixels of `picture` in `colours` when they, the picture's `changes` (a count that
    // moves whenever its pixels do) or its size differ from what was made last; true when
    // pixels() are new.
    bool update(const Picture &picture, uint64_t changes,
                std::span<const uint8_t, pc::kDacBytes> colours);
    const std::vector<uint32_t> &pixels() const { return pixels_; }
    // The pixels are made anew at the next update.
    void forget() { made_.reset(); }

  private:
    struct Made {
        int width = 0, height = 0;
        uint64_t changes = 0;
        pc::Registers colours{};
        bool operator==(const Made &) const = default;
    };
    Order order_;
    std::optional<Made> made_;
    std::vector<uint32_t> pixels_;
};

} // namespace preview
