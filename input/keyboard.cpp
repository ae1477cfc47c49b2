// input/keyboard.cpp — keyboard, timer and text-cursor services, and sgn.
#include "input/keyboard.h"

#include "pc/services.h"

uint8_t getch() {
    REGS regs;
    regs.ax = 0x0800; // DOS character input without echo
    int86(0x21, regs);
    return static_cast<uint8_t>(regs.ax & 0xFF);
}

uint8_t kbhit() {
    REGS regs;
    regs.ax = 0x0B00; // DOS input status: AL = FFh while a character waits
    int86(0x21, regs);
    return (regs.ax & 0xFF) != 0 ? 1 : 0;
}

uint8_t readkbd() {
    if (!kbhit()) {
        // The BIOS handler takes the byte still latched at port 60h as a new keystroke.
        REGS regs;
        int86(0x09, regs);
    }
    return kbhit() ? getch() : 0;
}

int8_t blackcharstatus() {
    REGS regs;
    regs.ax = 0x0200; // BIOS shift flags
    int86(0x16, regs);
    return static_cast<int8_t>(regs.ax & 0xFF);
}

int8_t kbscan() {
    return static_cast<int8_t>(inportb(0x60));
}

void set_keyboard_rate(uint8_t rate, uint8_t delay) {
    REGS regs;
    regs.ax = 0x0305;
    regs.bx = static_cast<uint16_t>(((delay % 4) << 8) | (rate % 32));
    int86(0x16, regs);
}

void drawchar(uint8_t c) {
    REGS regs;
    regs.ax = 0x0200;
    regs.dx = c;
    int86(0x21, regs);
}

void locate(int8_t x, int8_t y) {
    REGS regs;
    regs.ax = 0x0200;
    regs.bx = 0; // display page 0
    regs.dx = static_cast<uint16_t>((static_cast<uint8_t>(y) << 8) | static_cast<uint8_t>(x));
    int86(0x10, regs);
}

uint16_t counter() {
    return bios_tick_word();
}

void set_count_rate(int16_t rate) {
    if (rate < 19) {
        rate = 19; // the slowest rate a 16-bit divisor gives
    }
    disable_interrupts();
    const uint16_t divisor = static_cast<uint16_t>(1193180L / rate);
    outportb(0x43, 0x34); // channel 0, low byte then high byte, rate generator, binary
    outportb(0x40, static_cast<uint8_t>(divisor & 0xFF));
    outportb(0x40, static_cast<uint8_t>(divisor >> 8));
    enable_interrupts();
}

int8_t sgn(int16_t val) {
    if (val > 0) {
        return 1;
    }
    if (val < 0) {
        return -1;
    }
    return 0;
}
