// pc/services.cpp — the machine as the program sees it: interrupts, ports, memory and the heap.
#include "pc/services.h"

#include "pc/machine.h"

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

constexpr uint8_t kVideoInt = 0x10;
constexpr uint8_t kKeyboardIrqInt = 0x09;
constexpr uint8_t kKeyboardInt = 0x16;
constexpr uint8_t kDosInt = 0x21;
constexpr uint8_t kMouseInt = 0x33;
constexpr uint16_t kTimerCommandPort = 0x43;
constexpr uint16_t kTimerChannel0Port = 0x40;
constexpr uint16_t kKeyboardDataPort = 0x60;

uint8_t high(uint16_t word) {
    return static_cast<uint8_t>(word >> 8);
}
uint8_t low(uint16_t word) {
    return static_cast<uint8_t>(word & 0xFF);
}
// Replaces only the low half, so an AL result leaves AH as the program set it.
void set_low(uint16_t &word, uint8_t value) {
    word = static_cast<uint16_t>((word & 0xFF00) | value);
}
void set_high(uint16_t &word, uint8_t value) {
    word = static_cast<uint16_t>((word & 0x00FF) | (value << 8));
}
// Registers are unsigned while mouse values are signed: 0xFFFF here is -1, and as_word turns it
// back.
int16_t as_signed(uint16_t word) {
    return static_cast<int16_t>(word);
}
uint16_t as_word(int16_t value) {
    return static_cast<uint16_t>(value);
}

// Entries of the call log, made only while a test has it on. The values come as initializer
// lists, so a call with the log off allocates nothing: every port write of a palette goes by here.
void record_call(pc::CallLog &log, pc::Service service, uint16_t function,
                 std::initializer_list<int> arguments, std::initializer_list<int> results) {
    log.record({service, function, std::vector<int>(arguments), std::vector<int>(results), {}});
}

inline void log_call(pc::Machine &m, pc::Service service, uint16_t function,
                     std::initializer_list<int> arguments, std::initializer_list<int> results = {}) {
    if (m.call_log().on()) [[unlikely]] {
        record_call(m.call_log(), service, function, arguments, results);
    }
}

void mouse_function(pc::Machine &m, REGS &regs);

void video_service(pc::Machine &m, REGS &regs) {
    // Matched on the whole of AX, ahead of the switch on AH, because only this subfunction of 10h
    // is served. Red comes in DH, green in CH and blue in CL.
    if (regs.ax == 0x1010) {
        m.dac().set_register(low(regs.bx), high(regs.dx), high(regs.cx), low(regs.cx));
        log_call(m, pc::Service::kVideo, 0x1010,
                 {low(regs.bx), high(regs.dx), high(regs.cx), low(regs.cx)});
        return;
    }
    switch (high(regs.ax)) {
    case 0x00:
        // Logged first, so the entry stands ahead of anything the host does in on_mode_set.
        log_call(m, pc::Service::kVideo, 0x00, {low(regs.ax)});
        m.video().set_mode(low(regs.ax), m.dac());
        // The resident colours must follow set_mode, which loads the standard registers and would
        // overwrite them.
        if (m.video().graphics()) {
            m.resident_palette().load_into(m.dac());
        }
        m.call_log().screen_set_by_machine();
        // The host is told last, when the mode and registers are final. It may throw ProgramEnd
        // from here, so no step of the switch may come after this call.
        if (pc::HostLink *host = m.host()) {
            host->on_mode_set(m);
        }
        break;
    case 0x02:
        m.video().set_text_cursor(high(regs.dx), low(regs.dx));
        log_call(m, pc::Service::kVideo, 0x02, {high(regs.dx), low(regs.dx)});
        break;
    case 0x0F: {
        const uint8_t columns = m.video().graphics() ? 40 : 80;
        // AH holds the columns and AL the mode: mode 13h gives 0x2813, text mode 3 gives 0x5003.
        regs.ax = static_cast<uint16_t>((columns << 8) | m.video().mode());
        set_high(regs.bx, 0); // display page 0
        log_call(m, pc::Service::kVideo, 0x0F, {}, {low(regs.ax)});
        break;
    }
    default:
        break;
    }
}

