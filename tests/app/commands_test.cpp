// tests/app/commands_test.cpp — the menu commands and the palette files.

#include "app_fixture.h"

#include "app/commands.h"
#include "app/grid.h"
#include "menu/menus.h"
#include "support/device_node.h"

#include <csignal>
#include <fstream>
#include <iterator>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using apptest::set_item;

using apptest::EditorInFolder;
using apptest::message_shown;
namespace fs = std::filesystem;

// A file that is missing or can't be opened gives an empty vector rather than an error, so a
// comparison with expected bytes fails instead of throwing.
std::vector<uint8_t> read_file(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An existing file is cut to nothing before the write, so an empty vector leaves a file of 0
// bytes, not the old contents.
void write_file(const fs::path &p, const std::vector<uint8_t> &bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Every value is below 64, so a colour register, which keeps 6 bits, holds it unchanged. With seed
// 3 the bytes run 3, 10, 17 and so on. Seeds that differ modulo 64 give patterns that differ in
// every byte, so a byte left over from another pattern shows up.
std::vector<uint8_t> pattern(std::size_t n, int seed) {
    std::vector<uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        v[i] = static_cast<uint8_t>((i * 7 + static_cast<std::size_t>(seed)) % 64);
    }
    return v;
}

// Returns a copy, so a snapshot taken before a command is not touched by what the command writes
// to pal.
std::vector<uint8_t> palette_now() {
    return {pal, pal + 768};
}

// Calls handle_option directly, with no menu picked on the screen. The steps must be queued in
// `host` beforehand, because the call comes back only when the command has returned or the host
// has given it up.
bool run_command(int16_t m, int16_t k, test::StepHost &host) {
    const bool returned = host.run([m, k] { handle_option(m, k); });
    if (!returned) {
        // The font's blocks went with the heap, but the pointer still holds their address.
        // install_distinct_font begins with unload_font, so the pointer is cleared first to keep
        // that call from working on released blocks.
        font = nullptr;
        apptest::install_distinct_font();
        ADD_FAILURE() << "menu " << m << " item " << k
                      << " never ended: " << host.why_not_returned();
    }
    return returned;
}

// A menu table as a menu file would give it: File (Load, Save as..., Exit), Colour (Dither).
class Commands : public EditorInFolder {
  protected:
    // The base class has to go first: it powers the machine on, sets the mode and the mouse and
    // installs the font, and draw_palette below draws on that screen.
    void SetUp() override {
        EditorInFolder::SetUp();
        nummenus = 2;
        set_item(0, 0, "File\n");
        set_item(0, 1, "Load");
        set_item(0, 2, "Save as...");
        set_item(0, 3, "Exit");
        // The length leaves out the title in entry 0: items 1 to 3 make 3.
        menulength[0] = 3;
        set_item(1, 0, "Colour\n");
        set_item(1, 1, "Dither");
        menulength[1] = 1;
        draw_palette();
        showmouse(1); // as in the main loop, which calls the commands with the cursor shown
    }
    // Runs one command against the steps; true when it returned by itself. A command that did
    // not is a failure with its reason; the machine has then released every heap block, the
    // font too, which is put back for the cases that follow.
    bool run(int16_t m, int16_t k, test::StepHost &host) { return run_command(m, k, host); }
    // Queues the name and Enter and runs the command at once, so it fits only loads that show no
    // message box. A test that expects one queues its further steps itself and calls run.
    bool load(const std::string &name, test::StepHost &host) {
        host.type(name).key(13);
        return run(0, 1, host);
    }
    bool save(const std::string &name, test::StepHost &host) {
        host.type(name).key(13);
        return run(0, 2, host);
    }
    // Steps that look at the message box and answer it with Enter.
    test::StepHost &answer(test::StepHost &host, const std::string &title, bool &seen) {
        return host.then([&seen, title](pc::Machine &) { seen = message_shown(title); }).key(13);
    }
};

TEST_F(Commands, OnlyTheExactItemTextsAreCommands) {
    // Each text misses a real item by one thing, such as case, a trailing blank, a missing dot or
    // a line end, so a comparison that ignores case or looks at a prefix is caught.
    const char *others[] = {"exit",      "EXIT",       "Exit ",    "Load ",  "load", "Save as",
                            "Save as..", "save as...", "Dither\n", "dither", "",     "Quit"};
    for (const char *text : others) {
        // Entry 4 lies just past the three items of this menu, so the real entries stay intact for
        // the checks after the loop.
        set_item(0, 4, text);
        const auto screen = apptest::screen();
        const auto before = palette_now();
        test::StepHost host; // no steps: a dialog would end the run
        EXPECT_TRUE(run(0, 4, host)) << '"' << text << '"';
        EXPECT_EQ(done, 0) << '"' << text << '"';
        EXPECT_EQ(palette_now(), before) << '"' << text << '"';
        EXPECT_EQ(apptest::screen(), screen) << '"' << text << '"';
    }
    test::StepHost host;
    EXPECT_TRUE(run(0, 0, host)) << "a title, with its line end, is no command";
    // The counterpart to the loop: the exact text "Exit" does set done, which shows that the zeros
    // seen above mean something.
    EXPECT_TRUE(run(0, 3, host));
    EXPECT_EQ(done, 1);
}

TEST_F(Commands, DitherBlendsTheSelectedRange) {
    // The two points are four cells of 8 pixels apart in the same row, hence colours 16 and 20 as
    // the ends of the range.
    set_colour(21, 21 + 8);               // 16
    set_range_marker(21 + 8 * 4, 21 + 8); // 20
    apptest::set_register(16, 0, 0, 0);
    apptest::set_register(20, 40, 40, 40);
    test::StepHost host;
    ASSERT_TRUE(run(1, 1, host));
    // From 0 to 40 in four steps is 10 a step, so colours 17, 18 and 19 between the ends become
    // 10, 20 and 30.
    EXPECT_EQ(pal[3 * 17], 10);
    EXPECT_EQ(pal[3 * 18], 20);
    EXPECT_EQ(pal[3 * 19], 30);
    // The blue part of colour 18, read from the colour registers: the blend must reach the
    // hardware as well as pal, and all three components.
    EXPECT_EQ(apptest::registers()[3 * 18 + 2], 20);
}

TEST_F(Commands, SaveAsThenLoadRestoresAll768Bytes) {
    const auto saved = pattern(768, 3);
    // Only pal is changed here, not the colour registers, so a save that took its bytes from the
    // registers would not match.
    std::memcpy(pal, saved.data(), 768);
    const auto screen = apptest::screen();
    test::StepHost host;
    ASSERT_TRUE(save("pal.bin", host));
    EXPECT_EQ(read_file(folder_ / "pal.bin"), saved) << "exactly the 768 bytes of pal";
    EXPECT_EQ(apptest::screen(), screen) << "the dialog took itself away";
    EXPECT_EQ(pc::machine().mouse().visibility(), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
        << "nothing left beside it";

    // Seeds 3 and 9 differ in every byte, so pal can equal `saved` again only if the load wrote
    // all of it.
    std::memcpy(pal, pattern(768, 9).data(), 768);
    test::StepHost host2;
    ASSERT_TRUE(load("pal.bin", host2));
    EXPECT_EQ(palette_now(), saved);
    const auto regs = apptest::registers();
    EXPECT_TRUE(std::equal(regs.begin(), regs.end(), saved.begin()));
}

TEST_F(Commands, SaveAsReplacesAnOldFileKeepingItsModeAndFollowsALink) {
    // Longer than 768 bytes on purpose: if the save wrote over the start and left the tail, the
    // comparison below would fail.
    write_file(folder_ / "old.pal", std::vector<uint8_t>(1000, 5));
    fs::permissions(folder_ / "old.pal", fs::perms(0640));
    fs::create_symlink("old.pal", folder_ / "link.pal");
    std::memcpy(pal, pattern(768, 1).data(), 768);
    test::StepHost host;
    ASSERT_TRUE(save("link.pal", host));
    // Replacing the link itself would leave a plain file here and the old bytes in old.pal, so
    // both are checked.
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.pal"));
    EXPECT_EQ(read_file(folder_ / "old.pal"), pattern(768, 1));
    EXPECT_EQ(fs::status(folder_ / "old.pal").permissions(), fs::perms(0640));
}

TEST_F(Commands, LoadTakesWhatTheFileHoldsUpTo768BytesUnchecked) {
    struct Case {
        std::size_t size;
        const char *what;
    };
    // A colour takes three bytes, so 300 bytes cover 100 colours and the other 468 bytes of pal
    // must keep their old values.
    for (const Case c : {Case{300, "300 bytes: colours 0..99 only"},
                         Case{1000, "1000 bytes: the first 768"}, Case{0, "empty: nothing"}}) {
        const auto old = pattern(768, 11);
        std::memcpy(pal, old.data(), 768);
        auto bytes = pattern(c.size, 40);
        if (c.size > 0) {
            bytes[0] = 200; // no range check: the register keeps the low 6 bits
        }
        write_file(folder_ / "in.pal", bytes);
        test::StepHost host;
        ASSERT_TRUE(load("in.pal", host)) << c.what;
        for (std::size_t i = 0; i < 768; ++i) {
            ASSERT_EQ(pal[i], i < bytes.size() ? bytes[i] : old[i]) << c.what << " byte " << i;
        }
        const auto regs = apptest::registers();
        for (std::size_t i = 0; i < 768; ++i) {
            // For byte 0 of the two non-empty cases pal holds 200 as it was read, while the
            // register holds 200 & 63 = 8.
            ASSERT_EQ(regs[i], pal[i] & 63) << c.what << ": all registers written, byte " << i;
        }
    }
}

TEST_F(Commands, LoadDoesNotRefreshTheReadout) {
    apptest::set_register(17, 1, 2, 3);
    // The point is one cell to the right of colour 16, so this selects colour 17 and puts its red
    // value, 1, on the screen.
    set_colour(30, 30);
    write_file(folder_ / "in.pal", std::vector<uint8_t>(768, 44));
    test::StepHost host;
    ASSERT_TRUE(load("in.pal", host));
    // Two cells are read so that a refreshed readout, "44", could not pass for the old "1".
    EXPECT_EQ(apptest::text_at(200, 50, 2), "1 ");
    EXPECT_EQ(apptest::registers()[3 * 17], 44);
}

TEST_F(Commands, CancelEscAndAnEmptyNameDoNothing) {
    write_file(folder_ / "in.pal", std::vector<uint8_t>(768, 44));
    const auto before = palette_now();
    const auto screen = apptest::screen();
    for (int16_t item : {1, 2}) {
        test::StepHost esc;
        esc.type("in.pal").key(27);
        EXPECT_TRUE(run(0, item, esc)) << item;
        // No step left over means the dialog really took the typed name and Esc, and did not end
        // before them.
        EXPECT_EQ(esc.steps_left(), 0u);
        test::StepHost empty;
        empty.key(13);
        EXPECT_TRUE(run(0, item, empty)) << item;
        EXPECT_EQ(empty.steps_left(), 0u);
        test::StepHost cancel;
        cancel.type("in.pal").move(175, 111).press(); // on "Cancel", which ends on the press
        EXPECT_TRUE(run(0, item, cancel)) << item;
        EXPECT_EQ(cancel.steps_left(), 0u);
        // The steps press the button but never let it go. It is released here so that the next
        // dialog does not start with it held down.
        pc::machine().mouse().set_buttons(0);
        EXPECT_EQ(palette_now(), before);
        EXPECT_EQ(apptest::screen(), screen) << "no message";
        EXPECT_EQ(pc::machine().mouse().visibility(), 0);
    }
    // The palette differs from these bytes, so a cancelled Save as that wrote anyway would show
    // here.
    EXPECT_EQ(read_file(folder_ / "in.pal"), std::vector<uint8_t>(768, 44));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(Commands, ANameThatCannotBeOpenedShowsAMessageAnsweredByEnterOrOkay) {
    fs::create_directory(folder_ / "folder");
    const std::string too_long(300, 'a');
    struct Case {
        std::string name;
        bool click;
        const char *what;
    };
    const Case cases[] = {
        {"missing.pal", false, "a missing file, Enter"},
        {"missing.pal", true, "a missing file, a click on Okay"},
        {"folder", false, "a folder, which the C library would open"},
        {"pipe", false, "a pipe, whose opening would wait for a writer for ever"},
        {too_long, false, "a name too long for the buffer, never cut"},
    };
    // This file bears the first 255 characters of the long name. A load that cut the name would
    // find it and fill pal with 7 instead of showing the message.
    write_file(folder_ / too_long.substr(0, 255), std::vector<uint8_t>(768, 7));
    ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0600), 0);
    const auto before = palette_now();
    const auto screen = apptest::screen();
    for (const auto &c : cases) {
        bool seen = false;
        test::StepHost host;
        // The look at the screen is queued between the Enter that ends the dialog and the answer,
        // the only time the box is up.
        host.type(c.name).key(13).then(
            [&seen](pc::Machine &) { seen = message_shown("Unable to open file."); });
        if (c.click) {
            host.move(146, 101).press(); // the box ends on the press itself
        } else {
            host.key(13);
        }
        EXPECT_TRUE(run(0, 1, host)) << c.what;
        EXPECT_EQ(host.steps_left(), 0u) << c.what;
        pc::machine().mouse().set_buttons(0);
        EXPECT_TRUE(seen) << c.what;
        EXPECT_EQ(palette_now(), before) << c.what;
        EXPECT_EQ(apptest::screen(), screen) << c.what;
        EXPECT_EQ(pc::machine().mouse().visibility(), 0) << c.what;
    }
}

// Saves pal as `name`, answering the message box with Enter if one appears; the message seen.
std::string save_and_answer(test::StepHost &host, const std::string &name) {
    std::string seen;
    host.type(name).key(13).then([&seen](pc::Machine &) {
        for (const char *m : {"Unable to create file.", "Unable to write file."}) {
            if (message_shown(m)) {
                seen = m;
            }
        }
    });
    host.key(13);
    // The free function is used because this helper is no member of the fixture.
    bool returned = run_command(0, 2, host);
    EXPECT_TRUE(returned) << name;
    // Without a box the command returns after the name and its Enter, and the look and the second
    // Enter stay queued: 2 steps. With a box both are used up.
    EXPECT_EQ(host.steps_left(), seen.empty() ? 2u : 0u) << name << ": the box answered";
    return seen;
}

TEST_F(Commands, ASaveThatCannotCreateItsFileSaysSoAndChangesNothing) {
    fs::create_directory(folder_ / "folder");
    write_file(folder_ / "old.pal", std::vector<uint8_t>(768, 9));
    struct Case {
        std::string name;
        const char *what;
    };
    const Case cases[] = {
        {"nofolder/new.pal", "a folder that does not exist"},
        {"folder", "a folder"},
        {std::string(300, 'b'), "a name too long for the buffer: not cut to its first 255"},
    };
    const auto screen = apptest::screen();
    for (const auto &c : cases) {
        test::StepHost host;
        EXPECT_EQ(save_and_answer(host, c.name), "Unable to create file.") << c.what;
        EXPECT_EQ(apptest::screen(), screen) << c.what;
        EXPECT_EQ(pc::machine().mouse().visibility(), 0) << c.what;
    }
    EXPECT_EQ(read_file(folder_ / "old.pal"), std::vector<uint8_t>(768, 9));
    EXPECT_TRUE(fs::is_empty(folder_ / "folder"));
    // Only old.pal and the folder may be there. A file made under the cut name would be a third
    // entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST_F(Commands, ASaveThatFailsToWriteKeepsTheOldFileAndSaysSo) {
    write_file(folder_ / "old.pal", std::vector<uint8_t>(1000, 9));
    std::memcpy(pal, pattern(768, 2).data(), 768);
    // Files may not grow past 100 bytes: the fresh copy cannot be written.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write merely fails and the command can report it.
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit small = old_limit;
    // Only the soft limit is lowered. The hard one stays, so the old value can be put back without
    // privileges.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    test::StepHost host;
    std::string seen = save_and_answer(host, "old.pal");
    // The limit goes back before the signal handler, so that no write meets the small limit with
    // the default action in force.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(seen, "Unable to write file.");
    EXPECT_EQ(read_file(folder_ / "old.pal"), std::vector<uint8_t>(1000, 9));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
        << "the fresh copy is removed";
    EXPECT_EQ(pc::machine().mouse().visibility(), 0);
}

TEST_F(Commands, ASaveToADeviceWritesItDirectlyAndReportsAFailedWrite) {
    // The machine's own devices again, in the test's folder: a faulty save replaces only these.
    for (const auto &[name, which] :
         {std::pair{"full", test::Device::full}, std::pair{"null", test::Device::null}}) {
        // Making a device node usually needs privileges, so a refusal skips the test with its
        // reason rather than failing it.
        if (const std::string why = test::make_device(folder_ / name, which); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }
    test::StepHost host;
    // This device opens normally and fails each write for lack of space, so the message is the one
    // for writing, not for creating.
    EXPECT_EQ(save_and_answer(host, "full"), "Unable to write file.");
    EXPECT_TRUE(test::is_device(folder_ / "full", test::Device::full))
        << "a device is never replaced";
    test::StepHost host2;
    EXPECT_EQ(save_and_answer(host2, "null"), "") << "a write that succeeded";
    EXPECT_TRUE(test::is_device(folder_ / "null", test::Device::null));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2)
        << "nothing made beside the devices";
}

TEST_F(Commands, ASaveOverAReadOnlyFileIsRefusedAsBefore) {
    write_file(folder_ / "ro.pal", std::vector<uint8_t>(768, 9));
    fs::permissions(folder_ / "ro.pal", fs::perms(0444));
    // Root may write any file, as fopen would let it: check as somebody else.
    const bool as_root = geteuid() == 0;
    if (as_root) {
        // The other user must be able to create files in the folder. Otherwise the save could be
        // refused because of the folder, and the file's own mode would go untested.
        fs::permissions(folder_, fs::perms::all);
        ASSERT_EQ(seteuid(65534), 0);
    }
    test::StepHost host;
    std::string seen = save_and_answer(host, "ro.pal");
    if (as_root) {
        // Only the effective user was changed, so the process may become root again. This comes
        // before the checks and the removal of the folder, which then run with the rights they
        // began with.
        ASSERT_EQ(seteuid(0), 0);
    }
    EXPECT_EQ(seen, "Unable to create file.");
    // A writable folder is enough to rename a fresh copy over a read-only file, so unchanged bytes
    // show that the file's own mode was respected.
    EXPECT_EQ(read_file(folder_ / "ro.pal"), std::vector<uint8_t>(768, 9));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

} // namespace
