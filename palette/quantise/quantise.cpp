// palette/quantise/quantise.cpp — asking libimagequant for a palette and mapping it onto the
// registers.
#include "palette/quantise/quantise.h"

#include "palette/palette.h"
#include "palette/quantise/entries.h"
#include "palette/quantise/handoff.h"
#include "palette/quantise/threads.h"

#include <libimagequant.h>

// The OpenMP runtime's own setting, libgomp's as the library's (palette/CMakeLists.txt): the
// threads of the calling thread's parallel regions from now on.
extern "C" void omp_set_num_threads(int threads);
extern "C" int omp_get_max_threads();

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

namespace palconv {
namespace {

constexpr uint8_t kOpaqueFrom = 128; // alpha at or above this is opaque, below it transparent
// The library's speed, 1 (best) to 10 (fastest); its default is 4. At 3 it shows less error for
// a little more time; faster settings lose the error goals of bench/quantise_bench.cpp, whose
// pngquant shows 5.54, 9.32, 5.74 levels (in-process, 4 to 7 threads, full dithering):
//   speed   gradients 320x200   photo-like 320x200   gradients 1920x1080   photo-like 1920x1080
//     3       5.527  46 ms         9.270  59 ms         5.716  281 ms          9.452  590 ms
//     4       5.533  45 ms         9.304  58 ms         5.737  261 ms          9.482  500 ms
//     5       5.542  35 ms         9.341  44 ms         5.737  263 ms          9.546  494 ms
// Most of a small picture's time is the library's search for the colours, a median cut of every
// distinct colour tried three times over at speeds 3 and 4 (12 to 15 ms each at 320x200, on one
// thread however many it has), twice at 5.
constexpr int kSpeed = 3;
// A picture of more distinct colours than the DAC can show at all (64^3) is mostly fine noise: its
// colours are chosen from every second pixel of every second row, and the whole picture is then
// mapped onto them. The library's colour search grows with the colours it is given, not with what
// they add: photo-like 1920x1080, 1.6 million colours, one thread, 3.2 s of CPU for 9.48 levels
// from the whole picture, 1.3 s for 9.45 from the sample.
constexpr std::size_t kSampleAbove = std::size_t{1} << 18;
// How the work divides, in percent of its time (a 1920x1080 picture, one thread): choosing the
// colours, then mapping the picture onto them.
constexpr int kChosenAt = 65, kMappedAt = 95;

struct AttrFree {
    void operator()(liq_attr *attr) const { liq_attr_destroy(attr); }
};
struct ImageFree {
    void operator()(liq_image *image) const { liq_image_destroy(image); }
};
struct ResultFree {
    void operator()(liq_result *result) const { liq_result_destroy(result); }
};
struct HistogramFree {
    void operator()(liq_histogram *histogram) const { liq_histogram_destroy(histogram); }
};
using Attr = std::unique_ptr<liq_attr, AttrFree>;
using Image = std::unique_ptr<liq_image, ImageFree>;
using Result = std::unique_ptr<liq_result, ResultFree>;
using Histogram = std::unique_ptr<liq_histogram, HistogramFree>;

liq_color register_colour(std::span<const uint8_t, pc::kDacBytes> registers, int entry) {
    const auto at = static_cast<std::size_t>(3 * entry);
    return {to_8bit(registers[at]), to_8bit(registers[at + 1]), to_8bit(registers[at + 2]), 255};
}

int distance(const liq_color &a, const liq_color &b) {
    const int r = a.r - b.r, g = a.g - b.g, b2 = a.b - b.b, alpha = a.a - b.a;
    return r * r + g * g + b2 * b2 + alpha * alpha;
}

// The picture as the library takes it: alpha made all or nothing, transparent pixels black. A
// picture already so (every pixel opaque at 255, as most are) is taken as it is, uncopied.
struct Prepared {
    std::vector<uint8_t> changed; // the copy, when one was needed
    std::span<const uint8_t> rgba;
    bool any_transparent = false;
};

void prepare(const png::RgbaImage &picture, Prepared &prepared) {
    const std::vector<uint8_t> &source = picture.rgba;
    std::size_t first = 0;
    while (first + 3 < source.size() && source[first + 3] == 255) {
        first += 4;
    }
    if (first + 3 >= source.size()) {
        prepared.rgba = source;
        return;
    }
    prepared.changed = source;
    std::vector<uint8_t> &rgba = prepared.changed;
    for (std::size_t i = first; i + 3 < rgba.size(); i += 4) {
        if (rgba[i + 3] < kOpaqueFrom) {
            rgba[i] = rgba[i + 1] = rgba[i + 2] = rgba[i + 3] = 0;
            prepared.any_transparent = true;
        } else {
            rgba[i + 3] = 255;
        }
    }
    prepared.rgba = rgba;
}

// One colour the picture may be mapped onto, and the entry that holds it.
struct Target {
    liq_color colour;
    int entry;
};

// The library's palette placed among the registers: each of its colours given an entry (a kept
// colour its kept entry, the others the free entries in order), the registers set.
struct Placed {
    std::vector<int> entry_of; // per library palette index
    pc::Registers registers{};
    int transparent = -1;
};

Placed place(const liq_palette &palette, const std::vector<Target> &fixed, const Entries &entries,
             std::span<const uint8_t, pc::kDacBytes> base, bool six_bit_by_truncation) {
    Placed placed;
    std::copy(base.begin(), base.end(), placed.registers.begin());
    const auto count = static_cast<int>(palette.count);
    placed.entry_of.assign(static_cast<std::size_t>(count), -1);
    // Each fixed colour comes back as the library's entry nearest to it (exact, but for rounding
    // in the library's own colour space).
    std::vector<bool> taken(static_cast<std::size_t>(count), false);
    for (const Target &target : fixed) {
        int best = -1, best_distance = std::numeric_limits<int>::max();
        for (int i = 0; i < count; ++i) {
            const int d = distance(palette.entries[i], target.colour);
            if (!taken[static_cast<std::size_t>(i)] && d < best_distance) {
                best = i;
                best_distance = d;
            }
        }
        if (best >= 0) {
            taken[static_cast<std::size_t>(best)] = true;
            placed.entry_of[static_cast<std::size_t>(best)] = target.entry;
        }
    }
    std::size_t next_free = 0;
    for (int i = 0; i < count && next_free < entries.free.size(); ++i) {
        if (taken[static_cast<std::size_t>(i)]) {
            continue;
        }
        const int entry = entries.free[next_free++];
        placed.entry_of[static_cast<std::size_t>(i)] = entry;
        const liq_color &c = palette.entries[i];
        const auto at = static_cast<std::size_t>(3 * entry);
        if (c.a < kOpaqueFrom) {
            placed.transparent = entry;
            placed.registers[at] = placed.registers[at + 1] = placed.registers[at + 2] = 0;
        } else if (six_bit_by_truncation) {
            placed.registers[at] = static_cast<uint8_t>(c.r >> 2);
            placed.registers[at + 1] = static_cast<uint8_t>(c.g >> 2);
            placed.registers[at + 2] = static_cast<uint8_t>(c.b >> 2);
        } else {
            placed.registers[at] = to_6bit(c.r);
            placed.registers[at + 1] = to_6bit(c.g);
            placed.registers[at + 2] = to_6bit(c.b);
        }
    }
    return placed;
}

// The library's indices turned into entries, in place (each picture's buffer written once).
void to_entries(std::vector<uint8_t> &pixels, const std::vector<int> &entry_of) {
    std::array<uint8_t, kEntries> entry{};
    for (std::size_t i = 0; i < entry_of.size() && i < entry.size(); ++i) {
        entry[i] = static_cast<uint8_t>(std::max(entry_of[i], 0));
    }
    for (uint8_t &pixel : pixels) {
        pixel = entry[pixel];
    }
}

// The library's progress, of one stage at a time, as the whole work's.
class Stages {
  public:
    explicit Stages(const Progress &progress) : progress_(progress) {}
    // The stage now running takes the whole work from `from` to `to` percent.
    void enter(int from, int to) {
        from_ = from;
        to_ = to;
    }
    // False when the person stopped the work.
    bool report(int percent) {
        if (!progress_ || percent <= told_) {
            return true;
        }
        told_ = percent;
        return progress_(percent);
    }
    // The library's own callback, for liq_attr_set_progress_callback and its result's: the
    // stage's percent in, 0 out to stop.
    static int from_library(float stage_percent, void *self) {
        auto *stages = static_cast<Stages *>(self);
        const float within = std::clamp(stage_percent, 0.0f, 100.0f) / 100.0f;
        const int percent =
            stages->from_ +
            static_cast<int>(within * static_cast<float>(stages->to_ - stages->from_));
        return stages->report(percent) ? 1 : 0;
    }