void mouse_service(pc::Machine &m, REGS &regs) {
    const uint16_t function = regs.ax;
    // The call overwrites registers, so the log needs copies from before it: function 0, for one,
    // turns AX into 0xFFFF.
    const REGS in = regs;
    mouse_function(m, regs);
    if (!m.call_log().on()) {
        return;
    }
    switch (function) {
    case 0x00:
        log_call(m, pc::Service::kMouse, function, {}, {regs.ax, regs.bx});
        break;
    case 0x01:
    case 0x02:
        log_call(m, pc::Service::kMouse, function, {});
        break;
    case 0x03:
        log_call(m, pc::Service::kMouse, function, {},
                 {as_signed(regs.cx), as_signed(regs.dx), regs.bx});
        break;
    case 0x04:
    case 0x07:
    case 0x08:
        log_call(m, pc::Service::kMouse, function, {as_signed(in.cx), as_signed(in.dx)});
        break;
    case 0x0B:
        log_call(m, pc::Service::kMouse, function, {}, {as_signed(regs.cx), as_signed(regs.dx)});
        break;
    case 0x1F:
        log_call(m, pc::Service::kMouse, function, {}, {regs.ax});
        break;
    default:
        // A function the driver does not serve is still logged with its inputs, though it changes
        // no register.
        log_call(m, pc::Service::kMouse, function, {in.bx, in.cx, in.dx});
        break;
    }
}

void mouse_function(pc::Machine &m, REGS &regs) {
    pc::MouseDriver &mouse = m.mouse();
    switch (regs.ax) {
    case 0x00:
        mouse.reset();
        regs.ax = 0xFFFF; // a driver is installed
        regs.bx = 3;      // with three buttons
        break;
    case 0x01:
        mouse.show();
        break;
    case 0x02:
        mouse.hide();
        break;
    case 0x03:
        // The poll comes before the registers are filled, because the host may move the pointer or
        // change the buttons during it; the program then gets the new state from this same call.
        // The poll can also throw ProgramEnd, leaving the registers as they were.
        m.poll(pc::kPollPointer);
        regs.cx = as_word(mouse.x());
        regs.dx = as_word(mouse.y());
        regs.bx = mouse.buttons();
        break;
    case 0x04:
        mouse.set_position(as_signed(regs.cx), as_signed(regs.dx));
        break;
    case 0x07:
        mouse.set_x_range(as_signed(regs.cx), as_signed(regs.dx));
        break;
    case 0x08:
        mouse.set_y_range(as_signed(regs.cx), as_signed(regs.dx));
        break;
    case 0x0B: {
        // Polling first lets motion delivered by the host be returned at once. It also lets the
        // idle detector see the pending counts before read_motion clears them.
        m.poll(pc::kPollMotion);
        const pc::MotionCounts counts = mouse.read_motion();
        regs.cx = as_word(counts.dx);
        regs.dx = as_word(counts.dy);
        break;
    }
    case 0x1F:
        regs.ax = as_word(mouse.disable());
        break;
    default:
        break;
    }
}

void dos_service(pc::Machine &m, REGS &regs) {
    pc::Keyboard &keyboard = m.keyboard();
    switch (high(regs.ax)) {
    case 0x02:
        m.console().push_back(static_cast<char>(low(regs.dx)));
        set_low(regs.ax, low(regs.dx));
        // The logged number joins interrupt and function: 0x2102 is INT 21h, function 02h.
        log_call(m, pc::Service::kKeyboard, 0x2102, {low(regs.dx)});
        break;
    case 0x08:
        // Taking the byte is a poll too, so a program that reads keys as fast as they come
        // still lets the host see it.
        do {
            // This is the blocking wait. With the idle detector on, a run of unchanged polls hands
            // control to the host, which delivers input or ends the program; with no host
            // attached, Machine::poll throws ProgramEnd, so the loop does not hang.
            m.poll(pc::kPollKeyboard);
        } while (!keyboard.char_ready());
        // The loop has made sure a byte is there, so a 0 comes from the keystroke itself. An
        // extended key with scan code 48h gives 0 now and 48h on the next call.
        set_low(regs.ax, keyboard.read_char().value_or(0));
        log_call(m, pc::Service::kKeyboard, 0x2108, {}, {low(regs.ax)});
        break;
    case 0x0B:
        m.poll(pc::kPollKeyboard);
        // Only looks: the byte stays queued for function 08h. A scan code still owed from an
        // extended key counts as ready.
        set_low(regs.ax, keyboard.char_ready() ? 0xFF : 0x00);
        log_call(m, pc::Service::kKeyboard, 0x210B, {}, {low(regs.ax)});
        break;
    default:
        break;
    }
}

