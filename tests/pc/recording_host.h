// tests/pc/recording_host.h — a host that counts what the machine asks of it, a fixture that
// gives each test a freshly powered machine, and a call of a service by its registers.
//
// Each wait runs the test's idle action, or ends the program when there is none.
#pragma once

#include "pc/machine.h"
#include "pc/services.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace test {

// INT intno with these registers; the registers the service answers with.
inline REGS call(uint8_t intno, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    REGS r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    int86(intno, r);
    return r;
}

class RecordingHost : public pc::HostLink {
  public:
    std::function<void(pc::Machine &)> idle_action;
    int polls = 0, idles = 0, mode_sets = 0;
    uint8_t mode_at_last_set = 0;

    void on_poll(pc::Machine &) override { ++polls; }
    void on_idle(pc::Machine &m) override {
        ++idles;
        if (!idle_action) {
            throw pc::ProgramEnd{};
        }
        idle_action(m);
    }
    void on_mode_set(pc::Machine &m) override {
        ++mode_sets;
        mode_at_last_set = m.video().mode();
    }
};

// Powers the one machine on before each test and leaves it without a host and heap blocks after.
class MachineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::machine().attach(nullptr);
        pc::machine().resident_palette().clear();
        pc::machine().power_on();
    }
    void TearDown() override {
        pc::machine().heap().release_all();
        pc::machine().attach(nullptr);
    }
    pc::Machine &m() { return pc::machine(); }
};

} // namespace test
