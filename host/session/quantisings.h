// host/session/quantisings.h — the pictures being quantised while the editor runs, followed for
// the desk.
//
// A window host does not wait for a truecolour picture's quantising (host/preview/quantising.h)
// before it shows it: the picture's preview opens blank, in its size, and the work goes on on a
// thread of its own. Two kinds are followed here:
//   - the start's picture (a truecolour --preview): its colours become the editor's at its first
//     wait in its main loop, as a PALETTE's would be (no undo step, nothing unsaved); the host
//     holds the person's steps until they are there (start_working());
//   - a picture dropped or picked while editing (open()): quantised onto the registers as they
//     were then, the editor's own entries kept; its colours, in the entries whose colours the
//     quantiser changed, become one undo step (quantised_picture.h). A picture opened after it
//     lets it go.
// While either works, the status line says how far it is (the desk's quantising()) and the
// preview's title too (title_note()); a start that failed leaves "not quantised" there, and
// editing goes on in the colours it started in. What goes wrong, and what the quantiser has to
// say, goes to `say` (standard error).
#pragma once

#include "host/preview/picture.h"
#include "host/preview/quantising.h"
#include "host/session/desk.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace pc {
class Machine;
}

namespace session {

// Quantises `file` onto `base` on a thread of its own; why not in `failed` when it cannot be
// (the quantiser cannot be loaded, the file is no picture).
using QuantisePicture = std::function<std::unique_ptr<preview::Quantising>(
    const std::filesystem::path &file, std::span<const uint8_t, 768> base, std::string &failed)>;
using Say = std::function<void(const std::string &)>;

class Quantisings {
  public:
    // `wake` runs on a quantising thread whenever the work has news (the host's wait wakes).
    explicit Quantisings(std::function<void()> wake = {}) : wake_(std::move(wake)) {}
    ~Quantisings();
    Quantisings(const Quantisings &) = delete;
    Quantisings &operator=(const Quantisings &) = delete;

    // The start's picture being quantised (the host's, not taken over), shown as `file`.
    void start(preview::Quantising *work, std::filesystem::path file);
    // Whether the start's colours are still to come; whether its work is still going on.
    bool start_pending() const { return start_ != nullptr; }
    bool start_working() const { return start_ != nullptr && !start_->finished(); }
    // Once the start's work is finished and the program waits in its main loop: its colours set
    // through the bridge and its picture shown (or its failure told); the finished work, null
    // before.
    const preview::Quantising *take_start(Desk &desk, const pc::Machine &machine, const Say &say);

    // A picture dropped or picked: an indexed one is shown as it stands, any other quantised
    // through `quantise` onto `base`. The picture the preview shows now (a blank one of its size
    // while it is quantised), or none, with why in `why`.
    std::optional<preview::Picture> open(Desk &desk, const std::filesystem::path &file,
                                         std::span<const uint8_t, 768> base,
                                         const QuantisePicture &quantise, std::string &why);
    bool dropped_working() const { return dropped_ != nullptr; }

    // The host's look: how far the work is, to the desk; a dropped picture that is finished goes
    // to the desk (Desk::put_quantised) or its failure to `say`. The file of a picture whose
    // colours came, when one did.
    std::optional<std::filesystem::path> follow(Desk &desk, const Say &say);
    // What the preview's title says of the work now: "quantising 42%", "not quantised", nothing.
    std::string title_note() const;

  private:
    void let_go_dropped(Desk &desk);

    std::function<void()> wake_;
    preview::Quantising *start_ = nullptr;
    std::filesystem::path start_file_;
    bool start_failed_ = false;
    std::unique_ptr<preview::Quantising> dropped_;
    pc::Registers dropped_base_{}; // the registers it is quantised onto
    std::filesystem::path dropped_file_;
};

} // namespace session