  private:
    const Progress &progress_;
    int from_ = 0, to_ = 100;
    int told_ = -1;
};

// Whether the picture holds more distinct opaque colours than `most`.
bool more_colours_than(std::span<const uint8_t> rgba, std::size_t most) {
    std::vector<bool> seen(std::size_t{1} << 24);
    std::size_t found = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const std::size_t colour =
            std::size_t{rgba[i]} << 16 | std::size_t{rgba[i + 1]} << 8 | std::size_t{rgba[i + 2]};
        if (rgba[i + 3] != 0 && !seen[colour]) {
            seen[colour] = true;
            if (++found > most) {
                return true;
            }
        }
    }
    return false;
}

// Every second pixel of every second row.
std::vector<uint8_t> sample_of(std::span<const uint8_t> rgba, int width, int height,
                               int &sample_width, int &sample_height) {
    sample_width = (width + 1) / 2;
    sample_height = (height + 1) / 2;
    std::vector<uint8_t> sample;
    sample.reserve(static_cast<std::size_t>(sample_width) *
                   static_cast<std::size_t>(sample_height) * 4);
    const auto row_bytes = static_cast<std::size_t>(width) * 4;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); y += 2) {
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); x += 2) {
            const uint8_t *pixel = rgba.data() + y * row_bytes + 4 * x;
            sample.insert(sample.end(), pixel, pixel + 4);
        }
    }
    return sample;
}

