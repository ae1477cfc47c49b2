// host/input/band.cpp — the band under the picture, and what lies under a point of it.
#include "host/input/band.h"

#include <algorithm>

namespace host_input {

int band_height(int scale, bool shown) {
    return shown ? kBandRows * kBandRowHeight * scale : 0;
}

// One step of scale takes 320 pixels of width and, with the band's 16 rows, 256 of height in 4:3
// or 216 with square pixels. So 1280x800 in 4:3 gives min(4, 3) = 3, and an area too small for one
// step still gives 1.
int band_scale(int drawable_w, int drawable_h, bool aspect) {
    const int height = picture_height(aspect) + band_height(1, true);
    return std::max(1, std::min(drawable_w / kPictureWidth, drawable_h / height));
}

Layout band_layout(int drawable_w, int drawable_h, int window_w, int window_h, bool aspect,
                   bool shown) {
    // The band's scale has to be settled first, because Layout takes the band's height off the
    // area before it fits the picture.
    return Layout(drawable_w, drawable_h, window_w, window_h, aspect,
                  band_height(band_scale(drawable_w, drawable_h, aspect), shown));
}

Rect window_at(int scale, bool aspect, bool shown) {
    return {0, 0, scale * kPictureWidth,
            scale * picture_height(aspect) + band_height(scale, shown)};
}

// The height is asked for as if shown, so the answer also holds while the band is hidden. A shrunk
// picture has scale 0, which would make the band 0 high without the max.
int band_in_window(const Layout &layout) {
    return layout.window_units(band_height(std::max(1, layout.scale()), true));
}

Rect least_window(bool aspect, bool shown) {
    return window_at(1, aspect, shown);
}

BandRows band_rows(const Layout &layout) {
    BandRows rows;
    const Rect band = layout.status();
    // The scale is read back from the band's own height: 48 pixels / 16 = 3. Without a band the
    // height is 0, and both rows come out empty at scale 1.
    rows.scale = std::max(1, band.h / band_height(1, true));
    rows.strip = band;
    rows.strip.h = band.h / kBandRows;
    rows.status = band;
    rows.status.y += rows.strip.h;
    rows.status.h -= rows.strip.h;
    return rows;
}

int band_columns(int width, int scale) {
    const int s = std::max(1, scale);
    return std::max(0, (width - 2 * kBandMarginX * s) / (kGlyphSize * s));
}

BandPoint band_at(const Layout &layout, int window_x, int window_y) {
    BandPoint point;
    const BandRows rows = band_rows(layout);
    point.scale = rows.scale;
    const DrawablePoint at = layout.drawable_at(window_x, window_y);
    auto inside = [at](const Rect &r) {
        return r.h > 0 && at.x >= r.x && at.x < r.x + r.w && at.y >= r.y && at.y < r.y + r.h;
    };
    if (inside(rows.strip)) {
        point.row = BandPoint::Row::strip;
        point.x = at.x - rows.strip.x;
    } else if (inside(rows.status)) {
        point.row = BandPoint::Row::status;
        // Left of the text's first character is no column of it.
        const int into = at.x - rows.status.x - kBandMarginX * rows.scale;
        // Division rounds toward zero, so a point just left of the text would land in column 0
        // without the test. At scale 2, x = 3 gives -1 and x = 16 gives 12 / 12 = 1. Nothing
        // bounds the column on the right, so it can pass band_columns.
        point.column = into < 0 ? -1 : into / (kGlyphSize * rows.scale);
    }
    return point;
}

} // namespace host_input
