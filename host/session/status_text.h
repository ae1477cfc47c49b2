// host/session/status_text.h — the status line's words: the entry under the pointer and the file.
//
// Every host shows the same line around the program's screen, never on it:
//   entry 17  r 63 g 21 b  0  #FF5500  h 20 s100 v100                   mine.gpl •
// (and, with a picture open beside the editor, "picture follows" or "picture stays" after the
// file) — the palette entry of the screen pixel under the pointer (its index, its 6-bit red, green
// and blue, the 8-bit colour a host shows for it, its hue in degrees and its saturation and value
// in percent), and at the right the file last read or written ("untitled" before any), with " •"
// while the registers differ from its content. Where the line is too short for both, the name
// gives way (it is in the title too). A note of the session's (what Ctrl+S did, a hint) stands
// at the left, where the entry would; a note of the desk's (how far quantising is) follows the
// entry, and where the two do not both fit the note is kept whole: the entry is shortened to its
// index and colour ("entry  17 #FF5500"), and put after the note where even that leaves the
// note no room. The window draws it with the project's font in the PC's code page
// (status_lines); the page writes it as HTML that wraps (status_words).
//
// A note is readable whole in the window too, as a desktop program's status bar keeps it, at
// every scale and in full screen (the row holds as many characters as its width does), and the
// window never changes its size for one:
//   - a note longer than the line first loses the middle of its paths' folders, "..." in their
//     place, as file dialogs and title bars shorten a path: the file's name and the words after
//     it (what went wrong, the file's line and its wrong value) stay whole —
//       /home/ann/.../sunset.pal: cannot create it: Permission denied
//   - a note that even so is longer than the line (the recent files, a light ramp, a long
//     reason) wraps at a blank onto a second row, which the tool strip's row lends it while the
//     note stands: the note goes when the pointer moves on to another entry, and the pointer on
//     a strip button brings the strip back, its words in the note's place. A strip button's words
//     are written to fit one row, so the strip never hides the button the pointer is on. What a
//     note holds beyond two rows gives way at its end, after "..".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace session {

struct StatusEntry {
    uint8_t index = 0;
    uint8_t red = 0, green = 0, blue = 0; // 6-bit
    bool operator==(const StatusEntry &) const = default;
};

struct StatusInfo {
    std::optional<StatusEntry> entry; // none while the pointer is not over the picture
    std::string file;                 // the file's name (UTF-8); empty: untitled
    bool changed = false;
    std::string note; // what the session has to say (session.h), in the entry's place; may be empty
    // With a picture beside the editor: whether its pixels follow the palette's entries
    // ("picture follows", "picture stays"), at the right end; empty without a picture.
    std::string picture;
    // While colour cycling runs: its pace ("cycling 10/s"), at the right end.
    std::string cycling;
    bool operator==(const StatusInfo &) const = default;
};

// The line's text in the PC's code page, `columns` characters wide: the entry at the left, the
// file name and its mark at the right (a name too long keeps its end, after ".."), a note's paths
// shortened in their middle where it is too long.
std::string status_text(const StatusInfo &info, int columns);

// The band's words where a note may take two rows: `strip` the note's first row, `columns`
// characters wide, in the tool strip's place (empty: the strip shows), and the status line.
struct StatusLines {
    std::string strip;
    std::string line;
    bool operator==(const StatusLines &) const = default;
};
StatusLines status_lines(const StatusInfo &info, int columns);

// The same words in UTF-8 for a host that lays text out itself: the entry (empty without one)
// and the file with its mark.
struct StatusWords {
    std::string entry;
    std::string file;
    std::string note;
    std::string picture;
    std::string cycling;
};
StatusWords status_words(const StatusInfo &info);

// The status line as the typed value's field, `columns` characters at most: what is typed so far
// and a cursor after it, the end kept in view.
std::string field_text(const std::string &typed, int columns);

// Whether `column` of a status line's text is on its #RRGGBB (a click there opens the field).
bool colour_code_at(std::string_view line, int column);

// What the status line says, in the note's place, while a truecolour preview is quantised
// (host/preview/quantising.h), and what the preview's title adds: "quantising art.png 42%",
// "quantising 42%".
std::string quantising_note(const std::string &file, int percent);
std::string quantising_title(int percent);

} // namespace session
