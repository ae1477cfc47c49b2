// host/input/band.h — the band under the picture: the tool strip and the status line, and what
// lies under a point of it.
//
// A host with a band of its own (the window) keeps it under the picture, the whole width of its
// drawable area: two rows, each kBandRowHeight pixels times the band's scale, the tool strip
// (host/session/tool_strip.h) above the status line. The band's scale is the picture's: the
// largest whole scale at which the picture and the band both fit the drawable area, at least 1,
// so the band's text grows and shrinks with the picture. Its text is the project's 6x6 font,
// kBandMarginX pixels (times the scale) in from the row's left edge and kBandMarginY down from
// its top; it is drawn by host/frame/band.h.
#pragma once

#include "host/input/layout.h"

namespace host_input {

inline constexpr int kBandRows = 2;
inline constexpr int kBandRowHeight = 8;
inline constexpr int kBandMarginX = 2;
inline constexpr int kBandMarginY = 1;
inline constexpr int kGlyphSize = 6;

// The band's height in pixels at `scale`, 0 when it is not `shown`.
int band_height(int scale, bool shown);
// The band's scale in a drawable area that large: the picture's, at least 1.
int band_scale(int drawable_w, int drawable_h, bool aspect);
// Where the picture and the band (when `shown`) are in a drawable area of `drawable_*` pixels in
// a window `window_*` large in its own coordinates (layout.h).
Layout band_layout(int drawable_w, int drawable_h, int window_w, int window_h, bool aspect,
                   bool shown);
// A window's size at `scale`: the picture and the band under it when `shown`.
Rect window_at(int scale, bool aspect, bool shown);
// How high the band is, in window units, at the picture's scale in `layout` (at least 1): what
// the window grows or shrinks by when the band is shown or hidden.
int band_in_window(const Layout &layout);
// The least window, in pixels, that holds the picture at scale 1 and the band when `shown`.
Rect least_window(bool aspect, bool shown);

// The band's two rows in a layout (empty without a band), and the scale its text is drawn at.
struct BandRows {
    Rect strip, status;
    int scale = 1;
};
BandRows band_rows(const Layout &layout);
// How many characters fit across a row `width` pixels wide at `scale`.
int band_columns(int width, int scale);

// What lies under a window position: nothing of the band, a point of the tool strip (its
// pixels from the row's left edge, for tool_strip.h) or a column of the status line.
struct BandPoint {
    enum class Row { none, strip, status };
    Row row = Row::none;
    int x = 0;       // the strip: drawable pixels from the row's left edge
    int column = -1; // the status line: the character under it (from 0; -1 left of the text)
    int scale = 1;   // the band's
    bool in_band() const { return row != Row::none; }
};
BandPoint band_at(const Layout &layout, int window_x, int window_y);

} // namespace host_input
