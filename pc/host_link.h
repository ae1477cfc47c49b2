// pc/host_link.h — what the PC asks of the host that puts it in front of a person or a script.
//
// The program runs on the caller's thread. Each poll of an input service calls on_poll; when the
// machine sees the program waiting (pc/idle.h) it calls on_idle, which delivers the next input,
// blocking if it must. A host ends the program by throwing ProgramEnd from either call.
#pragma once

namespace pc {

class Machine;

struct ProgramEnd {}; // thrown by a host to end the program, as closing the window does

class HostLink {
  public:
    virtual ~HostLink() = default;
    virtual void on_poll(Machine &) {}
    virtual void on_idle(Machine &machine) = 0;
    virtual void on_mode_set(Machine &) {}
};

} // namespace pc
