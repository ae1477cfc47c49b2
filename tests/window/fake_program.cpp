// tests/window/fake_program.cpp — a small program for the window host's tests.
#include "tests/window/fake_program.h"

#include "pc/services.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace fake {

// A polling loop reads the mouse and keyboard through software interrupts, answers by writing to
// display memory and the DAC, and reports what it saw through say. The hooks below are read while
// program() runs, so a caller sets them first; their defaults do nothing. The counters polls and
// events feed the reported lines and painted colours, so program() zeroes them on entry and a
// repeated run starts from the same state.
std::function<void(const std::string &)> say = [](const std::string &) {};
std::string dump_path;
std::function<void()> wait_in_text_mode = [] {};
bool start_in_text_mode = false;

namespace {

uint64_t polls = 0;
int events = 0;

REGS call(uint8_t intno, uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
    REGS regs;
    regs.ax = ax;
    regs.cx = cx;
    regs.dx = dx;
    int86(intno, regs);
    return regs;
}

// The DAC takes the components in the order red, green, blue after its index.
void set_register(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
    outportb(0x3C8, index);
    outportb(0x3C9, r);
    outportb(0x3C9, g);
    outportb(0x3C9, b);
}

void enter_graphics() {
    call(0x10, 0x0013);
    // Setting the mode clears the screen and loads default colours, so the fill and the registers
    // must come after it.
    std::fill_n(display_memory(), 64000, kBackground);
    set_register(0, 0, 0, 0);
    set_register(kBackground, 10, 20, 30);
    set_register(15, 63, 40, 0);
}

struct Mouse {
    int16_t x, y;
    uint16_t buttons;
};

Mouse read_mouse() {
    ++polls;
    const REGS r = call(0x33, 0x0003);
    return {static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx), r.bx};
}

std::string at(const Mouse &m) {
    return std::to_string(m.x) + ' ' + std::to_string(m.y);
}

void drag(const Mouse &start) {
    call(0x33, 0x0002); // hide
    call(0x33, 0x000B); // motion before the drag does not count
    say("dragging");
    long dx = 0, dy = 0;
    while ((read_mouse().buttons & 1) != 0) {
        ++polls;
        const REGS r = call(0x33, 0x000B);
        // The counters are signed 16-bit values: 0xFFFB must add -5, not 65531.
        dx += static_cast<int16_t>(r.cx);
        dy += static_cast<int16_t>(r.dx);
    }
    call(0x33, 0x0004, static_cast<uint16_t>(start.x), static_cast<uint16_t>(start.y));
    call(0x33, 0x0001); // show
    // Upward motion is negative and clamps to 0; 57 gives 11, and 400 gives 80, clamped to 63.
    const long red = std::clamp(dy / 5, 0L, 63L);
    set_register(100, static_cast<uint8_t>(red), 0, 0);
    say("drag " + std::to_string(dx) + ' ' + std::to_string(dy));
}

void write_dump() {
    std::string bytes(display_memory(), display_memory() + 64000);
    // One read index is enough, because the DAC moves to the next register after every three
    // reads.
    outportb(0x3C7, 0);
    for (int i = 0; i < 768; ++i) {
        bytes.push_back(static_cast<char>(inportb(0x3C9)));
    }
    std::ofstream(dump_path, std::ios::binary) << bytes;
}

} // namespace

void program() {
    polls = 0;
    events = 0;
    if (start_in_text_mode) {
        say("started");
        wait_in_text_mode();
    }
    enter_graphics();
    call(0x33, 0x0000); // reset: centred, hidden
    call(0x33, 0x0001); // show
    say("ready");
    uint16_t held = 0;
    for (;;) {
        const Mouse m = read_mouse();
        if ((m.buttons & 1) != (held & 1)) {
            held = m.buttons;
            ++events;
            if ((held & 1) != 0 && m.y < kDragBand) {
                drag(m);
                // The drag has already consumed the release, so no "release" line follows it.
                held = 0;
                continue;
            }
            if ((held & 1) != 0) {
                // Driver x spans 640 across 320 pixels, hence the halving: x 101, y 50 paints
                // offset 16050. The entry stays within 200..249.
                display_memory()[m.y * 320 + m.x / 2] = static_cast<uint8_t>(200 + events % 50);
            }
            say(std::string((held & 1) != 0 ? "press " : "release ") + at(m));
        }
        held = m.buttons;
        ++polls;
        // Function 08h waits for a key, so calling it with none ready would stop the mouse
        // polling.
        if ((call(0x21, 0x0B00).ax & 0xFF) == 0) {
            continue;
        }
        const uint8_t key = static_cast<uint8_t>(call(0x21, 0x0800).ax & 0xFF);
        ++events;
        // Masking wraps the count: at event 70 green is 6 and blue is 57.
        set_register(key, static_cast<uint8_t>(key & 63), static_cast<uint8_t>(events & 63),
                     static_cast<uint8_t>((63 - events) & 63));
        say("key " + std::to_string(key));
        if (key == 'p') {
            say("polls " + std::to_string(polls));
        } else if (key == 'h') {
            call(0x33, 0x0002);
        } else if (key == 's') {
            call(0x33, 0x0001);
        } else if (key == 'm') {
            call(0x10, 0x0003);
            say("text");
            wait_in_text_mode();
            enter_graphics();
            say("graphics");
        } else if (key == 'q') {
            // The dump must precede the switch to text mode, which would replace the picture and
            // colours.
            write_dump();
            say("bye");
            call(0x10, 0x0003);
            return;
        }
    }
}

} // namespace fake
