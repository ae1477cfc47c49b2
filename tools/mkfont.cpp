// tools/mkfont.cpp — mkfont, which builds the font file from the glyph sheet.
//
//   mkfont SHEET OUT
//
// The sheet's glyphs go into the program's font table and the program's own font writer saves
// them, so the file is exactly what the program reads. Exit status: 0 done, 1 a faulty sheet or
// a file that could not be written (the message names it), 2 a bad command line.
#include "files/native_file_system.h"
#include "gfx/font.h"
#include "pc/machine.h"
#include "tools/font_table.h"
#include "tools/glyph_sheet.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr int kExitBadFile = 1;
constexpr int kExitUsage = 2;

int fail(const std::string &message) {
    std::fprintf(stderr, "mkfont: %s\n", message.c_str());
    return kExitBadFile;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkfont SHEET OUT\n");
        return kExitUsage;
    }
    files::mount_current_folder(pc::machine().disk());
    const std::filesystem::path out = argv[2];
    tools::GlyphSheet sheet;
    if (files::Outcome fault = tools::read_glyph_sheet(argv[1], sheet); !fault) {
        return fail(fault.why);
    }
    if (files::Outcome fault = tools::install_font(sheet); !fault) {
        return fail(std::string(argv[1]) + ": " + fault.why);
    }
    // The writer reports nothing, so the file is checked afterwards: a stale one must not pass.
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
    save_font(out.c_str());
    unload_font();
    const auto expected = static_cast<std::uintmax_t>(2 + 32 * sheet.width * sheet.height + 1);
    std::error_code error;
    const std::uintmax_t written = std::filesystem::file_size(out, error);
    if (error || written != expected) {
        return fail(out.string() + ": could not be written");
    }
    return 0;
}
