// palette/colour_tools.cpp — the colour tools over the 256 entries and the marked range.
#include "palette/colour_tools.h"

#include "palette/palette.h"
#include "text/words.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace palconv {

namespace {

// Edits the 256 palette entries, held as one run of bytes with three per entry, so entry 5 sits at
// bytes 15 to 17. Tools that rearrange colours work out a list of source indices and hand it to
// reorder, which does the writing and returns the map of where each colour went. The other tools
// compute or copy colours and write them back in place. Every write ends in set_entry, and no
// state outlives a call. Indices are not checked here, so callers must keep them within 0 to 255.
std::size_t at(int index) {
    return static_cast<std::size_t>(3 * index);
}

std::vector<Rgb6> range_of(const pc::Registers &entries, Ends ends) {
    std::vector<Rgb6> out;
    for (int i = ends.low(); i <= ends.high(); ++i) {
        out.push_back(entry(entries, i));
    }
    return out;
}

void put_range(pc::Registers &entries, int from, const std::vector<Rgb6> &colours) {
    for (std::size_t k = 0; k < colours.size(); ++k) {
        set_entry(entries, from + static_cast<int>(k), colours[k]);
    }
}

// Entry `to[k]` takes the colour entry `from[k]` held, for every k; `from` names the same entries
// as `to`, in another order. Says where each colour went.
EntryMap reorder(pc::Registers &entries, const std::vector<int> &to, const std::vector<int> &from) {
    // `to` and `from` share entries, so the colours are read from a copy; the live entries may
    // already be overwritten. For a swap of 5 and 9, entry 5 takes 9's old colour and 9 takes 5's,
    // giving map[9] = 5 and map[5] = 9.
    const pc::Registers before = entries;
    EntryMap map = unmoved();
    for (std::size_t k = 0; k < to.size(); ++k) {
        set_entry(entries, to[k], entry(before, from[k]));
        map[static_cast<std::size_t>(from[k])] = static_cast<uint8_t>(to[k]);
    }
    return map;
}

// The entries from `low` to `high`, in order.
std::vector<int> indices(int low, int high) {
    std::vector<int> out;
    for (int i = low; i <= high; ++i) {
        out.push_back(i);
    }
    return out;
}

// Where a block of `length` entries starting at `to` fits below 256.
int fitted_start(int to, int length) {
    // A range has 1 to 256 entries, so the upper bound never drops below 0, the lower one, as
    // std::clamp needs. With 3 entries and `to` 255 the start becomes 253, and the block fills 253
    // to 255.
    return std::clamp(to, 0, kEntries - length);
}

template <typename Change> void each_in_range(pc::Registers &entries, Ends ends, Change change) {
    for (int i = ends.low(); i <= ends.high(); ++i) {
        set_entry(entries, i, change(entry(entries, i)));
    }
}

bool hex_digit(char c, int &value) {
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    } else {
        return false;
    }
    return true;
}

std::optional<Rgb6> parse_hex(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') {
        return std::nullopt;
    }
    Rgb6 out{};
    for (std::size_t i = 0; i < 3; ++i) {
        int high = 0;
        int low = 0;
        if (!hex_digit(text[1 + 2 * i], high) || !hex_digit(text[2 + 2 * i], low)) {
            return std::nullopt;
        }
        out[i] = to_6bit(static_cast<uint8_t>(16 * high + low));
    }
    return out;
}

std::optional<Rgb6> parse_numbers(std::string_view text) {
    Rgb6 out{};
    const char *p = text.data();
    const char *end = text.data() + text.size();
    for (std::size_t i = 0; i < 3; ++i) {
        const char *digits = p;
        while (digits < end && text::is_blank(*digits)) {
            ++digits;
        }
        if (i > 0 && digits == p) {
            return std::nullopt; // numbers need a blank between them
        }
        unsigned value = 0;
        // from_chars into an unsigned skips no blanks and accepts no sign, so a missing number,
        // "-1" and "+1" all fail here, as does one too large for the type.
        const auto [next, error] = std::from_chars(digits, end, value);
        if (error != std::errc() || value > 63) {
            return std::nullopt;
        }
        out[i] = static_cast<uint8_t>(value);
        p = next;
    }
    while (p < end && text::is_blank(*p)) {
        ++p;
    }
    return p == end ? std::optional<Rgb6>(out) : std::nullopt;
}

