// pc/machine.cpp — the emulated PC as a host sees it.
#include "pc/machine.h"

namespace pc {

void Machine::power_on() {
    video_.set_mode(kTextMode, dac_);
    mouse_.reset();
    mouse_.set_buttons(0);
    keyboard_.clear();
    keyboard_.set_shift_flags(0);
    timer_.reset();
    idle_.set_enabled(true);
    idle_.restart();
    heap_.reset_counters();
    console_.clear();
    call_log_ = CallLog{};
    disk_.close_all();
}

void Machine::poll(PollKind kind) {
    if (host_ != nullptr) {
        host_->on_poll(*this);
    }
    if (!idle_.poll(*this, kind)) {
        return;
    }
    if (host_ == nullptr) {
        // Nobody could ever answer: waiting would hang the process.
        end_program();
    }
    host_->on_idle(*this);
    idle_.restart();
}

bool Machine::waits_on_pointer_alone() const {
    return idle_.last_wait_kinds() == kPollPointer && mouse_.buttons() == 0 && mouse_.visible() &&
           video_.graphics();
}

Machine &machine() {
    static Machine instance;
    static const bool powered = (instance.power_on(), true);
    (void)powered;
    return instance;
}

namespace {

// Attaches a host for the length of a run and puts back whatever was attached before.
class HostAttachment {
  public:
    HostAttachment(Machine &machine, HostLink &host)
        : machine_(machine), previous_(machine.host()) {
        machine_.attach(&host);
    }
    HostAttachment(const HostAttachment &) = delete;
    HostAttachment &operator=(const HostAttachment &) = delete;
    ~HostAttachment() { machine_.attach(previous_); }

  private:
    Machine &machine_;
    HostLink *previous_;
};

} // namespace

void end_program() {
    throw ProgramEnd{};
}

bool run_program(HostLink &host, const std::function<void()> &entry) {
    Machine &m = machine();
    const uint8_t mode = m.video().mode();
    const HostAttachment attachment(m, host);
    m.idle().restart();
    try {
        entry();
        return true;
    } catch (const ProgramEnd &) {
        m.heap().release_all();
        m.video().set_mode(mode, m.dac());
        try {
            host.on_mode_set(m);
        } catch (const ProgramEnd &) {
            // The program has ended already.
        }
        return false;
    }
}

} // namespace pc
