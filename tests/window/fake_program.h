// tests/window/fake_program.h — a small program for the window host's tests.
//
// It talks to the PC only through the services a real-mode program uses (pc/services.h) and
// says what it saw, one line at a time, through `fake::say`:
//   started                    with start_in_text_mode: still in text mode, waiting for a line
//                              on standard input before it sets mode 13h
//   ready                      mode 13h set, screen drawn, cursor shown, waiting for input
//   press X Y                  a left press seen, at driver X (0..639), Y (0..199)
//   release X Y                the left button let go
//   dragging, drag DX DY       a press in the top band (rows 0..19) is a drag: the cursor is
//                              hidden ("dragging"), mickeys are summed until the release, the
//                              pointer is put back where the drag began and the cursor shown
//                              again ("drag" and the sums)
//   key N                      a byte from DOS character input
//   polls N                    after 'p': input polls made so far ('h' hides the cursor,
//                              's' shows it)
//   text / graphics            after 'm': mode 3 is set, then (after a line on standard
//                              input) mode 13h again
//   bye                        after 'q': the program writes its dump and ends by itself
// The screen is filled with entry 1; register 1 is (10, 20, 30), register 15 (the cursor's
// body) (63, 40, 0) and register 0 black. Each press paints its pixel with entry 200 + n; each
// key k sets register k to (k, n, 63 - n) mod 64; each drag sets register 100's red to its
// vertical mickeys divided by 5, clamped to 0..63 (n counts the events so far). So the dump
// at the end depends on every step of input, and a replayed recording must reproduce it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace fake {

inline constexpr uint8_t kBackground = 1;
inline constexpr int kDragBand = 20; // rows 0..19

// Where the program's lines go (standard output in the fake executable).
extern std::function<void(const std::string &)> say;
// Where 'q' writes the dump (64,000 bytes of display memory, then the 768 DAC bytes).
extern std::string dump_path;
// Where 'm' waits between text mode and mode 13h (a line on standard input in the executable).
extern std::function<void()> wait_in_text_mode;
extern bool start_in_text_mode;

void program();

} // namespace fake
