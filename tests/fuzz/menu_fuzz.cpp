// tests/fuzz/menu_fuzz.cpp — a menu file from anywhere: read, the bar drawn, every menu opened
// and closed.
//
// The input is the menu file. The table it gives stays within its limits; with a 6 x 6 font and
// with the largest accepted one (7 x 13), the main loop's buffer of maxmnuarea() + 2 bytes takes
// every drop-down's screen area, the hit tests answer within range, and closing a drop-down puts
// the screen back exactly as it was before it opened (only the area it covered when one of its
// items holds a character that moves the text, such as a tab or a carriage return).
#include "fuzz_support.h"

#include "gfx/font.h"
#include "menu/menus.h"
#include "pc/services.h"
#include "support/test_font.h"

#include <cstring>

namespace {

struct Font {
    uint8_t **glyphs;
    uint8_t width, height;
};

// Both fonts are made once and kept on the program heap for the whole run.
Font make_font(uint8_t width, uint8_t height) {
    font = nullptr;
    test::install_test_font(width, height);
    Font made{font, width, height};
    font = nullptr;
    return made;
}

Font g_fonts[2];
std::size_t g_font_blocks = 0;

void use(const Font &f) {
    font = f.glyphs;
    xfontsize = f.width;
    yfontsize = f.height;
}

void check_table() {
    fuzz::require(nummenus <= 3, "at most three menus");
    for (int m = 0; m < nummenus; ++m) {
        fuzz::require(menulength[m] >= 0 && menulength[m] <= 19, "0 to 19 items a menu");
        for (int j = 0; j <= menulength[m]; ++j) {
            fuzz::require(std::memchr(menu[m][j], 0, sizeof menu[m][j]) != nullptr,
                          "every entry ends within its 20 bytes");
        }
    }
}

// Whether an item of menu m holds a character that moves the text position: its text may then
// be drawn outside the drop-down, where closing it does not reach.
bool moves_text(int16_t m) {
    for (int j = 1; j <= menulength[m]; ++j) {
        for (const uint8_t *c = menu[m][j]; *c != 0; ++c) {
            if (*c == 8 || *c == 9 || *c == 10 || *c == 11 || *c == 13) {
                return true;
            }
        }
    }
    return false;
}

void open_and_close_every_menu(uint8_t *undermenu, uint16_t area) {
    for (int16_t x = -2; x < 330; x = static_cast<int16_t>(x + 3)) {
        for (int16_t y : {int16_t{0}, static_cast<int16_t>(yfontsize + 3),
                          static_cast<int16_t>(yfontsize + 4)}) {
            const int8_t cm = current_menu(x, y);
            fuzz::require(cm == -1 || (cm >= 0 && cm < nummenus), "a title hit names a menu");
        }
    }
    for (int16_t cm = 0; cm < nummenus; ++cm) {
        const std::vector<uint8_t> before = fuzz::screen();
        int16_t menux = 0;
        int16_t menuy = 0;
        open_menu(cm, undermenu, &menux, &menuy);
        fuzz::require(undermenu[0] * undermenu[1] <= area,
                      "a drop-down's area fits the buffer sized by maxmnuarea");
        const int16_t length = menulength[cm];
        for (int16_t dy = -1; dy <= undermenu[1] + 1; ++dy) {
            const auto my = static_cast<int16_t>(menuy + dy);
            const int8_t hit = on_open_menu(static_cast<int16_t>(menux + 1), my, menux, menuy,
                                            undermenu[0], undermenu[1]);
            const int8_t option = current_option(my, menuy, length);
            fuzz::require(option >= 0 && option <= length, "an item hit names an item or none");
            fuzz::require(hit == 0 || (dy >= 0 && dy < undermenu[1]),
                          "a drop-down hit lies on the drop-down");
        }
        int16_t menu_open = cm;
        close_menu(undermenu, menux, menuy, &menu_open);
        fuzz::require(menu_open == -1, "closing leaves no menu open");
        const std::vector<uint8_t> after = fuzz::screen();
        if (moves_text(cm)) {
            for (int y = menuy; y < menuy + undermenu[1]; ++y) {
                for (int x = menux; x < menux + undermenu[0]; ++x) {
                    if (x >= 0 && x < 320 && y >= 0 && y < 200) {
                        const auto n = static_cast<std::size_t>(y * 320 + x);
                        fuzz::require(after[n] == before[n],
                                      "closing a drop-down restores the area it covered");
                    }
                }
            }
        } else {
            fuzz::require(after == before, "closing a drop-down restores the screen");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    g_fonts[0] = make_font(6, 6);
    g_fonts[1] = make_font(max_xfontsize, max_yfontsize);
    g_font_blocks = pc::machine().heap().live_blocks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    // The table as it is at program start.
    nummenus = 0;
    std::memset(menu, 0, sizeof menu);
    std::memset(menulength, 0, sizeof menulength);
    fuzz::power_on_in_mode_13h();

    const std::string file = fuzz::scratch().write("MENU.MNU", {data, size});
    use(g_fonts[0]);
    load_menus(file.c_str());
    check_table();

    for (const Font &f : g_fonts) {
        use(f);
        initscrn(19);
        const uint16_t area = maxmnuarea();
        auto *undermenu = static_cast<uint8_t *>(mem_alloc(area + 2u));
        fuzz::require(undermenu != nullptr, "the drop-down buffer can be had");
        drawmenus();
        open_and_close_every_menu(undermenu, area);
        mem_free(undermenu);
    }
    font = nullptr;
    fuzz::require(pc::machine().heap().live_blocks() == g_font_blocks, "every block is freed");
    return 0;
}