double hue_key(const Rgb6 &colour) {
    const Hsv hsv = to_hsv(colour);
    // Greys (no hue) before every colour, ordered by value among themselves.
    return hsv.saturation == 0 ? hsv.value - 2 : hsv.hue;
}

double sort_key(const Rgb6 &colour, SortKey key) {
    switch (key) {
    case SortKey::hue:
        return hue_key(colour);
    case SortKey::lightness:
        return to_oklab(colour).l;
    case SortKey::luminance:
        return luminance(colour);
    }
    return 0;
}

Rgb6 blend(const Rgb6 &from, const Rgb6 &to, double t, RampSpace space) {
    if (space == RampSpace::oklab) {
        const Oklab a = to_oklab(from);
        const Oklab b = to_oklab(to);
        const RgbUnit light =
            oklab_to_light({a.l + t * (b.l - a.l), a.a + t * (b.a - a.a), a.b + t * (b.b - a.b)});
        // A straight line through OKLab can leave the sRGB range. Negative light is raised to 0
        // before the transfer curve; anything above 1 is left for unit_to_6bit to clamp.
        return unit_to_6bit({light_to_srgb(std::max(light[0], 0.0)),
                             light_to_srgb(std::max(light[1], 0.0)),
                             light_to_srgb(std::max(light[2], 0.0))});
    }
    Hsv a = to_hsv(from);
    Hsv b = to_hsv(to);
    // A grey has no hue and black no saturation either: they take the other end's.
    if (a.saturation == 0) {
        a.hue = b.hue;
        // With the other end's saturation, a ramp from black to a pure colour varies in value
        // alone; at saturation 0 its first steps would come out nearly grey.
        a.saturation = a.value == 0 ? b.saturation : a.saturation;
    }
    if (b.saturation == 0) {
        b.hue = a.hue;
        b.saturation = b.value == 0 ? a.saturation : b.saturation;
    }
    double turn = b.hue - a.hue; // the shorter way round; half a turn goes up
    // From hue 350 to 10 the difference is −340, which becomes 20, so halfway lies at 360. The
    // interpolated hue can thus pass 360 or fall below 0 on its way into from_hsv.
    if (turn > 180) {
        turn -= 360;
    } else if (turn <= -180) {
        turn += 360;
    }
    return unit_to_6bit(
        from_hsv({a.hue + t * turn, a.saturation + t * (b.saturation - a.saturation),
                  a.value + t * (b.value - a.value)}));
}

} // namespace

Rgb6 entry(const pc::Registers &entries, int index) {
    const std::size_t i = at(index);
    return {entries[i], entries[i + 1], entries[i + 2]};
}

void set_entry(pc::Registers &entries, int index, const Rgb6 &colour) {
    const std::size_t i = at(index);
    for (std::size_t c = 0; c < 3; ++c) {
        // The mask wraps and does not clamp, so 64 would be stored as 0; a computed component has
        // to be brought into 0..63 first.
        entries[i + c] = static_cast<uint8_t>(colour[c] & 63);
    }
}

std::optional<Rgb6> parse_colour(std::string_view typed) {
    // Blanks are a script line's: spaces and tabs, as the line's words were split.
    const std::string_view trimmed = text::trim(typed);
    return !trimmed.empty() && trimmed[0] == '#' ? parse_hex(trimmed) : parse_numbers(trimmed);
}

EntryMap unmoved() {
    EntryMap map{};
    for (std::size_t i = 0; i < map.size(); ++i) {
        map[i] = static_cast<uint8_t>(i);
    }
    return map;
}

EntryMap followed_by(const EntryMap &first, const EntryMap &then) {
    EntryMap map{};
    for (std::size_t i = 0; i < map.size(); ++i) {
        // The order matters: if `first` sends 3 to 7 and `then` sends 7 to 1, entry 3 ends at 1.
        map[i] = then[first[i]];
    }
    return map;
}

EntryMap swap_ends(pc::Registers &entries, Ends ends) {
    return reorder(entries, {ends.active, ends.marker}, {ends.marker, ends.active});
}

void copy_active(pc::Registers &entries, Ends ends) {
    set_entry(entries, ends.marker, entry(entries, ends.active));
}

