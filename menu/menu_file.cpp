// menu/menu_file.cpp — the menu table and its reading from the menu file.
#include "gfx/font.h"
#include "menu/menu_text.h"
#include "menu/menus.h"
#include "pc/dos_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

uint8_t nummenus = 0;
uint8_t menu[3][20][20] = {};
int16_t menulength[3] = {};

// fgets of a stream opened in text mode on DOS: a carriage return followed by a line feed arrives
// as the line feed alone, so a menu file with DOS line ends reads as one with plain line feeds.
// At most size - 1 characters, up to and including the line feed, then the NUL.
static char *textgets(char *line, int size, FILE *fin) {
    int n = 0;
    while (n < size - 1) {
        int c = getc(fin);
        if (c == EOF) {
            break;
        }
        if (c == '\r') {
            int next = getc(fin);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                ungetc(next, fin);
            }
        }
        line[n++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    if (n == 0) {
        return nullptr;
    }
    line[n] = 0;
    return line;
}

// One line of at most size - 1 characters into entry. A read that fails (end of file) leaves the
// entry as it was.
static bool readline(uint8_t *entry, int size, FILE *fin) {
    char line[20];
    if (textgets(line, size, fin) == nullptr) {
        return false;
    }
    memcpy(entry, line, strlen(line) + 1);
    return true;
}

// A count line as atoi reads it; a negative count counts as 0.
static int16_t readcount(FILE *fin, bool *ok) {
    uint8_t buffer[5];
    *ok = readline(buffer, 5, fin);
    if (!*ok) {
        return 0;
    }
    int16_t count = static_cast<int16_t>(atoi(reinterpret_cast<const char *>(buffer)));
    return count < 0 ? 0 : count;
}

void load_menus(const char *filename) {
    FILE *fin = dos_fopen(filename, "r");
    if (fin == nullptr) {
        return;
    }
    bool ok;
    uint8_t wanted = static_cast<uint8_t>(readcount(fin, &ok));
    if (wanted > 3) {
        wanted = 3;
    }
    uint8_t m = 0;
    bool ended = !ok;
    while (!ended && m < wanted) {
        if (!readline(menu[m][0], 20, fin)) {
            break;
        }
        int16_t count = readcount(fin, &ok);
        if (!ok) {
            break;
        }
        // Items beyond the 19th are read into a scratch entry and passed over.
        uint8_t surplus[20];
        int16_t j = 1;
        while (j <= count) {
            uint8_t *entry = j <= 19 ? menu[m][j] : surplus;
            if (!readline(entry, 20, fin)) {
                ended = true;
                break;
            }
            size_t length = strlen(reinterpret_cast<const char *>(entry));
            if (length > 0) {
                entry[length - 1] = 0;
            }
            j++;
        }
        menulength[m] = static_cast<int16_t>(j - 1 > 19 ? 19 : j - 1);
        m++;
    }
    nummenus = m;
    fclose(fin);
}

uint16_t maxmnuarea() {
    uint16_t w = 0;
    uint16_t h = 0;
    for (int16_t m = 0; m < nummenus; m++) {
        if (static_cast<uint16_t>(menulength[m]) > h) {
            h = static_cast<uint16_t>(menulength[m]);
        }
        for (int16_t j = 1; j <= menulength[m]; j++) {
            uint16_t length = static_cast<uint16_t>(entrylength(menu[m][j]));
            if (length > w) {
                w = length;
            }
        }
    }
    uint16_t width = static_cast<uint16_t>(w * xfontsize + 4);
    uint16_t height = static_cast<uint16_t>(h * yfontsize + 4);
    return static_cast<uint16_t>(static_cast<uint32_t>(width) * height);
}