std::string liq_failure(liq_error error) {
    switch (error) {
    case LIQ_OUT_OF_MEMORY:
        return "out of memory";
    case LIQ_ABORTED:
        return "quantising was stopped";
    default:
        return "the quantiser failed (libimagequant error " + std::to_string(error) + ")";
    }
}

// Maps `image` onto exactly the colours of `targets` with the library's remapper (dithering as
// asked), into `pixels` (as many as the image has): the targets go in as fixed colours of a
// histogram holding nothing else, so the library's palette is those colours and nothing more.
// `heard` is told how far it is.
std::string remap_onto(liq_image *image, const std::vector<Target> &targets, float dither,
                       liq_progress_callback_function *heard, void *listener,
                       std::vector<uint8_t> &pixels) {
    Attr attr(liq_attr_create());
    if (!attr) {
        return "out of memory";
    }
    const int count = std::max(static_cast<int>(targets.size()), 2);
    liq_set_max_colors(attr.get(), count);
    Histogram histogram(liq_histogram_create(attr.get()));
    if (!histogram) {
        return "out of memory";
    }
    for (const Target &target : targets) {
        liq_histogram_add_fixed_color(histogram.get(), target.colour, 0);
    }
    if (targets.size() < 2) {
        liq_histogram_add_fixed_color(histogram.get(), targets.front().colour, 0);
    }
    liq_histogram_entry only{targets.front().colour, 1};
    liq_histogram_add_colors(histogram.get(), attr.get(), &only, 1, 0);
    liq_result *raw = nullptr;
    if (liq_error error = liq_histogram_quantize(histogram.get(), attr.get(), &raw);
        error != LIQ_OK) {
        return liq_failure(error);
    }
    Result result(raw);
    liq_set_dithering_level(result.get(), dither);
    liq_result_set_progress_callback(result.get(), heard, listener);
    if (liq_error error =
            liq_write_remapped_image(result.get(), image, pixels.data(), pixels.size());
        error != LIQ_OK) {
        return liq_failure(error);
    }
    const liq_palette *palette = liq_get_palette(result.get());
    std::vector<int> entry_of(palette->count, -1);
    for (unsigned i = 0; i < palette->count; ++i) {
        int best_distance = std::numeric_limits<int>::max();
        for (const Target &target : targets) {
            const int d = distance(palette->entries[i], target.colour);
            if (d < best_distance) {
                best_distance = d;
                entry_of[i] = target.entry;
            }
        }
    }
    to_entries(pixels, entry_of);
    return {};
}

// The distinct colours the picture may be shown in, each with the first entry that holds it:
// the kept entries and the span's new colours as the DAC shows them.
std::vector<Target> shown_targets(const Placed &placed, const Entries &entries) {
    std::vector<Target> targets;
    const auto add = [&](int entry) {
        liq_color colour = register_colour(placed.registers, entry);
        if (entry == placed.transparent) {
            colour = {0, 0, 0, 0};
        }
        for (const Target &t : targets) {
            if (distance(t.colour, colour) == 0) {
                return;
            }
        }
        targets.push_back({colour, entry});
    };
    for (int entry : entries.kept_list) {
        add(entry);
    }
    for (int entry : placed.entry_of) {
        if (entry >= 0 && !entries.kept[static_cast<std::size_t>(entry)]) {
            add(entry);
        }
    }
    return targets;
}

