// palette/code_export.cpp — writing a palette or a table as C, assembler or QBasic source.
#include "palette/code_export.h"

#include "palette/reserved_words.h"

#include <algorithm>
#include <cctype>

namespace palconv {
namespace {

// Writes byte tables as C, assembler or QBasic source text. A palette is first reduced to 6-bit
// values and wrapped in a CodeTable, and from there it takes the same path as any other table: a
// name made valid for the language, a wrapped comment, then rows of numbers from value_lines. A
// CodeTable only views its values, so the vector behind it must live until the text is built. The
// reading side does nothing but refuse.
constexpr std::size_t kValuesALine = 16;
constexpr std::size_t kBasicLength = 40;

std::string lower(std::string text) {
    // The parameter is unsigned char because tolower is undefined for a negative char, which a
    // byte above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool is_ascii_alnum(char c) {
    const auto u = static_cast<unsigned char>(c);
    // The test against 0x80 comes first so that no locale can let an accented letter into an
    // identifier.
    return u < 0x80 && std::isalnum(u) != 0;
}

bool is_ascii_alpha(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x80 && std::isalpha(u) != 0;
}

// The values, `per_line` a line, each line begun with `lead` and its values joined by `join`;
// `last` ends the last line, `between` every other.
std::string value_lines(std::span<const uint8_t> values, std::string_view lead,
                        std::string_view join, std::string_view between, std::string_view last) {
    std::string text;
    text.reserve(values.size() * (join.size() + 3));
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool first_of_line = i % kValuesALine == 0;
        // A short last line ends here too: 40 values make lines of 16, 16 and 8, the first two
        // closed by `between` and the third by `last`.
        const bool last_of_line = i % kValuesALine == kValuesALine - 1 || i + 1 == values.size();
        if (first_of_line) {
            text += lead;
        }
        text += std::to_string(values[i]);
        // The joiner is left out at a line's end, so each language decides what stands there: C
        // needs a comma before the next line, while in a DATA line a trailing comma would add an
        // empty item.
        if (!last_of_line) {
            text += join;
        } else {
            text += i + 1 == values.size() ? last : between;
        }
    }
    return text;
}

std::vector<uint8_t> bytes_of(const std::string &text) {
    return {text.begin(), text.end()};
}

// The 6-bit values of the colours written, three a colour.
std::vector<uint8_t> values_of(const Palette &palette) {
    std::vector<uint8_t> values;
    for (const Rgb &c : palette.written()) {
        values.push_back(to_6bit(c.r));
        values.push_back(to_6bit(c.g));
        values.push_back(to_6bit(c.b));
    }
    return values;
}

// A palette as a table, described for its comment.
CodeTable palette_table(const Palette &palette, std::span<const uint8_t> values) {
    const std::string count = std::to_string(palette.written().size());
    // The rows are 0, which makes the C array flat: 16 colours become NAME[48], with the constant
    // giving 16.
    return {palette.name,
            "a VGA palette for mode 13h, written by hue13: " + count +
                " colours of red, green and blue, 6 bits each (0..63), in the order the DAC's "
                "data port (3C9h) takes them",
            values,
            0,
            "COLOURS",
            palette.written().size()};
}

// `text` as comment lines, the first begun with `first`, the others with `lead`, cut at blanks
// to lines of at most about 96 characters.
std::string comment_lines(const std::string &text, std::string_view first, std::string_view lead) {
    std::string out;
    std::string line(first);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        end = end == std::string::npos ? text.size() : end;
        const std::string_view word(text.data() + at, end - at);
        // The length of the current line's prefix, so that a line holding nothing else is never
        // broken off. A word too long for the limit therefore stands whole on its own line.
        const std::size_t begun = out.empty() ? first.size() : lead.size();
        if (line.size() > begun && line.size() + 1 + word.size() > 96) {
            out += line + "\n";
            line = std::string(lead);
        }
        // The prefix is measured again because the wrap above may just have started a new line,
        // whose first word takes no blank before it.
        if (line.size() > (out.empty() ? first.size() : lead.size())) {
            line += ' ';
        }
        line += word;
        at = end + 1;
    }
    return out + line + "\n";
}

} // namespace

std::string code_name(const std::string &name) {
    std::string id;
    for (const char c : name) {
        // Works byte by byte, so a letter stored as two UTF-8 bytes becomes two underscores.
        id += is_ascii_alnum(c) || c == '_' ? c : '_';
    }
    // A leading _ is the compiler's (_Atomic, __SECT__, __func__), a leading digit no name.
    if (id.empty() || !is_ascii_alpha(id.front())) {
        // An empty name becomes "palette_", "16rose" becomes "palette_16rose", and "_x" becomes
        // "palette_x", its own underscore serving as the separator.
        id.insert(0, id.empty() || id.front() != '_' ? "palette_" : "palette");
    }
    // Tested after the prefix is added, on the name as it will be written. C is asked about the
    // exact spelling, the assembler about the lower-case form, so capitals do not get a name past
    // the second test.
    if (reserved_in_c(id) || reserved_in_nasm(lower(id))) {
        id += "_palette";
    }
    return id;
}