EntryMap move_range(pc::Registers &entries, Ends ends, int to) {
    const int length = ends.high() - ends.low() + 1;
    to = fitted_start(to, length);
    // The entries from the lower of the range's start and `to` to the higher of their ends: the
    // range and the entries it passes over, which close up behind it.
    const int first = std::min(to, ends.low());
    const int last = std::max(to, ends.low()) + length - 1;
    std::vector<int> from = indices(first, last);
    // Rotating the source list brings the range's own indices to where it will land. Range 10..12
    // moved to 20 spans 10..22, and a left turn of 3 gives 13..22, 10..12: entries 10 to 19 close
    // up and 20 to 22 take the range. Moved to 5 it spans 5..12, and a turn of 5 gives 10..12,
    // 5..9.
    if (to < ends.low()) {
        std::rotate(from.begin(), from.begin() + (ends.low() - first), from.end());
    } else {
        std::rotate(from.begin(), from.begin() + length, from.end());
    }
    return reorder(entries, indices(first, last), from);
}

void copy_range(pc::Registers &entries, Ends ends, int to) {
    // All colours are read before the first is written, so a copy that overlaps its own range
    // still gets the original colours.
    const std::vector<Rgb6> colours = range_of(entries, ends);
    put_range(entries, fitted_start(to, static_cast<int>(colours.size())), colours);
}

EntryMap reverse_range(pc::Registers &entries, Ends ends) {
    std::vector<int> from = indices(ends.low(), ends.high());
    std::reverse(from.begin(), from.end());
    return reorder(entries, indices(ends.low(), ends.high()), from);
}

EntryMap sort_range(pc::Registers &entries, Ends ends, SortKey key) {
    // Each key worked out once, not at every comparison.
    std::vector<std::pair<double, int>> keyed;
    for (int i = ends.low(); i <= ends.high(); ++i) {
        keyed.emplace_back(sort_key(entry(entries, i), key), i);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<int> from;
    for (const auto &[ignored, index] : keyed) {
        from.push_back(index);
    }
    return reorder(entries, indices(ends.low(), ends.high()), from);
}

EntryMap first_twins(const pc::Registers &entries, Ends ends) {
    EntryMap map = unmoved();
    for (int i = ends.low(); i <= ends.high(); ++i) {
        // The scan runs upwards and stops at its first match, so each twin points straight at the
        // earliest one: with equal colours at 4, 6 and 9, both 6 and 9 map to 4. Unlike a
        // reordering, this map can send several entries to one.
        for (int earlier = ends.low(); earlier < i; ++earlier) {
            if (entry(entries, earlier) == entry(entries, i)) {
                map[static_cast<std::size_t>(i)] = static_cast<uint8_t>(earlier);
                break;
            }
        }
    }
    return map;
}

void ramp(pc::Registers &entries, Ends ends, RampSpace space) {
    const int steps = ends.high() - ends.low();
    const Rgb6 from = entry(entries, ends.low());
    const Rgb6 to = entry(entries, ends.high());
    // Entries 10 to 14 give 4 steps and the fractions 0.25, 0.5 and 0.75 for 11, 12 and 13. With
    // one or two entries the body does not run, so there is no division by 0.
    for (int k = 1; k < steps; ++k) {
        set_entry(entries, ends.low() + k, blend(from, to, static_cast<double>(k) / steps, space));
    }
}

void negative(pc::Registers &entries, Ends ends) {
    each_in_range(entries, ends, [](Rgb6 c) {
        return Rgb6{static_cast<uint8_t>(63 - c[0]), static_cast<uint8_t>(63 - c[1]),
                    static_cast<uint8_t>(63 - c[2])};
    });
}

void greyscale(pc::Registers &entries, Ends ends) {
    each_in_range(entries, ends, [](Rgb6 c) {
        const double grey = light_to_srgb(luminance(c));
        return unit_to_6bit({grey, grey, grey});
    });
}

void brighten(pc::Registers &entries, Ends ends, int step) {
    each_in_range(entries, ends, [step](Rgb6 c) {
        for (uint8_t &v : c) {
            // The sum is an int, so 0 − 1 is −1 and clamps to 0; in eight unsigned bits it would
            // wrap to 255.
            v = static_cast<uint8_t>(std::clamp(v + step, 0, 63));
        }
        return c;
    });
}

void rotate_range(pc::Registers &entries, Ends ends, int step) {
    std::vector<Rgb6> colours = range_of(entries, ends);
    if (step > 0) {
        // Through reverse iterators a left turn becomes a right one: A B C turns into C A B, while
        // the other branch gives B C A. Only the sign of `step` counts.
        std::rotate(colours.rbegin(), colours.rbegin() + 1, colours.rend());
    } else if (step < 0) {
        std::rotate(colours.begin(), colours.begin() + 1, colours.end());
    }
    put_range(entries, ends.low(), colours);
}

} // namespace palconv
