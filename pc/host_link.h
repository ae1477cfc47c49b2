// pc/host_link.h — what the PC asks of the host that puts it in front of a person or a script.
//
// The program runs on the caller's thread. Each poll of an input service calls on_poll; when the
// machine sees the program waiting (pc/idle.h) it calls on_idle, which delivers the next input,
// blocking if it must. A host ends the program by calling end_program from either call.
#pragma once

namespace pc {

class Machine;

struct ProgramEnd {}; // thrown to end the program, as closing the window does

// Throws ProgramEnd. The throw is compiled with the PC, beside run_program (machine.h), which
// catches it: the executable carries a C++ runtime of its own, apart from the shared one its
// window module uses (host/sdl/window_module.h), and an exception caught by another runtime
// than the one that threw it leaves the catcher counting one uncaught exception too few
// (std::uncaught_exceptions() at -1).
[[noreturn]] void end_program();

class HostLink {
  public:
    virtual ~HostLink() = default;
    virtual void on_poll(Machine &) {}
    virtual void on_idle(Machine &machine) = 0;
    virtual void on_mode_set(Machine &) {}
};

} // namespace pc