// `code` should already have been through code_name; only the case is changed here.
std::string constant_name(const std::string &code, std::string_view what) {
    return upper(code) + "_" + std::string(what);
}

std::string basic_name(const std::string &name) {
    std::string id;
    for (const char c : name) {
        if (is_ascii_alnum(c) || c == '.') {
            id += c;
        }
    }
    // Taken before any prefix, as the FN test concerns the name's own beginning: "fnord" becomes
    // "palettefnord".
    const std::string low = lower(id);
    // A label starts with a letter; one starting FN would name a DEF FN function.
    if (id.empty() || !is_ascii_alpha(id.front()) || low.starts_with("fn")) {
        id.insert(0, "palette");
    }
    // Cut before the keyword test, since it is the shortened label that must not be a keyword.
    id.resize(std::min(id.size(), kBasicLength));
    if (reserved_in_basic(lower(id))) {
        // Leaves room for the four letters of "data", so the label stays within 40 characters.
        id.resize(std::min(id.size(), kBasicLength - 4));
        id += "data";
    }
    return id;
}

std::vector<uint8_t> table_as_c(const CodeTable &table) {
    const std::string name = code_name(table.name);
    const std::string guard = constant_name(name, "H");
    std::string text = comment_lines(name + ": " + table.description + ".", "/* ", "   ");
    // comment_lines ends with a line feed, so inserting one character before the end closes the
    // comment on its last line of text.
    text.insert(text.size() - 1, " */");
    text += "#ifndef " + guard + "\n#define " + guard + "\n\n";
    if (!table.constant.empty()) {
        text += "#define " + constant_name(name, table.constant) + " " +
                std::to_string(table.constant_value) + "\n\n";
    }
    // At least 1, so that a flat table can share the division below: its one row is then all the
    // values.
    const std::size_t rows = std::max<std::size_t>(table.rows, 1);
    // The size should be a multiple of the rows: 8192 values in 32 rows give 256 columns, but a
    // remainder would not be written.
    const std::size_t columns = table.values.size() / rows;
    text += "const unsigned char " + name;
    if (table.rows > 0) {
        text += "[" + std::to_string(rows) + "]";
    }
    text += "[" + std::to_string(columns) + "] = {\n";
    if (table.rows == 0) {
        text += value_lines(table.values, "    ", ", ", ",\n", "\n");
    } else {
        for (std::size_t row = 0; row < rows; ++row) {
            text += "    {\n";
            text += value_lines(table.values.subspan(row * columns, columns), "        ", ", ",
                                ",\n", "\n");
            text += row + 1 < rows ? "    },\n" : "    }\n";
        }
    }
    text += "};\n\n#endif\n";
    return bytes_of(text);
}

std::vector<uint8_t> table_as_asm(const CodeTable &table) {
    const std::string name = code_name(table.name);
    std::string text = comment_lines(name + ": " + table.description + ".", "; ", "; ");
    if (!table.constant.empty()) {
        text += constant_name(name, table.constant) + " equ " +
                std::to_string(table.constant_value) + "\n";
    }
    // The first line carries the label, as a data label in NASM and MASM alike.
    const std::string lead = "        db ";
    const std::string lines = value_lines(table.values, lead, ", ", "\n", "\n");
    // The first line's indent and "db " are cut off and replaced by the label with its own "db".
    // The table must hold at least one value: with none there is no lead to cut, and substr
    // throws.
    text += name + " db " + lines.substr(lead.size());
    return bytes_of(text);
}

// Writes no constant, even when the table has one.
std::vector<uint8_t> table_as_basic(const CodeTable &table) {
    const std::string name = basic_name(table.name);
    std::string text = comment_lines(name + ": " + table.description + ".", "' ", "' ");
    text += name + ":\n";
    text += value_lines(table.values, "DATA ", ",", "\n", "\n");
    return bytes_of(text);
}

std::vector<uint8_t> encode_c(const Palette &palette) {
    // Kept in a named local because the table passed on only points into it.
    const std::vector<uint8_t> values = values_of(palette);
    return table_as_c(palette_table(palette, values));
}

std::vector<uint8_t> encode_asm(const Palette &palette) {
    const std::vector<uint8_t> values = values_of(palette);
    return table_as_asm(palette_table(palette, values));
}

std::vector<uint8_t> encode_basic(const Palette &palette) {
    const std::vector<uint8_t> values = values_of(palette);
    CodeTable table = palette_table(palette, values);
    // Derives the label from the same name by the same function as table_as_basic, so the RESTORE
    // in the comment matches the label below it.
    table.description += "; RESTORE " + basic_name(palette.name) +
                         ", then READ r, g, b for each colour and OUT &H3C9 each";
    return table_as_basic(table);
}

files::Outcome decode_code(std::span<const uint8_t>, const std::string &file, Palette &) {
    return file + ": a palette written as source code; hue13 writes such files but does not "
                  "read them (load the palette file it was made from)";
}

} // namespace palconv
