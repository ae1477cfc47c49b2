// host/preview/quantising.h — a truecolour preview being quantised while the editor runs.
//
// Quantising a large picture takes seconds; a window host does not wait for it before it opens.
// The executable starts the work on a thread of its own (host/preview_start.h) and hands the host
// this view of it: how far it is, and once it is finished the picture in its entries and the
// colours it starts in, or why there are none. The host shows the progress (the status line, the
// preview's title) and takes the colours when they are there. Every member may be called from
// the host's thread at any time; only set_wake's function runs on the quantising thread.
#pragma once

#include "host/preview/picture.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace preview {

class Quantising {
  public:
    virtual ~Quantising() = default;

    // The file's name as the titles show it.
    virtual const std::string &name() const = 0;
    // The picture's size, known before its colours are.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // How far the work is, 0 to 100.
    virtual int percent() const = 0;
    virtual bool finished() const = 0;
    // Once finished: why it failed (naming the file), empty when it did not.
    virtual const std::string &failure() const = 0;
    // Once finished without failing: the picture in its entries, the registers it is shown in,
    // and what standard error is told about it.
    virtual const Picture &picture() const = 0;
    virtual std::span<const uint8_t, 768> registers() const = 0;
    virtual const std::vector<std::string> &notes() const = 0;
    // `wake` is called, on the quantising thread, whenever the percentage moves and when the work
    // is finished (an empty function stops the calls).
    virtual void set_wake(std::function<void()> wake) = 0;
};

} // namespace preview
