// host/preview_start.cpp — the preview picture read, a truecolour one quantised.
#include "host/preview_start.h"

#include "palette/quantise/quantise_files.h"
#include "palette/quantise/quantise_module.h"

#include <cstdio>

namespace host {
namespace {

std::vector<palconv::EntryRange> editor_entries() {
    std::vector<palconv::EntryRange> ranges;
    for (const int entry : kEditorEntries) {
        ranges.push_back({entry, entry});
    }
    return ranges;
}

std::string list_of(const std::vector<palconv::EntryRange> &ranges) {
    std::string text;
    for (const palconv::EntryRange &range : ranges) {
        text += (text.empty() ? "" : ", ") + std::to_string(range.first) +
                (range.last != range.first ? "-" + std::to_string(range.last) : "");
    }
    return text;
}

} // namespace

palconv::QuantiseOptions quantise_options(const Options::Quantising &given) {
    palconv::QuantiseOptions quantising;
    quantising.colours = given.colours;
    quantising.at = given.at;
    quantising.dither = given.dither;
    if (given.keep) {
        for (const auto &[first, last] : *given.keep) {
            quantising.keep.push_back({first, last});
        }
    } else {
        quantising.keep = editor_entries();
    }
    return quantising;
}

files::Outcome load_preview(const Options &options, const std::filesystem::path &executable,
                            PreviewStart &start) {
    const std::filesystem::path &file = *options.preview;
    files::Outcome as_it_stands = preview::load_picture(file, start.picture);
    if (as_it_stands) {
        return {};
    }
    png::RgbaImage picture;
    if (!palconv::read_picture(file, picture) || picture.indexed) {
        return as_it_stands; // not a PNG, or an indexed one that is broken: say why as before
    }
    pc::Registers base = palconv::vga_default_registers();
    if (options.palette) {
        if (files::Outcome failed = palconv::read_base(*options.palette, base); !failed) {
            return failed.why;
        }
    }
    const palconv::QuantiseOptions quantising = quantise_options(options.quantising);
    std::string failed;
    const palconv::QuantiseEntry quantise = palconv::load_quantiser(executable, failed);
    if (quantise == nullptr) {
        return file.string() +
               " is a truecolour picture, and the quantiser cannot be loaded: " + failed;
    }
    palconv::Quantised quantised;
    quantise(picture, base, quantising, {}, quantised, failed);
    if (!failed.empty()) {
        return file.string() + ": " + failed;
    }
    start.picture.width = quantised.width;
    start.picture.height = quantised.height;
    start.picture.pixels = quantised.pixels;
    start.registers = quantised.registers;
    std::string note = file.string() + " is a truecolour picture: quantised to " +
                       std::to_string(quantised.new_colours) + " colours";
    if (quantised.new_colours > 0) {
        note += " in entries " + std::to_string(quantised.first_new) + ".." +
                std::to_string(quantised.last_new);
    }
    if (!options.quantising.keep) {
        note += ", the editor's own entries (" + list_of(quantising.keep) +
                ") kept as they were (--keep none quantises into them too)";
    } else if (!quantising.keep.empty()) {
        note += ", entries " + list_of(quantising.keep) + " kept as they were";
    }
    start.notes.push_back(note);
    for (const std::string &more : palconv::quantise_notes(file.string(), quantised)) {
        start.notes.push_back(more);
    }
    return {};
}

std::string quantise_arguments(const Options &options) {
    const Options::Quantising defaults;
    const Options::Quantising &q = options.quantising;
    std::string words;
    const auto add = [&words](const std::string &word) {
        words += (words.empty() ? "" : " ") + word;
    };
    if (q.keep) {
        if (q.keep->empty()) {
            add("--keep none");
        }
        for (const auto &[first, last] : *q.keep) {
            add("--keep " + std::to_string(first) +
                (last != first ? "-" + std::to_string(last) : ""));
        }
    }
    if (q.colours != defaults.colours) {
        add("--colours " + std::to_string(q.colours));
    }
    if (q.at != defaults.at) {
        add("--at " + std::to_string(q.at));
    }
    if (q.dither != defaults.dither) {
        char level[32];
        std::snprintf(level, sizeof level, "%g", static_cast<double>(q.dither));
        add(std::string("--dither ") + level);
    }
    return words;
}

} // namespace host
