// tests/menu/menu_test_support.h — a mode-13h screen with the 6x6 test font and an empty menu
// table, menu tables set up by hand, and menu files written into the temporary folder.
#pragma once

#include "gfx/font.h"
#include "gfx/graphics.h"
#include "menu/menus.h"
#include "pc/machine.h"
#include "support/temp_folder.h"
#include "support/test_font.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test {

struct MenuText {
    std::string title; // as the table holds it (a title read from a full line ends in '\n')
    std::vector<std::string> items;
};

inline void clear_menu_table() {
    nummenus = 0;
    std::memset(menu, 0, sizeof menu);
    std::memset(menulength, 0, sizeof menulength);
}

// Fills the table by hand; titles get the line feed a title line leaves in them.
inline void set_menus(const std::vector<MenuText> &menus) {
    clear_menu_table();
    nummenus = static_cast<uint8_t>(menus.size());
    for (std::size_t m = 0; m < menus.size(); ++m) {
        std::string title = menus[m].title + "\n";
        std::memcpy(menu[m][0], title.c_str(), title.size() + 1);
        menulength[m] = static_cast<int16_t>(menus[m].items.size());
        for (std::size_t j = 0; j < menus[m].items.size(); ++j) {
            std::memcpy(menu[m][j + 1], menus[m].items[j].c_str(), menus[m].items[j].size() + 1);
        }
    }
}

// The entry's text up to its NUL, or all 20 bytes when it has none.
inline std::string entry_text(int m, int j) {
    const char *text = reinterpret_cast<const char *>(menu[m][j]);
    return std::string(text, strnlen(text, sizeof menu[m][j]));
}

inline std::vector<uint8_t> screen_copy() {
    return std::vector<uint8_t>(vmem, vmem + pc::kDisplayBytes);
}

// A file in a temporary folder of its own holding the given bytes, removed again at the end of
// the test.
class TempFile {
  public:
    explicit TempFile(const std::string &bytes) {
        std::ofstream out(path_, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string name() const { return path_.string(); }

  private:
    test::TempFolder folder_{"menu"};
    std::filesystem::path path_ = folder_ / "menu.mnu";
};

inline void load_menu_bytes(const std::string &bytes) {
    TempFile file(bytes);
    load_menus(file.name().c_str());
}

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::machine().power_on();
        initscrn(19);
        install_test_font(6, 6);
        clear_menu_table();
    }
    void TearDown() override { unload_font(); }
};

} // namespace test
