// input/mouse.cpp — the mouse driver in screen coordinates.
#include "input/mouse.h"

#include "pc/services.h"

// Each readmousediff overwrites both counts and adds nothing up, so use them before the next call.
vectortype mousediff;

// Serves the calls that need no input beyond the function number in AX, and hands back all
// registers so that each caller picks its own.
static REGS mousecall(uint16_t function) {
    REGS regs;
    regs.ax = function;
    int86(0x33, regs);
    return regs;
}

void initmouse() {
    mousecall(0x00); // the driver's answer (installed, buttons) is not used
}

void showmouse(int16_t onoff) {
    // The driver counts hides: every hide needs its own show.
    mousecall(onoff != 0 ? 0x01 : 0x02);
}

int16_t mousex() {
    // The cast to signed comes before the shift, so a negative x stays negative: 639 gives 319,
    // and FFFEh gives -1.
    return static_cast<int16_t>(static_cast<int16_t>(mousecall(0x03).cx) >> 1);
}

int16_t mousey() {
    return static_cast<int16_t>(mousecall(0x03).dx);
}

int8_t buttonpressed() {
    // The low byte is the button mask: bit 0 left, bit 1 right.
    return static_cast<int8_t>(mousecall(0x03).bx & 0xFF);
}

void setmousepos(int16_t x, int16_t y) {
    REGS regs;
    regs.ax = 0x04;
    regs.cx = static_cast<uint16_t>(x << 1);
    regs.dx = static_cast<uint16_t>(y);
    int86(0x33, regs);
}

void readmousediff() {
    // The driver clears its counts when they are read, so each movement is delivered once.
    const REGS regs = mousecall(0x0B);
    mousediff.deltax = static_cast<int16_t>(regs.cx);
    mousediff.deltay = static_cast<int16_t>(regs.dx);
}

void setmouselimits(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    REGS regs;
    regs.ax = 0x07;
    regs.cx = static_cast<uint16_t>(x1 << 1);
    regs.dx = static_cast<uint16_t>(x2 << 1);
    int86(0x33, regs);
    // AX is loaded again because function 08h sets the vertical range, as 07h set the horizontal
    // one.
    regs.ax = 0x08;
    regs.cx = static_cast<uint16_t>(y1);
    regs.dx = static_cast<uint16_t>(y2);
    int86(0x33, regs);
}

int8_t turnoffmouse() {
    return static_cast<int8_t>(mousecall(0x1F).ax & 0xFF);
}
