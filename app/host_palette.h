// app/host_palette.h — the one way a host sets the editor's working palette (undo, redo, the colour
// tools), and reads which entries are active and marked.
//
// pal is the working palette: the main loop copies it from the colour registers when it starts,
// and every change (a drag on a colour button, Dither, Load) changes pal and writes it whole to
// the registers; the next change goes on from pal, or from the registers, which then agree. A
// host that puts back an earlier palette therefore sets both at once, here, and nothing else.
// It may do so only while the PC reports the program waiting in its main loop
// (pc::Machine::waits_on_pointer_alone): there no drag holds a component it read before, no
// dialog is open, and every command starts from pal and the registers afresh. The grid and the
// swatch show the new colours through the registers; the readout beside the buttons is drawn
// again (drawrgbnums, as a selection draws it), so after an undo or a redo it shows the active
// colour's values as they are, not the ones undone.
#pragma once

#include <cstdint>

// Sets pal to `colours` (768 bytes, red, green and blue per entry) and the colour registers to
// pal, and draws the readout of the active colour.
void set_working_palette(const uint8_t *colours);

// The entries the colour tools work on, read and nothing else: the active colour (a left click's
// entry, framed) and the range marker (a right click's). Both are 0 until the first click picks
// another entry. Read under the same rule as above, while the program waits in its main loop,
// where a click cannot be half done.
void selected_entries(uint8_t *active, uint8_t *marker);

// Before a host runs the program again after it ended by itself (File, Exit, then Keep editing
// in the host's question): the editor's state as its static initialisation leaves it, so the
// program starts as it did at first (no active colour or marker drawn, both 0, done 0). Its
// start copies the colour registers into pal, so the host puts the colours in the registers.
void start_afresh();
