// gfx/palette.cpp — the VGA colour registers, through the DAC ports and the BIOS.
#include "gfx/palette.h"

#include "pc/services.h"

void read_palette(uint8_t index, int8_t *r, int8_t *g, int8_t *b) {
    outportb(0x3C7, index);
    const int8_t Rtemp = static_cast<int8_t>(inportb(0x3C9));
    const int8_t Gtemp = static_cast<int8_t>(inportb(0x3C9));
    const int8_t Btemp = static_cast<int8_t>(inportb(0x3C9));
    *r = Rtemp;
    *g = Gtemp;
    *b = Btemp;
}

void set_palette(const int8_t *palette) {
    // One burst from register 0, red, green, blue each; the bytes go out as they are.
    outportb(0x3C8, 0);
    for (int n = 0; n < 768; n++) {
        outportb(0x3C9, static_cast<uint8_t>(palette[n]));
    }
}

void palette(int16_t c, int8_t r, int8_t g, int8_t b) {
    // The remainder keeps the sign: a negative component goes out as its low 8 bits, whose low
    // 6 bits are still the component modulo 64.
    r = static_cast<int8_t>(r % 64);
    g = static_cast<int8_t>(g % 64);
    b = static_cast<int8_t>(b % 64);
    REGS regs;
    regs.ax = 0x1010;
    regs.bx = static_cast<uint16_t>(c);
    regs.dx = static_cast<uint16_t>(static_cast<uint8_t>(r) << 8);
    regs.cx = static_cast<uint16_t>((static_cast<uint8_t>(g) << 8) | static_cast<uint8_t>(b));
    int86(0x10, regs);
}
