// gfx/palette.h — the VGA colour registers, through the DAC ports and the BIOS.
#pragma once

#include <cstdint>

void read_palette(uint8_t index, int8_t *r, int8_t *g, int8_t *b);
void set_palette(const int8_t *palette); // all 768 bytes, from register 0
void palette(int16_t c, int8_t r, int8_t g, int8_t b);
