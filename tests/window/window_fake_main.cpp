// tests/window/window_fake_main.cpp — the fake program in a window, as its own process.
//
// window_fake [--scale N] [--no-aspect] [--no-status] [--fullscreen] [--no-idle] [--record FILE]
//             [--dump FILE] [--text-first] [--preview FILE]
// The program's lines go to standard output (flushed at once); in text mode it waits for a
// line on standard input. The exit status is run_window's.
#include "host/sdl/window_host.h"
#include "tests/window/fake_program.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

int main(int argc, char **argv) {
    sdl_host::WindowOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--scale" && has_value) {
            options.scale = std::atoi(argv[++i]);
        } else if (arg == "--no-aspect") {
            options.aspect = false;
        } else if (arg == "--no-status") {
            options.status_line = false;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--no-idle") {
            options.idle_blocking = false;
        } else if (arg == "--record" && has_value) {
            options.record = argv[++i];
        } else if (arg == "--preview" && has_value) {
            options.preview = argv[++i];
        } else if (arg == "--text-first") {
            fake::start_in_text_mode = true;
        } else if (arg == "--dump" && has_value) {
            fake::dump_path = argv[++i];
        } else {
            std::cerr << "window_fake: unknown argument " << arg << '\n';
            return 2;
        }
    }
    fake::say = [](const std::string &line) {
        std::fputs((line + '\n').c_str(), stdout);
        std::fflush(stdout);
    };
    fake::wait_in_text_mode = [] {
        std::string line;
        std::getline(std::cin, line);
    };
    const int status = sdl_host::run_window(options, fake::program);
    fake::say("status " + std::to_string(status));
    return status;
}
