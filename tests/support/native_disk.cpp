// tests/support/native_disk.cpp — the PC's disk on the current folder, for every test program
// whose program code opens files, as hue13 sets it up before the program runs.
#include "files/native_file_system.h"
#include "pc/machine.h"

namespace {

const bool mounted = (files::mount_current_folder(pc::machine().disk()), true);

} // namespace
