// host/startup_files.h — the three files the editor reads from the current folder at start-up.
//
// The font, the menu file and the button picture are looked for in the current folder under
// fixed names, and where that has none, in the folder where they are installed:
// <prefix>/share/hue13 for a binary in <prefix>/bin, or <dir>/data for a binary <dir>/hue13 in a
// build tree. The PC's disk does the looking (set_up_disk); `--init` copies them into the current
// folder, for people who want copies of their own to change.
#pragma once

#include "pc/disk.h"

#include <array>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

inline constexpr std::array<std::string_view, 3> kStartupFiles = {"6x6.blf", "MORWA.MNU",
                                                                  "BUTTON.PIC"};

// The start-up files not found in `folder`, in the order above.
std::vector<std::string_view> missing_startup_files(const std::filesystem::path &folder);

// The folders where the start-up files may be installed for this binary, most likely first.
std::vector<std::filesystem::path> data_folders(const std::filesystem::path &executable);

// The first of data_folders(executable) that holds a start-up file; empty when none does.
std::filesystem::path installed_data_folder(const std::filesystem::path &executable);

// Mounts `folder` (the current folder) on the disk, and the installed data folder, read-only, as
// the fallback for the start-up files alone.
void set_up_disk(pc::Disk &disk, const std::filesystem::path &folder,
                 const std::filesystem::path &executable);

// The start-up files found neither in `folder` nor in `installed` (empty: not looked in).
std::vector<std::string_view> unavailable_startup_files(const std::filesystem::path &folder,
                                                        const std::filesystem::path &installed);

// Copies the start-up files into `folder`, never overwriting one; says which were copied and
// which kept on `out`. Returns the exit status: 0, or 1 when the files cannot be found or copied.
// A folder that takes no new file is the reason said ("cannot write into FOLDER: Permission
// denied"); a file that cannot be made there is named ("cannot copy NAME into FOLDER: ...").
int init_folder(const std::filesystem::path &executable, const std::filesystem::path &folder,
                std::ostream &out, std::ostream &err);

// One line for after the program ended when start-up files were missing (from the current folder
// and from where hue13 is installed); empty when none was.
std::string missing_files_note(const std::vector<std::string_view> &missing);

// Why the editor cannot have its font: the file named, and whether it is missing (from the
// current folder and from `installed`, the installed data folder or empty), unreadable, or holds
// glyph sizes the editor refuses. Empty when the font can be loaded.
std::string font_problem(const std::filesystem::path &folder,
                         const std::filesystem::path &installed);

} // namespace host
