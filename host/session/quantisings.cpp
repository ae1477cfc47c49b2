// host/session/quantisings.cpp — the pictures being quantised while the editor runs.
#include "host/session/quantisings.h"

#include "host/session/quantised_picture.h"
#include "host/session/status_text.h"
#include "pc/machine.h"

#include <algorithm>

namespace session {

Quantisings::~Quantisings() {
    // The start's work belongs to the host and can outlive this object, so its wake is taken off
    // here.
    if (start_ != nullptr) {
        start_->set_wake({});
    }
    if (dropped_) {
        dropped_->set_wake({});
    }
}

void Quantisings::start(preview::Quantising *work, std::filesystem::path file) {
    start_ = work;
    start_file_ = std::move(file);
    // With no wake given, the host has to find the news by asking.
    if (start_ != nullptr && wake_) {
        start_->set_wake(wake_);
    }
}

const preview::Quantising *Quantisings::take_start(Desk &desk, const pc::Machine &machine,
                                                   const Say &say) {
    if (start_ == nullptr || !start_->finished() || !machine.waits_on_pointer_alone()) {
        return nullptr;
    }
    // Emptying start_ first makes start_pending() false, and a later call returns null, so the
    // work is handed back once.
    preview::Quantising *done = std::exchange(start_, nullptr);
    done->set_wake({});
    if (!done->failure().empty()) {
        // Editing goes on in the colours it started in; the preview stays blank and says so.
        start_failed_ = true;
        say(done->failure());
        desk.session().tell(done->failure());
    } else {
        for (const std::string &note : done->notes()) {
            say(note);
        }
        // The colours go straight through the bridge and not through Session::apply, which would
        // make an undo step of them.
        if (desk.bridge().set_palette) {
            desk.bridge().set_palette(done->registers().data());
        }
        desk.session().show_picture(done->picture(), start_file_);
    }
    // Reached after a failure as well as a success, as the work is over either way.
    desk.quantised();
    return done;
}

std::optional<preview::Picture> Quantisings::open(Desk &desk, const std::filesystem::path &file,
                                                  std::span<const uint8_t, 768> base,
                                                  const QuantisePicture &quantise,
                                                  std::string &why) {
    preview::Picture picture;
    // A failure here does not yet mean a bad file: a truecolour picture fails too, and the
    // quantiser gets its try next.
    const files::Outcome indexed = preview::load_picture(file, picture);
    std::unique_ptr<preview::Quantising> work;
    if (!indexed) {
        std::string failed;
        if (quantise) {
            work = quantise(file, base, failed);
        }
        if (!work) {
            // The quantiser's own reason is preferred; without a quantiser, or when it gives none,
            // the loader's reason stands.
            why = failed.empty() ? indexed.why : failed;
            return std::nullopt;
        }
        picture = {work->width(), work->height(),
                   std::vector<uint8_t>(static_cast<std::size_t>(work->width()) *
                                            static_cast<std::size_t>(work->height()),
                                        0)};
    }
    // This waits until no failure can return any more, so a file that cannot be opened leaves the
    // earlier picture's work going.
    let_go_dropped(desk);
    start_failed_ = false; // the preview shows this picture now
    if (!work) {
        desk.session().show_picture(picture, file);
        return picture;
    }
    dropped_ = std::move(work);
    // The registers are copied because follow() compares the result with this same base, long
    // after the person may have changed them.
    std::copy(base.begin(), base.end(), dropped_base_.begin());
    dropped_file_ = file;
    if (wake_) {
        dropped_->set_wake(wake_);
    }
    return picture;
}

void Quantisings::let_go_dropped(Desk &desk) {
    if (dropped_) {
        // The wake comes off before the work is destroyed, so that work being dropped does not
        // wake the host.
        dropped_->set_wake({});
        dropped_.reset();
        desk.quantised();
    }
}

std::optional<std::filesystem::path> Quantisings::follow(Desk &desk, const Say &say) {
    // When both works are going, the dropped picture is reported after the start's.
    if (start_working()) {
        desk.quantising(start_->name(), start_->percent());
    }
    if (!dropped_) {
        return std::nullopt;
    }
    if (!dropped_->finished()) {
        desk.quantising(dropped_->name(), dropped_->percent());
        return std::nullopt;
    }
    // Moving the work out makes dropped_working() false at once, and the local owner destroys it
    // on either return below.
    const std::unique_ptr<preview::Quantising> done = std::move(dropped_);
    done->set_wake({});
    if (!done->failure().empty()) {
        desk.quantised();
        say(done->failure());
        return std::nullopt;
    }
    for (const std::string &note : done->notes()) {
        say(note);
    }
    desk.put_quantised(quantised_onto(*done, dropped_base_, dropped_file_),
                       "quantised " + done->name());
    return dropped_file_;
}

std::string Quantisings::title_note() const {
    // The dropped picture comes before the start's, and a failed start shows only when neither is
    // working. Opening another picture clears that last note.
    if (dropped_) {
        return quantising_title(dropped_->percent());
    }
    if (start_working()) {
        return quantising_title(start_->percent());
    }
    return start_failed_ ? "not quantised" : "";
}

} // namespace session
