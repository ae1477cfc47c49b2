// host/main.cpp — the process entry: the command line, then the host that runs the program.
//
// `--init` prepares the current folder; `--script FILE` runs the headless host; otherwise the
// window host runs the program. The window host is a module loaded only then (window_module.h),
// so a headless run never loads SDL; a module that cannot be loaded is reported in one line
// (status 1). A `--preview` picture is read first, so a file that is not one is reported
// (status 1) before any window opens or any script line runs, and so is a PALETTE file that
// cannot be read; its colours (or the preview's own) are in the registers when the editor starts.
// The disk translates the palette formats by name (palette/disk_translator.h).
// After the program ended, a start-up file that was missing from the current folder when it started
// is named, with the way to get it.
#include "app/editor.h"
#include "app/host_palette.h"
#include "app/palfile.h"
#include "files/module_loader.h"
#include "files/printable.h"
#include "host/options.h"
#include "host/preview/picture.h"
#include "host/preview_start.h"
#include "host/program_bridge.h"
#include "host/remembered.h"
#include "host/script/runner.h"
#include "host/script/script_host.h"
#include "host/start_palette.h"
#include "host/startup_files.h"
#include "palette/disk_translator.h"
#include "palette/file_bytes.h"
#include "pc/machine.h"

#ifdef HUE13_WINDOW_MODULE
#include "host/sdl/window_module.h"
#endif

#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

int run_window_host(const host::Options &options, const std::filesystem::path &executable,
                    const preview::Picture *picture, preview::Quantising *quantising,
                    host::Remembered &remembered) {
#ifdef HUE13_WINDOW_MODULE
    std::string error;
    const sdl_host::RunWindow run_window = sdl_host::load_window_host(executable, error);
    if (run_window == nullptr) {
        std::cerr << "hue13: cannot load the window host (" << files::printable(error)
                  << "); use --script FILE to run without a window\n";
        return script::kExitFailed;
    }
    sdl_host::WindowOptions window;
    window.scale = options.scale;
    window.aspect = options.aspect;
    window.fullscreen = options.fullscreen;
    window.idle_blocking = options.idle_blocking;
    window.record = options.record.value_or(std::filesystem::path());
    window.preview = options.preview.value_or(std::filesystem::path());
    window.preview_picture = picture;
    window.quantising = quantising;
    window.replay_arguments = host::replay_arguments(options);
    window.palette = options.palette.value_or(std::filesystem::path());
    window.status_line = options.status_line;
    window.bridge = host::program_bridge();
    window.steady_screens = options.steady_screens;
    window.quantise_picture = [&options, &executable](const std::filesystem::path &file,
                                                      std::span<const uint8_t, 768> base,
                                                      std::string &failed) {
        return std::unique_ptr<preview::Quantising>(
            host::quantise_later(options, executable, file, base, failed));
    };
    if (remembered.active()) {
        window.recent = [&remembered] { return remembered.recent_files(); };
        window.cycling_rate = remembered.cycling_rate();
        window.preview_place = remembered.preview_place();
        window.opened = [&remembered](const std::string &name) { remembered.opened(name); };
        window.remember = [&remembered](const sdl_host::WindowOptions::Changes &changes) {
            settings::Values changed;
            changed.steady_screens = changes.steady_screens;
            changed.scale = changes.scale;
            changed.cycling_rate = changes.cycling_rate;
            changed.preview_place = changes.preview_place;
            remembered.keep(changed);
        };
    }
    return run_window(window, program_main);
#else
    (void)options;
    (void)executable;
    (void)picture;
    (void)quantising;
    (void)remembered;
    std::cerr << "hue13: this build has no window host; use --script FILE to run headless\n";
    return script::kExitBadUsage;
#endif
}

} // namespace

int main(int argc, char **argv) {
    // A reader that goes away makes a write to its pipe fail with a message, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    host::Options options;
    if (std::optional<int> status =
            host::parse_options(argc, argv, options, std::cout, std::cerr)) {
        return *status;
    }
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    const std::filesystem::path executable = files::executable_path(argv[0]);
    if (options.init) {
        return host::init_folder(executable, here, std::cout, std::cerr);
    }
    if (options.recent) {
        return host::print_recent(options, settings::config_folder(), std::cout, std::cerr);
    }
    // A window run starts with the settings the command line leaves open.
    host::Remembered remembered(options, settings::config_folder(), std::cerr);
    remembered.apply(options);

    std::optional<preview::Picture> picture;
    std::optional<pc::Registers> quantised_colours;
    // A window opens before a truecolour picture is quantised, and takes its colours later.
    std::unique_ptr<host::QuantisingPreview> quantising;
    if (options.preview) {
        host::PreviewStart start;
        if (files::Outcome message = host::load_preview(options, executable, start,
                                                        options.script ? nullptr : &quantising);
            !message) {
            std::cerr << "hue13: " << files::printable(message.why) << '\n';
            return script::kExitFailed;
        }
        for (const std::string &note : start.notes) {
            std::cerr << "hue13: " << files::printable(note) << '\n';
        }
        picture = std::move(start.picture);
        quantised_colours = start.registers;
    }
    if (files::Outcome message = host::set_start_palette(options); !message) {
        std::cerr << "hue13: " << files::printable(message.why) << '\n';
        return script::kExitFailed;
    }
    if (quantised_colours) {
        // A quantised picture's colours are the editor's start: the PALETTE's under them.
        pc::machine().resident_palette().set(
            std::vector<uint8_t>(quantised_colours->begin(), quantised_colours->end()));
    }

    host::set_up_disk(pc::machine().disk(), here, executable);
    auto translator = std::make_unique<palconv::DiskTranslator>(&pc::machine().dac());
    if (options.palette) {
        std::vector<uint8_t> start_file;
        if (palconv::read_file_bytes(*options.palette, start_file)) {
            translator->start_from(options.palette->string(), std::move(start_file), options.bank);
        }
    }
    pc::machine().disk().set_translator(std::move(translator));
    const std::filesystem::path installed = host::installed_data_folder(executable);
    std::vector<std::string_view> missing = host::unavailable_startup_files(here, installed);
    // Without its font the editor ends at once, by design; the process says why and fails.
    const std::string font_problem = host::font_problem(here, installed);
    if (!font_problem.empty()) {
        std::erase(missing, host::kStartupFiles[0]);
    }
    int status =
        options.script
            ? script::run_script_file(*options.script, program_main, std::cout, std::cerr,
                                      picture ? &*picture : nullptr, host::program_bridge(),
                                      options.preview.value_or(std::filesystem::path()),
                                      options.palette.value_or(std::filesystem::path()))
            : run_window_host(options, executable, picture ? &*picture : nullptr, quantising.get(),
                              remembered);
    if (status == script::kExitBadUsage) {
        return status;
    }
    std::cout.flush();
    if (!font_problem.empty()) {
        std::cerr << "hue13: the editor cannot start without its font: "
                  << files::printable(font_problem) << '\n';
        status = script::kExitFailed;
    }
    if (!missing.empty()) {
        std::cerr << host::missing_files_note(missing) << '\n';
    }
    return status;
}
