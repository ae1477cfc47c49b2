// app/commands.h — the menu commands Exit, Dither, Load and Save as..., and palette files.
#pragma once

#include <cstdint>

void handle_option(int16_t mop, int16_t copt);
