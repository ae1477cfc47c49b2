// Tests of how hue13 finds its window host, libhue13-window.so: beside itself (a build tree),
// in ../lib/hue13 (an installed tree), and, when it is in neither, the one line that says so;
// and that the module ends the program through the executable's own runtime.
#include "tests/window/window_support.h"
#include "tests/window/xsession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(WindowModule, FoundBesideTheExecutableOrInItsLibFolderAndNamedWhenMissing) {
    struct Case {
        const char *what;
        const char *module_folder; // relative to the tree's top; nullptr: no module
        const char *said;          // what the one line of standard error says
    };
    const Case cases[] = {
        // Without a display the loaded host says so; that it speaks shows it was loaded.
        {"beside the executable", "bin", "no display to open a window on"},
        {"installed", "lib/hue13", "no display to open a window on"},
        {"missing", nullptr, "cannot load the window host (libhue13-window.so is neither in"},
    };
    for (const Case &c : cases) {
        test::TempFolder tree;
        fs::create_directories(tree / "bin");
        fs::copy_file(fs::path(HUE13_BINARY_DIR) / "hue13", tree / "bin" / "hue13");
        if (c.module_folder != nullptr) {
            fs::create_directories(tree / c.module_folder);
            fs::copy_file(fs::path(HUE13_BINARY_DIR) / "libhue13-window.so",
                          tree / c.module_folder / "libhue13-window.so");
        }
        xtest::Child::Options options;
        options.folder = tree.path();
        options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
        options.stderr_file = tree / "stderr.txt";
        xtest::Child hue13({(tree / "bin" / "hue13").string()}, options);
        EXPECT_EQ(hue13.wait().value_or(-1), 1) << c.what;
        const std::vector<std::string> lines = test::read_lines(tree / "stderr.txt");
        ASSERT_FALSE(lines.empty()) << c.what;
        EXPECT_NE(lines[0].find(c.said), std::string::npos) << c.what << ": " << lines[0];
        EXPECT_NE(lines[0].find("--script"), std::string::npos) << c.what << ": " << lines[0];
    }
}

// The executable carries a C++ runtime of its own, the module uses the shared one: a
// pc::ProgramEnd the module threw itself would be caught by the other runtime, which then counts
// -1 uncaught exceptions. The module calls pc::end_program instead (pc/host_link.h), so it needs
// no type information of ProgramEnd: its mangled name in the module means a throw or a catch.
TEST(WindowModule, ThrowsAndCatchesNoProgramEndOfItsOwn) {
    const std::string module = test::read_file(fs::path(HUE13_BINARY_DIR) / "libhue13-window.so");
    ASSERT_GT(module.size(), 100000U);
    EXPECT_EQ(module.find("N2pc10ProgramEndE"), std::string::npos);
}

} // namespace
