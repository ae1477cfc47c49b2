// app/palfile.cpp — opening and writing palette files.

#include "app/palfile.h"

#include "pc/dos_file.h"

FILE *openpalette(const char *filename) {
    return dos_fopen(filename, "rb");
}

int8_t savepalette(const char *filename, const uint8_t *palette) {
    FILE *fptr = dos_fopen(filename, "wb");
    if (fptr == nullptr) {
        return palnotcreated;
    }
    // The file is replaced when the stream is closed, so a failed close is a failed save.
    bool good = std::fwrite(palette, 768, 1, fptr) == 1;
    good = (std::fclose(fptr) == 0) && good;
    return good ? palsaved : palnotwritten;
}
