// app/editor.h — the editor's shared state and its entry point.
//
// The grid edges are fixed by the static initialisation; pal is the working palette, copied
// from the colour registers when the main loop starts and written back whole after every change.
#pragma once

#include <cstdint>

extern int16_t minpalettex, minpalettey, maxpalettex, maxpalettey;
extern uint8_t pal[768];
extern uint8_t activecolour;
extern uint8_t range_marker;
extern uint8_t done;
extern uint8_t buttonpic[74];

// The program's main: one editing run from the mode switch to the mode restored.
void program_main();
