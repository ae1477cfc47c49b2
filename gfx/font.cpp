// gfx/font.cpp — the bitmap font, its bit-packed file, and text drawing.
#include "gfx/font.h"

#include "gfx/graphics.h"
#include "pc/dos_file.h"
#include "pc/services.h"

#include <cstring>

// Keeps one font in memory as a table of 256 separately allocated glyphs, loads and saves it bit
// by bit, and paints strings from it into the frame buffer. Loading takes its pixels from readbit;
// saving passes them to writebit and closes with the end marker. drawtext lets movetext consume
// control codes and hands each other character to putfont. The table and the two sizes are shared
// state and must agree, since text spacing and the saved pixel count come from the sizes.
uint8_t **font = nullptr;
uint8_t xfontsize = 0;
uint8_t yfontsize = 0;

uint8_t load_font(const char *name) {
    FILE *fin = dos_fopen(name, "rb");
    if (fin == nullptr) {
        return 0;
    }
    // A file that ends before its sizes gives 255 for each, which is refused below.
    const uint8_t newx = static_cast<uint8_t>(std::fgetc(fin));
    const uint8_t newy = static_cast<uint8_t>(std::fgetc(fin));
    if (newx == 0 || newx > max_xfontsize || newy == 0 || newy > max_yfontsize) {
        std::fclose(fin);
        return 0;
    }
    xfontsize = newx;
    yfontsize = newy;
    if (font != nullptr) {
        unload_font();
    }

    const int pixels = xfontsize * yfontsize;
    uint8_t bad = 0;
    font = static_cast<uint8_t **>(mem_alloc(256 * sizeof(uint8_t *)));
    if (font == nullptr) {
        bad = 1;
    } else {
        // The loop carries on after a failure so that all 256 entries are assigned; the cleanup
        // below tests each one against null before freeing it.
        for (int c = 0; c < 256; c++) {
            font[c] = static_cast<uint8_t *>(mem_alloc(static_cast<size_t>(pixels + 2)));
            if (font[c] == nullptr) {
                bad = 1;
            }
        }
        if (bad) {
            for (int c = 0; c < 256; c++) {
                if (font[c] != nullptr) {
                    mem_free(font[c]);
                }
            }
            mem_free(font);
            font = nullptr;
        }
    }
    if (!bad) {
        for (int c = 0; c < 256; c++) {
            uint8_t *glyph = font[c];
            glyph[0] = xfontsize;
            glyph[1] = yfontsize;
            // Past the end of the file readbit gives -1, kept as 255: a set pixel.
            for (int n = 2; n < pixels + 2; n++) {
                glyph[n] = static_cast<uint8_t>(readbit(fin));
            }
        }
    }
    std::fclose(fin);
    return bad ? 0 : 1;
}

void unload_font() {
    if (font == nullptr) {
        return;
    }
    for (int c = 0; c < 256; c++) {
        if (font[c] != nullptr) {
            mem_free(font[c]);
        }
    }
    mem_free(font);
    font = nullptr;
}

void save_font(const char *name) {
    if (font == nullptr) {
        return;
    }
    FILE *fout = dos_fopen(name, "wb");
    if (fout == nullptr) {
        return;
    }
    std::fputc(xfontsize, fout);
    std::fputc(yfontsize, fout);
    // The pixel count comes from the font's sizes, not from each glyph's size bytes.
    const int pixels = xfontsize * yfontsize;
    for (int c = 0; c < 256; c++) {
        for (int n = 2; n < pixels + 2; n++) {
            // Reducing to 0 or 1 matters: a pixel stored as 255 would become -1 as an int8_t,
            // which writebit takes for the end marker.
            writebit(fout, font[c][n] != 0 ? 1 : 0);
        }
    }
    // The bits of 256 glyphs fill whole bytes (7 x 13 pixels give 23,296 bits, 2,912 bytes), so
    // the marker adds one zero byte of its own.
    writebit(fout, -1);
    std::fclose(fout);
}

