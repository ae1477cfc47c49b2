// host/preview_start.h — the `--preview` picture, and the colours a truecolour one starts in.
//
// An indexed PNG or a raw 320x200 screen is shown as it stands (host/preview/picture.h). A
// truecolour or grey PNG, with or without alpha, is first quantised for the VGA
// (palette/quantise/quantise.h) onto the colours the editor would start in (the PALETTE's, else
// the VGA defaults): the editor then starts in the result and the preview shows the picture in
// it, live as it is edited. The editor's own entries (those its screen is drawn in) are kept
// unless --keep names others (or none), so the editor stays readable; a line on standard error
// says what was done.
//
// A window opens at once: for it the quantising runs on a thread of its own (QuantisingPreview)
// while the editor starts in the colours it would have without the picture, and the window takes
// the picture's colours when they are there (host/preview/quantising.h). The script host, whose
// lines must all see the same colours, waits for them before its first line.
#pragma once

#include "files/outcome.h"
#include "host/options.h"
#include "host/preview/picture.h"
#include "host/preview/quantising.h"
#include "palette/editor_entries.h"
#include "palette/quantise/quantise.h"
#include "palette/quantise/quantise_module.h"
#include "pc/dac.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace host {

// The entries the editor's screen is drawn in (palette/editor_entries.h).
using palconv::kEditorEntries;

struct PreviewStart {
    preview::Picture picture;
    std::optional<pc::Registers> registers; // a quantised picture's: the start colours
    std::vector<std::string> notes;         // what standard error is told
};

// The options a truecolour picture is quantised with: the command line's, the editor's own
// entries kept where --keep names none.
palconv::QuantiseOptions quantise_options(const Options::Quantising &given);

// A truecolour picture quantised on a thread of its own, started when it is made; stopped, if it
// still runs, when it goes.
class QuantisingPreview final : public preview::Quantising {
  public:
    struct Work {
        palconv::QuantiseEntry quantise = nullptr;
        png::RgbaImage picture;
        pc::Registers base{};
        palconv::QuantiseOptions options;
        bool editor_entries_kept = false; // no --keep: the note names them
        std::filesystem::path file;
    };
    explicit QuantisingPreview(Work work);
    ~QuantisingPreview() override;
    QuantisingPreview(const QuantisingPreview &) = delete;
    QuantisingPreview &operator=(const QuantisingPreview &) = delete;

    const std::string &name() const override { return name_; }
    int width() const override { return work_.picture.width; }
    int height() const override { return work_.picture.height; }
    int percent() const override { return percent_.load(); }
    bool finished() const override { return finished_.load(std::memory_order_acquire); }
    const std::string &failure() const override { return failure_; }
    const preview::Picture &picture() const override { return start_.picture; }
    std::span<const uint8_t, 768> registers() const override { return registers_; }
    const std::vector<std::string> &notes() const override { return start_.notes; }
    void set_wake(std::function<void()> wake) override;

  private:
    void run();
    void wake();

    Work work_;
    std::string name_;
    std::atomic<int> percent_{0};
    std::atomic<bool> finished_{false};
    std::atomic<bool> stop_{false};
    std::mutex wake_mutex_;
    std::function<void()> wake_;
    // Written by the thread before finished_ is set, read only after.
    std::string failure_;
    PreviewStart start_;
    pc::Registers registers_{};
    std::thread thread_; // last: it starts when everything else is there
};

// Reads options.preview; an empty string on success, else a message naming the file. A truecolour
// picture is quantised by the module found beside `executable`
// (palette/quantise/quantise_module.h): before this returns, or, given `later`, on a thread of its
// own that `later` receives, `start.picture` then being a blank picture of its size.
files::Outcome load_preview(const Options &options, const std::filesystem::path &executable,
                            PreviewStart &start,
                            std::unique_ptr<QuantisingPreview> *later = nullptr);

// A truecolour picture opened while the editor runs (dropped on the window), quantised on a thread
// of its own onto `base`, the registers as they are, with the command line's quantising options;
// null, with the reason in `failed`, when the file is no truecolour PNG or the quantiser cannot be
// loaded.
std::unique_ptr<QuantisingPreview> quantise_later(const Options &options,
                                                  const std::filesystem::path &executable,
                                                  const std::filesystem::path &file,
                                                  std::span<const uint8_t, pc::kDacBytes> base,
                                                  std::string &failed);

// The quantising options that differ from the defaults, as the command line gives them
// (`--keep none --colours 64`), so that a recording's replay quantises the same way.
std::string quantise_arguments(const Options &options);

// The words a recording's replay line needs beside --script (the picture with how it was
// quantised, and the PALETTE with its --bank): what the session's start colours came from,
// each file's name quoted where a shell would split it (text/shell_word.h).
std::string replay_arguments(const Options &options);

} // namespace host
