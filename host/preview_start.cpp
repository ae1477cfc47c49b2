// host/preview_start.cpp — the preview picture read, a truecolour one quantised.
#include "host/preview_start.h"

#include "palette/quantise/quantise_files.h"
#include "palette/quantise/quantise_module.h"
#include "text/shell_word.h"

#include <cstdio>

namespace host {
namespace {

// Reads the preview picture and, when the indexed reader refuses it and it is a truecolour PNG,
// quantises it to palette entries. prepare_work gathers picture, options and quantiser into a
// Work, which load_preview runs on the spot or, like quantise_later, hands to a QuantisingPreview
// whose own thread runs it. Both ways end in take_quantised. The closing functions turn the
// options back into command-line words.
std::vector<palconv::EntryRange> editor_entries() {
    std::vector<palconv::EntryRange> ranges;
    for (const int entry : kEditorEntries) {
        ranges.push_back({entry, entry});
    }
    return ranges;
}

// Single entries lose the dash: {0, 0} and {16, 31} give "0, 16-31".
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

namespace {

// The picture in its entries and colours, and what standard error is told.
void take_quantised(const QuantisingPreview::Work &work, palconv::Quantised &quantised,
                    PreviewStart &start) {
    const std::string file = work.file.string();
    start.picture.width = quantised.width;
    start.picture.height = quantised.height;
    start.picture.pixels = std::move(quantised.pixels);
    start.registers = quantised.registers;
    std::string note = file + " is a truecolour picture: quantised to " +
                       std::to_string(quantised.new_colours) + " colours";
    if (quantised.new_colours > 0) {
        note += " in entries " + std::to_string(quantised.first_new) + ".." +
                std::to_string(quantised.last_new);
    }
    if (work.editor_entries_kept) {
        note += ", the editor's own entries (" + list_of(work.options.keep) +
                ") kept as they were (--keep none quantises into them too)";
    } else if (!work.options.keep.empty()) {
        note += ", entries " + list_of(work.options.keep) + " kept as they were";
    }
    start.notes.push_back(note);
    for (const std::string &more : palconv::quantise_notes(file, quantised)) {
        start.notes.push_back(more);
    }
}

} // namespace

// The thread starts inside the initialiser list, so run() may be at work before the constructor
// returns. Members are initialised in the order they are declared, so thread_ has to be declared
// after all that run() uses.
QuantisingPreview::QuantisingPreview(Work work)
    : work_(std::move(work)), name_(work_.file.filename().string()), thread_([this] { run(); }) {}

QuantisingPreview::~QuantisingPreview() {
    // The next progress callback in run() now returns false; the join then waits for the thread to
    // end, so it never outlives the members it uses.
    stop_ = true;
    thread_.join();
}

// Shares its lock with wake(), so once this returns the former function is neither running nor
// called again.
void QuantisingPreview::set_wake(std::function<void()> wake) {
    const std::lock_guard<std::mutex> lock(wake_mutex_);
    wake_ = std::move(wake);
}

void QuantisingPreview::wake() {
    // Held while wake_ runs, so that function must not call set_wake itself: it would lock a mutex
    // its thread already holds.
    const std::lock_guard<std::mutex> lock(wake_mutex_);
    if (wake_) {
        wake_();
    }
}

void QuantisingPreview::run() {
    palconv::Quantised quantised;
    std::string failed;
    work_.quantise(
        work_.picture, work_.base, work_.options,
        [this](int percent) {
            // Stored before the wake, so a host that looks when woken finds the new percentage.
            percent_ = percent;
            wake();
            return !stop_;
        },
        quantised, failed);
    if (failed.empty()) {
        take_quantised(work_, quantised, start_);
        std::copy(start_.registers->begin(), start_.registers->end(), registers_.begin());
    } else {
        failure_ = work_.file.string() + ": " + failed;
    }
    // Published last: a thread that reads true with acquire order also sees start_, registers_ or
    // failure_ as written above, so nothing may write to them after this store. The wake follows
    // it so that the woken host finds the work finished.
    finished_.store(true, std::memory_order_release);
    wake();
}

namespace {

// The work of quantising the truecolour `file` (its picture read, the quantiser loaded) but for
// its base; `as_it_stands` is what is said when the file is no truecolour PNG.
files::Outcome prepare_work(const Options &options, const std::filesystem::path &executable,
                            const std::filesystem::path &file, const files::Outcome &as_it_stands,
                            QuantisingPreview::Work &work) {
    if (!palconv::read_picture(file, work.picture) || work.picture.indexed) {
        return as_it_stands; // not a PNG, or an indexed one that is broken: say why as before
    }
    work.options = quantise_options(options.quantising);
    // Kept apart because work.options.keep looks alike whether it came from the default or from
    // --keep; take_quantised words its note by this.
    work.editor_entries_kept = !options.quantising.keep;
    work.file = file;
    std::string failed;
    work.quantise = palconv::load_quantiser(executable, failed);
    if (work.quantise == nullptr) {
        return file.string() +
               " is a truecolour picture, and the quantiser cannot be loaded: " + failed;
    }
    return {};
}

} // namespace

std::unique_ptr<QuantisingPreview> quantise_later(const Options &options,
                                                  const std::filesystem::path &executable,
                                                  const std::filesystem::path &file,
                                                  std::span<const uint8_t, pc::kDacBytes> base,
                                                  std::string &failed) {
    preview::Picture indexed;
    QuantisingPreview::Work work;
    if (files::Outcome prepared =
            prepare_work(options, executable, file, preview::load_picture(file, indexed), work);
        !prepared) {
        failed = prepared.why;
        return nullptr;
    }
    // Copied, since the span only views the caller's registers and the thread runs on after this
    // call.
    std::copy(base.begin(), base.end(), work.base.begin());
    return std::make_unique<QuantisingPreview>(std::move(work));
}

files::Outcome load_preview(const Options &options, const std::filesystem::path &executable,
                            PreviewStart &start, std::unique_ptr<QuantisingPreview> *later) {
    const std::filesystem::path &file = *options.preview;
    files::Outcome as_it_stands = preview::load_picture(file, start.picture);
    // An Outcome tests true on success and carries its message in why, so a picture readable as it
    // stands ends here with start.registers untouched.
    if (as_it_stands) {
        return {};
    }
    QuantisingPreview::Work work;
    if (files::Outcome prepared = prepare_work(options, executable, file, as_it_stands, work);
        !prepared) {
        return prepared;
    }
    // The base is the VGA default registers unless a palette is named; a palette that cannot be
    // read ends the load before a thread is started.
    work.base = palconv::vga_default_registers();
    if (options.palette) {
        if (files::Outcome failed = palconv::read_base(*options.palette, work.base); !failed) {
            return failed.why;
        }
    }
    std::string failed;
    if (later != nullptr) {
        // Until the work is done, start holds a picture of the right size with index 0 everywhere:
        // rgba has four bytes a pixel, so 640x480 gives 1,228,800 / 4 = 307,200 indices. This has
        // to come before work is moved from.
        start.picture.width = work.picture.width;
        start.picture.height = work.picture.height;
        start.picture.pixels.assign(work.picture.rgba.size() / 4, 0);
        *later = std::make_unique<QuantisingPreview>(std::move(work));
        return {};
    }
    palconv::Quantised quantised;
    work.quantise(work.picture, work.base, work.options, {}, quantised, failed);
    if (!failed.empty()) {
        return file.string() + ": " + failed;
    }
    take_quantised(work, quantised, start);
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
        // Said outright, since with no --keep at all quantise_options would keep the editor's
        // entries.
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
        // %g drops trailing zeros, so 0.5 prints as 0.5 and not 0.500000.
        std::snprintf(level, sizeof level, "%g", static_cast<double>(q.dither));
        add(std::string("--dither ") + level);
    }
    return words;
}

// Puts the preview and its quantising words first and the palette last. The bank is told only
// along with a palette, and bank 0 is left out.
std::string replay_arguments(const Options &options) {
    std::string words;
    if (options.preview) {
        words = "--preview " + text::shell_word(options.preview->string());
        if (const std::string quantising = quantise_arguments(options); !quantising.empty()) {
            words += " " + quantising;
        }
    }
    if (options.palette) {
        // The bank the colours came from, which a replayed save writes again.
        if (options.bank != 0) {
            words += (words.empty() ? "" : " ") + ("--bank " + std::to_string(options.bank));
        }
        words += (words.empty() ? "" : " ") + text::shell_word(options.palette->string());
    }
    return words;
}

} // namespace host
