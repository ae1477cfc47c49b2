// tests/fuzz/editor_fuzz.cpp — the whole editor driven by a script from anywhere.
//
// The input is script text, run in-process through the script host's runner against the
// program's main, in a scratch folder that holds the three start-up files (copied from the
// build's data folder, or made here when the build has none yet). Each run is bounded: at most
// kMaxLines lines and kMaxSteps input steps, so no input runs for ever unless the program itself
// stops waiting for input. The script cannot write outside the folder: dump and shot write to a
// file in the scratch folder, and a typed '/' arrives as '_', so every name the program is given is
// a plain name in the folder. Before each run the folder holds the start-up files and nothing else.
//
// Between runs the machine is powered on again and the program's globals are put back to their
// values at process start (hardening/program_state.h says which ones would leak from one run into
// the next).
#include "fuzz_support.h"
#include "hardening/program_state.h"

#include "app/editor.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "host/script/commands.h"
#include "host/script/runner.h"
#include "input/mouse.h"
#include "menu/menus.h"
#include "support/test_font.h"

#include <array>
#include <cstring>
#include <sstream>
#include <string_view>

namespace {

constexpr int kMaxLines = 64;
constexpr std::size_t kMaxSteps = 160;

struct StartupFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<StartupFile> g_startup;

std::vector<uint8_t> read_file(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Start-up files of our own, for a build whose data folder is not made yet: the test font, one
// menu holding the four commands, and a 12 x 6 picture.
void make_startup_files() {
    const std::filesystem::path folder = fuzz::scratch().path();
    test::install_test_font(6, 6);
    save_font((folder / "6x6.blf").string().c_str());
    unload_font();
    std::array<uint8_t, 74> picture{12, 6};
    for (std::size_t n = 2; n < picture.size(); ++n) {
        picture[n] = static_cast<uint8_t>(16 + n % 8);
    }
    savepic(picture.data(), 74, (folder / "BUTTON.PIC").string().c_str());
    const std::string_view menus = "2\nFile\n3\nLoad\nSave as...\nExit\nColour\n1\nDither\n";
    const std::vector<uint8_t> text(menus.begin(), menus.end());
    fuzz::scratch().write("MORWA.MNU", text);
}

void load_startup_files() {
    const std::filesystem::path data = HUE13_DATA_DIR;
    constexpr std::string_view kNames[] = {"6x6.blf", "MORWA.MNU", "BUTTON.PIC"};
    bool all = true;
    for (std::string_view name : kNames) {
        all = all && std::filesystem::exists(data / name);
    }
    const std::filesystem::path from = all ? data : fuzz::scratch().path();
    if (!all) {
        std::fprintf(stderr, "editor fuzz: no start-up files in %s; using made ones\n",
                     data.string().c_str());
        make_startup_files();
    }
    for (std::string_view name : kNames) {
        g_startup.push_back({std::string(name), read_file(from / name)});
    }
}

// The folder as a fresh run finds it.
void prepare_folder() {
    const std::filesystem::path folder = fuzz::scratch().path();
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(folder, ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
    for (const StartupFile &file : g_startup) {
        fuzz::scratch().write(file.name, file.bytes);
    }
}

// After a run the folder holds the start-up files, each as it was or replaced by a palette that
// was saved over it, the observation file, and whole palettes of 768 bytes: never a part of one,
// nor a file the saving left behind.
void check_folder() {
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(fuzz::scratch().path(), ignored)) {
        const std::string name = entry.path().filename().string();
        if (name == "observation.out") {
            continue;
        }
        fuzz::require(entry.is_regular_file(), "only plain files are made");
        const std::vector<uint8_t> bytes = fuzz::scratch().read(name);
        bool startup_as_it_was = false;
        for (const StartupFile &file : g_startup) {
            startup_as_it_was = startup_as_it_was || (file.name == name && file.bytes == bytes);
        }
        fuzz::require(startup_as_it_was || bytes.size() == 768,
                      "every other file is a whole palette");
    }
}

std::size_t steps_of(const script::Command &command) {
    switch (command.verb) {
    case script::Verb::Move:
    case script::Verb::Mickeys:
    case script::Verb::Press:
    case script::Verb::Release:
        return 1;
    case script::Verb::Click:
        return 3;
    case script::Verb::Key:
    case script::Verb::Type:
        return command.keys.size();
    default:
        return 0;
    }
}

// The input's lines as commands, bounded and kept inside the folder; bad lines are passed over.
std::vector<script::Command> commands_of(std::string_view text) {
    std::vector<script::Command> commands;
    std::size_t steps = 0;
    int line = 0;
    while (!text.empty() && line < kMaxLines && steps < kMaxSteps) {
        const std::size_t end = text.find('\n');
        const std::string_view one = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++line;
        script::ParsedLine parsed = script::parse_line(one, line);
        if (!parsed.command) {
            continue;
        }
        script::Command command = std::move(*parsed.command);
        if (command.verb == script::Verb::Dump || command.verb == script::Verb::Shot) {
            command.file = "observation.out"; // in the scratch folder, emptied before each run
        }
        for (pc::Keystroke &key : command.keys) {
            if (key.character == '/') {
                key.character = '_';
            }
        }
        if (command.keys.size() > kMaxSteps - steps) {
            command.keys.resize(kMaxSteps - steps);
        }
        steps += steps_of(command);
        if (steps > kMaxSteps) {
            break;
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    load_startup_files();
    if (::chdir(fuzz::scratch().path().c_str()) != 0) {
        fuzz::fail("cannot work in the scratch folder");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    prepare_folder();
    test::reset_program_state();
    pc::machine().power_on();
    fuzz::require(pc::machine().heap().live_blocks() == 0, "no block is left from before");

    std::ostringstream out;
    std::ostringstream err;
    script::Runner runner("fuzz", out, err);
    for (script::Command &command : commands_of({reinterpret_cast<const char *>(data), size})) {
        runner.add(std::move(command));
    }
    runner.run(program_main);

    fuzz::require(pc::machine().heap().live_blocks() == 0, "the program leaves no block behind");
    check_folder();
    fuzz::require(pc::machine().video().mode() == 3, "the text mode is back after the run");
    return 0;
}