void keyboard_service(pc::Machine &m, REGS &regs) {
    // Only subfunction 05h of function 03h is served, hence the test on all of AX. BL is the rate
    // and BH the delay; set_typematic masks both to their ranges.
    if (regs.ax == 0x0305) {
        m.keyboard().set_typematic(low(regs.bx), high(regs.bx));
        log_call(m, pc::Service::kKeyboard, 0x1603, {low(regs.bx), high(regs.bx)});
        return;
    }
    if (high(regs.ax) == 0x02) {
        // Reading the flags counts as a keyboard poll, so a program that waits on Shift alone can
        // still be found idle.
        m.poll(pc::kPollKeyboard);
        set_low(regs.ax, m.keyboard().shift_flags());
        log_call(m, pc::Service::kKeyboard, 0x1602, {}, {low(regs.ax)});
    }
}

} // namespace

// The registers carry the arguments in and the results out. An interrupt or function not served
// here leaves them unchanged. Services that read input poll the machine, so ProgramEnd can pass
// through this call.
void int86(uint8_t intno, REGS &regs) {
    pc::Machine &m = pc::machine();
    switch (intno) {
    case kKeyboardIrqInt:
        // Queues the scan code latched at port 60h as a keystroke if it is a key press. There is
        // no poll, since the program is not waiting here.
        m.keyboard().process_port60();
        log_call(m, pc::Service::kKeyboard, 0x0900, {});
        break;
    case kVideoInt:
        video_service(m, regs);
        break;
    case kKeyboardInt:
        keyboard_service(m, regs);
        break;
    case kDosInt:
        dos_service(m, regs);
        break;
    case kMouseInt:
        mouse_service(m, regs);
        break;
    default:
        break;
    }
}

void outportb(uint16_t port, uint8_t value) {
    pc::Machine &m = pc::machine();
    // Logged ahead of the switch, so writes to ports that no device here takes are recorded as
    // well.
    log_call(m, pc::Service::kPort, port, {value});
    switch (port) {
    case pc::kDacReadIndexPort:
    case pc::kDacWriteIndexPort:
    case pc::kDacDataPort:
        m.dac().write_port(port, value);
        break;
    case kTimerCommandPort:
    case kTimerChannel0Port:
        m.timer().write_port(port, value);
        break;
    default:
        break;
    }
}

uint8_t inportb(uint16_t port) {
    pc::Machine &m = pc::machine();
    switch (port) {
    case pc::kDacReadIndexPort:
    case pc::kDacWriteIndexPort:
    case pc::kDacDataPort:
        return m.dac().read_port(port);
    case kKeyboardDataPort:
        // Polled before the read, so a scan code the host latches during the poll is the one
        // returned. The DAC ports above are no input service and do not poll.
        m.poll(pc::kPollKeyboard);
        return m.keyboard().port60();
    default:
        // An unserved port reads as all ones, as an undriven PC bus does.
        return 0xFF;
    }
}

// The PC raises no interrupt that could land between the timer's port writes, so masking them
// changes nothing; the calls stay where the program makes them.
void disable_interrupts() {}
void enable_interrupts() {}

// Writes through this pointer reach the display without any call to the machine; the idle detector
// finds them by comparing pixels at the end of a run.
uint8_t *display_memory() {
    return pc::machine().video().memory();
}

uint16_t bios_tick_word() {
    // The word wraps from 65535 to 0, so elapsed time has to be taken as a 16-bit unsigned
    // difference.
    return static_cast<uint16_t>(pc::machine().timer().ticks() & 0xFFFF);
}

// The block is uninitialised, and null when the allocation fails or is made to fail. It must go
// back through mem_free, because the heap tracks it.
void *mem_alloc(std::size_t bytes) {
    return pc::machine().heap().allocate(bytes);
}

char *mem_strdup(const char *text) {
    if (text == nullptr) {
        return nullptr;
    }
    // One byte more for the terminator: "abc" takes 4. The copy comes from the machine's heap, so
    // it counts as an allocation and is released if the host ends the program.
    const std::size_t bytes = std::strlen(text) + 1;
    auto *copy = static_cast<char *>(pc::machine().heap().allocate(bytes));
    if (copy != nullptr) {
        std::memcpy(copy, text, bytes);
    }
    return copy;
}

void mem_free(void *block) {
    pc::machine().heap().release(block);
}
