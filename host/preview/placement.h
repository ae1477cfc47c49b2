// host/preview/placement.h — how large a preview window opens, and where it goes beside the
// editor's window.
//
// A preview is scaled by a whole number like the editor's window: the scale asked for, or the
// largest whose window fits in nine tenths of the desktop; a mode-13h screen (320x200) is shown
// 4:3, as a CRT showed it, unless square pixels are asked for, and any other picture has square
// pixels. A picture larger than nine tenths of the desktop is shown smaller, in proportion: the
// one case without a whole scale.
//
// Placed beside the editor, the two windows go side by side, centred across the desktop with
// their tops level, or the preview under the editor, the pair centred down the desktop, whichever
// shows the picture larger; never one over the other. The preview keeps its scale where that
// fits there and else takes the largest whole one that does, and on a desktop too small for both
// at scale 1 it is shown smaller, in proportion. Only an editor larger than the desktop leaves it
// no room: it then goes to the desktop's right edge. The windows' frames (their outer boxes, as
// the desktop tells them) are counted in, and a gap of kPreviewGap pixels kept between them.
#pragma once

namespace preview {

inline constexpr int kPreviewGap = 16;

// A box on the desktop, in its pixels.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Box &) const = default;
};

// The picture as a preview shows it at scale 1: `width` x `height`, or 320x240 for a screen.
struct ShownSize {
    int w = 0, h = 0;
};
ShownSize shown_size(int width, int height, bool aspect);

// The window's inner size at opening, on a desktop `usable_w` x `usable_h`; `scale` 0: the
// largest whole scale that fits. `whole`: shown at a whole scale (false only when shrunk).
struct Opening {
    int w = 0, h = 0;
    bool whole = true;
};
Opening opening_size(ShownSize shown, int scale, int usable_w, int usable_h);

// Where the windows go: the editor's outer box's new top left, the preview's, and its new inner
// size; with no `room`, only the preview moves (to the desktop's right edge) and keeps its size.
struct Placement {
    bool room = true;
    int editor_x = 0, editor_y = 0;
    int x = 0, y = 0;
    int w = 0, h = 0;
    bool whole = true;
};
// `usable` the desktop's usable area, `editor` and `outer` the editor's and the preview's outer
// boxes now, `inner_w` x `inner_h` the preview's inner size now (its scale, at most, is kept).
Placement place_beside(const Box &usable, const Box &editor, const Box &outer, int inner_w,
                       int inner_h, ShownSize shown);

} // namespace preview
