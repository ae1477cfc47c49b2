// host/sdl/close_question.h — never losing work silently: the questions asked before hue13 ends.
//
// Closing the window (its close button, Alt+F4) over changes that are in no file asks, in a
// message box of the host's: keep editing (the default, also for Esc), or quit without saving.
// Choosing Exit over such changes asks once the program has left its loop: save to the file last
// read or written, save to a new numbered file beside it ("mine.gpl" gives "mine-1.gpl", the
// first number free; "untitled-1.pal" in the current folder before any file), or quit without
// saving. Enter saves to the new file, which can never overwrite anything; so does a box closed
// without an answer. Without changes nothing is asked, and a script is never asked anything.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

namespace sdl_host {

enum class CloseAnswer { KeepEditing, Quit };
enum class ExitAnswer { SaveToFile, SaveToNewFile, Quit };

// `file`: the name the title shows.
CloseAnswer ask_before_closing(SDL_Window *window, const std::string &file);
// `file`: the file last read or written (empty: none, and saving to it is not offered).
ExitAnswer ask_before_exit(const std::filesystem::path &file,
                           const std::filesystem::path &new_file);
void tell_save_failed(const std::filesystem::path &file, const std::string &why);

// The first "STEM-N.EXT" (N = 1, 2, ...) beside `file` that does not exist; with no file,
// "untitled-N.pal" in `folder`.
std::filesystem::path numbered_beside(const std::filesystem::path &file,
                                      const std::filesystem::path &folder);

} // namespace sdl_host
