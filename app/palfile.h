// app/palfile.h — opening and writing palette files without losing one.
//
// Palette files are 768 raw bytes. Reading refuses a folder (the C library opens one for reading
// here and every read then fails, which would look like a load of nothing) and a pipe or socket
// (opening one waits for a writer, which would hang the editor); devices read as before.
//
// Writing never truncates an existing palette before the new one is safely on disk: the bytes go
// to a fresh file in the target's own folder, which replaces the target by rename only after the
// write, the flush and the close all succeeded; on any failure the fresh file is removed and the
// old one is untouched. That needs what the stream functions cannot do (look at what a name is,
// make a unique file, rename), hence <sys/stat.h>, mkstemp and rename here and nowhere else. A
// target that exists but is not a plain file (a device, a pipe) cannot be replaced that way and
// is written directly, as a stream opened with "wb". A read-only target stays refused, as it was.
#pragma once

#include <cstdint>
#include <cstdio>

inline constexpr int8_t palsaved = 0;      // the file holds the palette
inline constexpr int8_t palnotcreated = 1; // no file could be made; nothing changed
inline constexpr int8_t palnotwritten = 2; // writing failed; any old file is as it was

// fopen(filename, "rb"), or null when that fails or filename names a folder, pipe or socket.
FILE *openpalette(const char *filename);

// Writes the 768 bytes of palette to filename; palsaved, palnotcreated or palnotwritten.
int8_t savepalette(const char *filename, const uint8_t *palette);
