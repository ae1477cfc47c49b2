// tests/hardening/editor_run.h — the whole editor run in-process, in a folder of its own.
//
// An EditorFolder is a fresh temporary folder, made the current one, holding start-up files of
// the test's own making: the test font at a size of the test's choice, a menu file whose layout
// the test knows (File: Load, Save as..., Exit; Colour: Dither) and a 7 x 10 button picture. A
// file can be replaced before the run. EditorRun runs program_main there against a StepHost on
// a freshly powered machine with the program's globals as at process start, and the screen
// positions of the titles and items follow from the font size.
#pragma once

#include "app/editor.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "hardening/program_state.h"
#include "pc/machine.h"
#include "support/step_host.h"
#include "support/temp_folder.h"
#include "support/test_font.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace hardening {

using Bytes = std::vector<uint8_t>;

inline constexpr std::string_view kMenuFile =
    "2\nFile\n3\nLoad\nSave as...\nExit\nColour\n1\nDither\n";
inline constexpr int kLoad = 1, kSaveAs = 2, kExit = 3; // items of File
inline constexpr int kDither = 1;                       // the item of Colour

// The 7 x 10 button picture: its two size bytes and 70 pixels of colours 16 and up.
inline Bytes button_picture() {
    Bytes picture{7, 10};
    for (int n = 0; n < 70; ++n) {
        picture.push_back(static_cast<uint8_t>(16 + n % 9));
    }
    return picture;
}

inline Bytes screen() {
    const auto pixels = pc::machine().video().pixels();
    return {pixels.begin(), pixels.end()};
}

class EditorFolder {
  public:
    explicit EditorFolder(uint8_t font_width = 6, uint8_t font_height = 6)
        : font_width_(font_width), font_height_(font_height) {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        // The font file is written from the in-memory test font by the program's own writer.
        font = nullptr;
        test::install_test_font(font_width, font_height);
        save_font("6x6.blf");
        unload_font();
        write("MORWA.MNU", std::string(kMenuFile));
        write("BUTTON.PIC", button_picture());
    }
    ~EditorFolder() {
        std::error_code ignored;
        std::filesystem::current_path(old_, ignored);
    }
    EditorFolder(const EditorFolder &) = delete;
    EditorFolder &operator=(const EditorFolder &) = delete;

    void write(const std::string &name, const Bytes &bytes) const {
        std::ofstream(folder_ / name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void write(const std::string &name, const std::string &text) const {
        write(name, Bytes(text.begin(), text.end()));
    }
    bool exists(const std::string &name) const { return std::filesystem::exists(folder_ / name); }
    Bytes read(const std::string &name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    const std::filesystem::path &path() const { return folder_; }

    // Where to click: menu title m (0 File, 1 Colour) and item k of menu m.
    int title_x(int m) const { return 2 + font_width_ + m * 5 * font_width_; }
    int title_y() const { return 2; }
    int item_x(int m) const { return title_x(m) + font_width_; }
    int item_y(int k) const { return font_height_ + 2 + (k - 1) * font_height_ + font_height_ / 2; }

    // Steps that choose item k of menu m: open the menu, then click the item.
    void choose(test::StepHost &host, int m, int k) const {
        host.click(title_x(m), title_y()).click(item_x(m), item_y(k));
    }

  private:
    uint8_t font_width_, font_height_;
    std::filesystem::path old_;
    test::TempFolder temp_{"hardening"};
    std::filesystem::path folder_ = temp_.path();
};

// The machine powered on and the program's globals as at process start, ready for a run.
inline void fresh_machine() {
    test::reset_program_state();
    pc::machine().power_on();
}

// Runs the editor against the host's steps; true when it ended by itself. After a run the host
// ended, the machine has released every block, and the font pointer is cleared with it.
inline bool run_editor(test::StepHost &host) {
    const bool ended = host.run(program_main);
    if (!ended) {
        font = nullptr;
    }
    return ended;
}

} // namespace hardening
