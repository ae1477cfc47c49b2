// host/web/script_api.cpp — the page's script API: a script run as `hue13 --script` runs it.
//
// The page runs each script in a fresh instance of the program (page/hue13-page.js), in a folder
// that holds the start-up files; state lines go to standard output, which the page collects. The
// disk is the runtime's folder, as the native host's is the current folder, so a script's files
// are what `hue13 --script` makes of it.
#include "app/editor.h"
#include "files/native_file_system.h"
#include "host/program_bridge.h"
#include "host/script/script_host.h"
#include "host/web/web_host.h"

#include "palette/disk_translator.h"
#include "pc/machine.h"

#include <emscripten.h>

#include <iostream>
#include <memory>

extern "C" EMSCRIPTEN_KEEPALIVE int hue13_run_script(const char *file) {
    web_host::start_process();
    pc::Disk &disk = pc::machine().disk();
    files::mount_current_folder(disk);
    disk.set_translator(std::make_unique<palconv::DiskTranslator>(&pc::machine().dac()));
    const int status = script::run_script_file(file, program_main, std::cout, std::cerr, nullptr,
                                               host::program_bridge());
    std::cout.flush();
    std::cerr.flush();
    return status;
}
