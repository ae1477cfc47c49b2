// palette/quantise/quantise_options.cpp — the quantising options read and checked, without the
// library: the command lines take them before any picture is read.
#include "palette/quantise/entries.h"

#include <charconv>

namespace palconv {

// Turns the quantising options into two lists, the entries kept and the entries free for the
// picture's colours, and checks the options before use. entries_for marks the kept ranges first,
// then lists the entries of [at, at + colours) that no range covers, so both lists ascend without
// duplicates even where ranges overlap. It indexes `kept` with no bounds check of its own:
// parse_entry_range lets through only ranges inside the table, and options_fault tests `at` and
// `colours` before it calls here.
Entries entries_for(const QuantiseOptions &options) {
    Entries entries;
    for (const EntryRange &range : options.keep) {
        for (int e = range.first; e <= range.last; ++e) {
            entries.kept[static_cast<std::size_t>(e)] = true;
        }
    }
    for (int e = 0; e < kEntries; ++e) {
        if (entries.kept[static_cast<std::size_t>(e)]) {
            entries.kept_list.push_back(e);
        }
    }
    for (int e = options.at; e < options.at + options.colours; ++e) {
        if (!entries.kept[static_cast<std::size_t>(e)]) {
            entries.free.push_back(e);
        }
    }
    return entries;
}

bool parse_entry_range(std::string_view text, EntryRange &range) {
    const auto number = [](std::string_view digits, int &value) {
        const char *end = digits.data() + digits.size();
        auto [at, error] = std::from_chars(digits.data(), end, value);
        // from_chars stops at the first character that is no digit, so `at == end` is what refuses
        // "12x". It also reads a minus sign, so the test against 0 is what refuses the "-3" left
        // from "5--3".
        return !digits.empty() && error == std::errc{} && at == end && value >= 0 &&
               value < kEntries;
    };
    const std::size_t dash = text.find('-');
    EntryRange parsed;
    if (dash == std::string_view::npos) {
        if (!number(text, parsed.first)) {
            return false;
        }
        parsed.last = parsed.first;
    } else if (!number(text.substr(0, dash), parsed.first) ||
               !number(text.substr(dash + 1), parsed.last) || parsed.first > parsed.last) {
        return false;
    }
    // Assigned only once both ends have passed, so a refused text leaves the caller's `range` as
    // it was.
    range = parsed;
    return true;
}

files::Outcome options_fault(const QuantiseOptions &options) {
    // The last entry used is at + colours - 1: 6 colours from entry 250 end at 255 and fit, 7 do
    // not.
    if (options.colours < 1 || options.at < 0 || options.at + options.colours > kEntries) {
        return std::to_string(options.colours) + " colours from entry " +
               std::to_string(options.at) + " do not fit in entries 0..255";
    }
    if (!(options.dither >= 0.0f && options.dither <= 1.0f)) { // NaN too
        return "the dithering level is 0..1";
    }
    const Entries entries = entries_for(options);
    if (entries.free.empty()) {
        return "every entry from " + std::to_string(options.at) + " to " +
               std::to_string(options.at + options.colours - 1) +
               " is kept: no entry is left for the picture's colours";
    }
    if (entries.free.size() + entries.kept_list.size() < 2) {
        return "the picture needs at least 2 entries (a colour to choose and one kept, or two "
               "to choose)";
    }
    return {};
}

} // namespace palconv
