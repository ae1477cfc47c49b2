// app/palfile.h — opening and writing palette files.
//
// Palette files are 768 raw bytes. Both go through the PC's disk (pc/dos_file.h), which refuses
// what cannot hold a palette (a folder, a pipe) and never replaces a palette before the new one is
// safely written: a failed save leaves any old file as it was.
#pragma once

#include <cstdint>
#include <cstdio>

inline constexpr int8_t palsaved = 0;      // the file holds the palette
inline constexpr int8_t palnotcreated = 1; // no file could be made; nothing changed
inline constexpr int8_t palnotwritten = 2; // writing failed; any old file is as it was

// The palette file opened for reading, or null when it cannot be.
FILE *openpalette(const char *filename);

// Writes the 768 bytes of palette to filename; palsaved, palnotcreated or palnotwritten.
int8_t savepalette(const char *filename, const uint8_t *palette);
