// A Load or a Save that fails says why on the script host's standard error, in the system's
// words or with the file's line and the wrong value, while the editor's own message box says what
// it always said.
#include "editor_scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using editor::Menus;

TEST(FailureReasons, AFailedLoadOrSaveSaysWhyOnStandardError) {
    struct Case {
        const char *what;
        std::string script; // after the files are there
        std::string said;   // the line on standard error
        const char *box;    // what the editor's own message box says, as it always did
    };
    const Case cases[] = {
        {"a list with a value out of range", Menus::load("bad.gpl"),
         "hue13: bad.gpl:3: red '300' is out of range 0..255\n", "Unable to open file."},
        {"no such file", Menus::load("missing.pal"),
         "hue13: missing.pal: cannot open it: No such file or directory\n",
         "Unable to open file."},
        {"a folder", Menus::load("sub"), "hue13: sub: a folder, not a file\n",
         "Unable to open file."},
        {"a folder that is not there", Menus::save("nowhere/new.pal"),
         "hue13: nowhere/new.pal: cannot create it: No such file or directory\n",
         "Unable to create file."},
        {"a file marked read-only", Menus::save("kept.pal"),
         "hue13: kept.pal: cannot create it: Permission denied\n", "Unable to create file."},
    };
    const editor::Font font = editor::Font::startup();
    for (const Case &c : cases) {
        const editor::MenuScenario scenario;
        scenario.write_file("bad.gpl", "GIMP Palette\n0 0 0\n300 0 0\n");
        scenario.write_file("kept.pal", std::string(768, '\1'));
        std::filesystem::permissions(scenario.path("kept.pal"), std::filesystem::perms::owner_read |
                                                                    std::filesystem::perms::group_read |
                                                                    std::filesystem::perms::others_read);
        std::filesystem::create_directory(scenario.path("sub"));
        // The editor's message box waits for a key, and is shown after the reason is told.
        const test::RunResult r = scenario.run_script(c.script + "dump box.bin\nkey enter\nquit\n");
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
        EXPECT_EQ(r.err, c.said) << c.what;
        EXPECT_TRUE(editor::shows_box(scenario.read_dump("box.bin"), font, c.box)) << c.what;
    }
}

} // namespace
