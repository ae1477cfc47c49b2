// palette/quantise/handoff.h — the library's palette handed from its own mapping to hue13's
// remapping, so that the two can run side by side (quantise.h).
//
// hue13 maps every picture twice: the library's mapping, which refines the palette over the
// picture, then dithers onto it; and the remapping of the picture onto that palette as the DAC
// shows it, which needs the refined palette and uses the map of where to dither that the first
// builds in the picture's liq_image. Both are final before the first starts to dither, and from
// then on libimagequant 2.17 (Debian 12's) tells its progress row by row, from kDitheringFrom
// percent of the mapping on, and only reads the picture's liq_image. So the first report from
// there hands the palette over, and the remapping dithers beside the first on the same liq_image.
// A whole quantise of 1920x1080 gradients on two threads takes 328 ms instead of 454 ms one
// after the other, on four 306 against 432 ms (photo-like: 835 against 1029, 705 against 894),
// the same pixels either way (tests/palconv/quantise_side_by_side_test.cpp).
//
// The library keeps the picture's colours converted whole only when it may and can allocate them
// (up to kSharedUpTo pixels); otherwise it converts each row as it needs it, into one buffer per
// thread of a team, which two mappings would share. So beyond that size, or once any of its
// allocations failed (library_malloc counts them), the palette is handed over only when the first
// mapping has ended, and the remapping runs after it as it would on one thread.
#pragma once

#include <libimagequant.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>

namespace palconv {

// The most pixels of a picture whose converted colours the library keeps whole (64 MiB of them).
inline constexpr std::size_t kSharedUpTo = std::size_t{1} << 22;

// The library's allocator (liq_attr_create_with_allocator): malloc's, aligned as the library
// wants, counting the allocations that failed.
void *library_malloc(std::size_t size);
void library_free(void *block);
// Allocations library_malloc could not make since the process started.
unsigned failed_library_allocations();

class Handoff {
  public:
    static constexpr float kDitheringFrom = 20.0f;

    // `result` is the library's, about to map the picture; its progress goes on to `then`.
    Handoff(liq_result *result, liq_progress_callback_function *then, void *listener);

    // The callback for liq_result_set_progress_callback on the library's mapping: hands the
    // palette over from kDitheringFrom percent on, while that is safe.
    static int heard(float percent, void *self);
    // Hands the palette over unless it was: from the mapping's thread, once it has ended.
    void give();
    // The remapping is not wanted: the mapping failed or was stopped.
    void stop();
    // The palette once it is handed over, or nothing once stopped; from the remapping's thread.
    std::optional<liq_palette> wait();

  private:
    liq_result *result_;
    liq_progress_callback_function *then_;
    void *listener_;
    unsigned failed_at_start_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::optional<liq_palette> palette_;
    bool stopped_ = false;
};

} // namespace palconv