// One mapping of the picture: its entries, the registers they are shown in, or why it failed.
struct Mapping {
    std::vector<uint8_t> pixels;
    Placed placed;
    double error = 0; // shown_error's
    std::string failed;
};

// The library's callback for the mapping that runs beside the first: it goes on until `stop`.
int unless_stopped(float, void *stop) {
    return static_cast<std::atomic<bool> *>(stop)->load() ? 0 : 1;
}

} // namespace

files::Outcome quantise(const png::RgbaImage &picture, std::span<const uint8_t, pc::kDacBytes> base,
                        const QuantiseOptions &options, Quantised &out, SixBit method,
                        const Progress &progress) {
    if (files::Outcome fault = options_fault(options); !fault) {
        return fault.why;
    }
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) *
                                   static_cast<std::size_t>(picture.height) * 4) {
        return "the picture has no pixels";
    }
    const Entries entries = entries_for(options);
    Prepared prepared;
    prepare(picture, prepared);
    const std::span<const uint8_t> rgba = prepared.rgba;
    const bool any_transparent = prepared.any_transparent;
    const std::size_t pixel_count = rgba.size() / 4;
    const bool chosen = options.threads > 0 || threads_chosen_by_user();
    const int threads = options.threads > 0 ? options.threads
                        : chosen            ? omp_get_max_threads()
                                            : threads_for(pixel_count, free_cores());
    // Each thread's own setting: the library's parallel work runs on this thread's team.
    omp_set_num_threads(threads);
    Stages stages(progress);
    if (!stages.report(0)) {
        return liq_failure(LIQ_ABORTED);
    }

    Attr attr(liq_attr_create_with_allocator(library_malloc, library_free));
    if (!attr) {
        return "out of memory";
    }
    liq_set_speed(attr.get(), kSpeed);
    liq_set_max_colors(attr.get(),
                       static_cast<int>(entries.free.size() + entries.kept_list.size()));
    if (method == SixBit::posterise) {
        liq_set_min_posterization(attr.get(), 2);
    }
    liq_attr_set_progress_callback(attr.get(), Stages::from_library, &stages);
    Image image(liq_image_create_rgba(attr.get(), rgba.data(), picture.width, picture.height, 0));
    if (!image) {
        return "out of memory";
    }
    // The colours are chosen from the picture, or from its sample.
    std::vector<uint8_t> sample;
    Image sampled;
    if (pixel_count > kSampleAbove && more_colours_than(rgba, kSampleAbove)) {
        int width = 0, height = 0;
        sample = sample_of(rgba, picture.width, picture.height, width, height);
        sampled.reset(liq_image_create_rgba(attr.get(), sample.data(), width, height, 0));
        if (!sampled) {
            return "out of memory";
        }
    }
    liq_image *chosen_from = sampled ? sampled.get() : image.get();
    // The kept colours, once each (two kept entries of one colour are one colour to the library).
    std::vector<Target> fixed;
    for (int entry : entries.kept_list) {
        const liq_color colour = register_colour(base, entry);
        if (std::none_of(fixed.begin(), fixed.end(),
                         [&](const Target &t) { return distance(t.colour, colour) == 0; })) {
            fixed.push_back({colour, entry});
            liq_image_add_fixed_color(chosen_from, colour);
        }
    }
    stages.enter(0, kChosenAt);
    liq_result *raw = nullptr;
    if (liq_error error = liq_image_quantize(chosen_from, attr.get(), &raw); error != LIQ_OK) {
        return liq_failure(error);
    }
    Result result(raw);
    liq_set_dithering_level(result.get(), options.dither);
    const bool posterise = method == SixBit::posterise;

    // The library's own mapping, its palette refined over the picture as it maps, and hue13's
    // remapping of the picture onto that palette as the DAC shows it: side by side where they
    // can be (handoff.h), else one after the other.
    const bool remap = method == SixBit::remap || method == SixBit::least_error;
    Mapping mapped, remapped;
    const auto map_first = [&](liq_progress_callback_function *heard, void *listener) {
        liq_result_set_progress_callback(result.get(), heard, listener);
        mapped.pixels.resize(pixel_count);
        if (liq_error error = liq_write_remapped_image(result.get(), image.get(),
                                                       mapped.pixels.data(), mapped.pixels.size());
            error != LIQ_OK) {
            mapped.failed = liq_failure(error);
            return;
        }
        mapped.placed = place(*liq_get_palette(result.get()), fixed, entries, base, posterise);
        to_entries(mapped.pixels, mapped.placed.entry_of);
        if (remap) {
            mapped.error = shown_error(picture, mapped.pixels, mapped.placed.registers);
        }
    };
    const auto remap_second = [&](const liq_palette &palette, liq_progress_callback_function *heard,
                                  void *listener) {
        remapped.placed = place(palette, fixed, entries, base, false);
        remapped.pixels.resize(pixel_count);
        remapped.failed = remap_onto(image.get(), shown_targets(remapped.placed, entries),
                                     options.dither, heard, listener, remapped.pixels);
        if (remapped.failed.empty()) {
            remapped.error = shown_error(picture, remapped.pixels, remapped.placed.registers);
        }
    };
    Handoff handoff(result.get(), Stages::from_library, &stages);
    std::atomic<bool> stop = false;
    std::thread beside;
    if (remap && options.dither > 0 && options.side_by_side && pixel_count <= kSharedUpTo &&
        mappings_side_by_side(threads, chosen, pixel_count)) {
        try {
            beside = std::thread([&] {
                omp_set_num_threads(1); // it only dithers, which is one thread's work
                try {
                    if (const std::optional<liq_palette> palette = handoff.wait()) {
                        remap_second(*palette, unless_stopped, &stop);
                    }
                } catch (const std::bad_alloc &) {
                    remapped.failed = "out of memory";
                }
            });
        } catch (const std::system_error &) {
            // No thread to be had: one after the other.
        }
    }
    if (beside.joinable()) {
        stages.enter(kChosenAt, 100);
        map_first(Handoff::heard, &handoff);
        if (mapped.failed.empty()) {
            handoff.give();
        } else {
            handoff.stop();
            stop = true;
        }
        beside.join();
    } else {
        stages.enter(kChosenAt, remap ? kMappedAt : 100);
        map_first(Stages::from_library, &stages);
        if (remap && mapped.failed.empty()) {
            stages.enter(kMappedAt, 100);
            remap_second(*liq_get_palette(result.get()), Stages::from_library, &stages);
        }
    }
    for (const Mapping *done : {&mapped, &remapped}) {
        if (!done->failed.empty()) {
            return done->failed;
        }
    }
    const Mapping *kept = &mapped;
    if (method == SixBit::remap || (remap && remapped.error <= mapped.error)) {
        kept = &remapped;
    }
    (void)stages.report(100); // done: there is nothing left to stop

    Quantised quantised;
    quantised.width = picture.width;
    quantised.height = picture.height;
    quantised.registers = kept->placed.registers;
    std::array<bool, kEntries> used{};
    for (uint8_t p : kept->pixels) {
        used[p] = true;
    }
    for (int entry : entries.free) {
        if (used[static_cast<std::size_t>(entry)]) {
            ++quantised.new_colours;
            quantised.first_new = quantised.first_new < 0 ? entry : quantised.first_new;
            quantised.last_new = entry;
        }
    }
    if (any_transparent && kept->placed.transparent >= 0) {
        quantised.transparent = kept->placed.transparent;
    }
    quantised.pixels = kept == &mapped ? std::move(mapped.pixels) : std::move(remapped.pixels);
    out = std::move(quantised);
    return {};
}

double shown_error(const png::RgbaImage &picture, std::span<const uint8_t> pixels,
                   std::span<const uint8_t, pc::kDacBytes> registers) {
    // Each entry as the DAC shows it once, and the sum in integers: exact, and a fifth of the
    // time of converting each pixel's entry in floating point (1920x1080: 2.0 ms against 4.7).
    std::array<liq_color, kEntries> shown{};
    for (int entry = 0; entry < kEntries; ++entry) {
        shown[static_cast<std::size_t>(entry)] = register_colour(registers, entry);
    }
    uint64_t sum = 0;
    std::size_t opaque = 0;
    const std::size_t count = std::min(pixels.size(), picture.rgba.size() / 4);
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t *source = picture.rgba.data() + 4 * i;
        if (source[3] < kOpaqueFrom) {
            continue;
        }
        const liq_color &colour = shown[pixels[i]];
        const int r = source[0] - colour.r, g = source[1] - colour.g, b = source[2] - colour.b;
        sum += static_cast<uint64_t>(r * r + g * g + b * b);
        ++opaque;
    }
    return opaque == 0 ? 0.0
                       : std::sqrt(static_cast<double>(sum) / (3.0 * static_cast<double>(opaque)));
}

} // namespace palconv
