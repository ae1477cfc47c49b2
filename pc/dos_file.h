// pc/dos_file.h — the program's fopen: a C stream over a file of the PC's disk.
//
// A DOS program's C library opens a file by asking DOS (INT 21h) and then reads, writes and
// closes it through a FILE; here dos_fopen asks the machine's disk (pc/disk.h) and returns a
// FILE whose reads, writes and close go to the disk, so the program keeps its fread, fgetc,
// fgets, ungetc, fwrite, fputc and fclose exactly as they are and makes no call of the host's
// file API. The stream is made with fopencookie, which the GNU C library and musl (the C library
// of the web build) both have. Chosen over a FILE-like type of our own, which would have changed
// every stdio call of the program, and over the host's fopen, which would let the program
// around the disk.
//
// Modes: "r", "rb" read; "w", "wb" write (the file is replaced when the stream is closed, and
// fclose returns EOF when that failed). Any other mode fails, as does a name the disk cannot
// open; the answer is then null, as fopen's.
#pragma once

#include <cstdio>

FILE *dos_fopen(const char *filename, const char *mode);
