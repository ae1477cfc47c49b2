// pc/services.h — the machine as the program sees it: interrupts, ports, memory and the heap.
//
// The program reaches the hardware only through these calls, as a real-mode program reaches the
// BIOS, DOS and the mouse driver through software interrupts and the VGA through its ports.
// Register values follow the services' own conventions (AH/AL are the high/low bytes of AX).
// Every input service (INT 33h functions 3 and 0Bh, INT 21h functions 08h and 0Bh, INT 16h
// function 02h, port 60h) counts as a poll for idle detection, and a poll may hand control to
// the host, which delivers input or ends the program (see pc/machine.h). While a test has the
// call log on (pc/call_log.h), each call is recorded there in order.
#pragma once

#include <cstddef>
#include <cstdint>

struct REGS {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

// INT intno with the registers in `regs`; the service's answer comes back in `regs`. Setting mode
// 13h also loads the resident palette, if any (pc/resident_palette.h).
// Served: 09h, 10h (AH 00h, 02h, 0Fh; AX 1010h), 16h (AH 02h; AX 0305h),
// 21h (AH 02h, 08h, 0Bh), 33h (AX 0, 1, 2, 3, 4, 7, 8, 0Bh, 1Fh). Others do nothing.
void int86(uint8_t intno, REGS &regs);

// Port I/O: 3C7h, 3C8h, 3C9h (DAC), 40h, 43h (timer), 60h (keyboard data). Others read as FFh.
void outportb(uint16_t port, uint8_t value);
uint8_t inportb(uint16_t port);

// Disabling and enabling interrupts around timer programming (CLI, STI): nothing to mask here.
void disable_interrupts();
void enable_interrupts();

// The mode-13h display memory at A000:0000 (64,000 bytes), fixed for the whole run.
uint8_t *display_memory();

// The BIOS data area word at 0040:006Ch: the low word of the tick count.
uint16_t bios_tick_word();

// The heap, as the program's malloc, strdup and free. Every block is counted, so a test can make
// the Nth allocation fail (pc/heap.h) and the machine can release what a program left behind.
void *mem_alloc(std::size_t bytes);
char *mem_strdup(const char *text);
void mem_free(void *block);
