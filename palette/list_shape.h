// palette/list_shape.h — how a list format lays out its colours, one a line.
//
// A list format's record (palette/registry.h) points to its shape, and the keeping writer
// (palette/keeping_writer.h) asks the shape alone which lines of a file hold colours, where a
// colour's numbers stand in its line and what follows them: a new list format is its reader, its
// writer, its shape and one line in the table of formats.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace palconv {

// How a colour's numbers are written in its line.
enum class ColourWords {
    decimal,   // "R G B", three numbers 0..255 apart (GIMP, JASC-PAL)
    hex,       // "RRGGBB", with or without a # before it (hex lists)
    alpha_hex, // "AARRGGBB" (Paint.NET)
};

struct ListShape {
    // Lines the file begins with before any colour can come (GIMP's first line, JASC's three).
    std::size_t header_lines = 0;
    // The header line (0 the first) that gives the number of colours; -1: none does.
    int count_line = -1;
    // True: the colours are the lines after the header, as many as it counts (JASC). False: every
    // line after the header is a colour unless it is blank or begins as one of `not_colours` says.
    bool counted = false;
    std::span<const std::string_view> not_colours = {};
    ColourWords words = ColourWords::decimal;
    // True: decimal numbers stand in columns (GIMP's "%3d %3d %3d"), and a number rewritten keeps
    // the room its old one took, so the line keeps its width. False: each number is written as
    // it is, between the line's own blanks (JASC's "R G B").
    bool columns = false;
    // True: the text after a colour's numbers is the colour's name (GIMP), which a colour added
    // gets as "Index N".
    bool names = false;
};

} // namespace palconv