void putfont(int16_t x1, int16_t y1, const uint8_t *picture, uint8_t colour, int8_t mode) {
    if (font == nullptr || picture == nullptr) {
        return;
    }
    const int x2 = x1 + picture[0] - 1;
    const int y2 = y1 + picture[1] - 1;
    // The remainder keeps the sign of the mode: 7 acts as 0, -7 as 0, -1..-6 draw nothing.
    mode = static_cast<int8_t>(mode % 7);
    if (mode < 0) {
        return;
    }
    int n = 2;
    for (int y = y1; y <= y2; y++) {
        const int dy = (y << 8) + (y << 6);
        // n advances in the loop header, so a pixel skipped by continue still uses up its picture
        // byte and a clipped glyph keeps its shape.
        for (int x = x1; x <= x2; x++, n++) {
            if (x < 0 || x > 319 || y < 0 || y > 199) {
                continue;
            }
            const int madd = dy + x;
            uint8_t &p = vmem[madd];
            if (picture[n] != 0) {
                // Modes 0 and 4 treat set pixels alike; they differ on clear ones, which 0
                // blackens in the branch below and 4 leaves alone.
                switch (mode) {
                case 0:
                case 4:
                    p = colour;
                    break;
                case 1:
                    p = static_cast<uint8_t>(p ^ colour);
                    break;
                case 2:
                    p = static_cast<uint8_t>(p | colour);
                    break;
                case 3:
                    p = static_cast<uint8_t>(p & colour);
                    break;
                case 5:
                    if (p == 0) {
                        p = colour;
                    }
                    break;
                case 6:
                    p = static_cast<uint8_t>(p + colour);
                    break;
                default:
                    break;
                }
            } else if (mode == 0 || mode == 3) {
                p = 0; // the cell's background
            }
        }
    }
}

// Applies one control code to the position and returns true, or returns false for a character to
// draw. A tab is a fixed jump of four cells, not a stop: with 6-pixel glyphs x goes from 10 to 34.
// Code 10 keeps x, while 13 also resets it to initx.
static bool movetext(uint8_t code, int16_t &x, int16_t &y, int16_t initx) {
    switch (code) {
    case 8:
        x = static_cast<int16_t>(x - xfontsize);
        return true;
    case 9:
        x = static_cast<int16_t>(x + 4 * xfontsize);
        return true;
    case 10:
        y = static_cast<int16_t>(y + yfontsize);
        return true;
    case 11:
        y = static_cast<int16_t>(y + 4 * yfontsize);
        return true;
    case 13:
        x = initx;
        y = static_cast<int16_t>(y + yfontsize);
        return true;
    default:
        return false;
    }
}

void drawtext(int16_t x, int16_t y, const uint8_t *string, uint8_t colour, int8_t mode) {
    if (font == nullptr) {
        return;
    }
    const size_t length = std::strlen(reinterpret_cast<const char *>(string));
    const int16_t initx = x;
    size_t n = 0;
    while (n < length) {
        // Control characters move the position; any number of them may come in a row, and
        // nothing is drawn after the last of them at the end of the string.
        while (movetext(string[n], x, y, initx)) {
            n++;
            if (n == length) {
                return;
            }
        }
        const uint8_t charval = string[n];
        putfont(x, y, font[charval], colour, mode);
        x = static_cast<int16_t>(x + xfontsize);
        n++;
    }
}

// Gathers bits in static storage and writes a byte at the eighth; the first bit gets weight 128,
// so 1, 0, 1 and five zeros give 160.
void writebit(FILE *fout, int8_t bitval) {
    static uint8_t bit[8];
    static uint8_t numbits = 0;

    if (bitval == -1) {
        // The end marker fills the pending byte with 0 bits, or makes a whole 0 byte.
        while (numbits < 8) {
            bit[numbits] = 0;
            numbits++;
        }
    } else {
        bit[numbits] = bitval != 0 ? 1 : 0;
        numbits++;
    }
    if (numbits == 8) {
        uint8_t byte = 0;
        for (int k = 0; k < 8; k++) {
            byte = static_cast<uint8_t>(byte | (bit[k] << (7 - k)));
        }
        std::fputc(byte, fout);
        numbits = 0;
    }
}

// Returns the highest unread bit and subtracts it, so byte stays below 1 << bitsleft and one
// comparison tests the next bit. With 160: 160 >= 128 gives 1 and leaves 32, 32 < 64 gives 0, 32
// >= 32 gives 1. At the end of the file bitsleft stays 0, so the next call tries fgetc again.
int8_t readbit(FILE *fin) {
    static uint8_t byte = 0;
    static uint8_t bitsleft = 0;

    if (bitsleft == 0) {
        const int c = std::fgetc(fin);
        if (c == EOF) {
            return -1;
        }
        byte = static_cast<uint8_t>(c);
        bitsleft = 8;
    }
    bitsleft--;
    const int power = 1 << bitsleft;
    if (byte >= power) {
        byte = static_cast<uint8_t>(byte - power);
        return 1;
    }
    return 0;
}
