// palette/code_export.cpp — writing a palette as C, assembler or QBasic source.
#include "palette/code_export.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace palconv {
namespace {

constexpr int kValuesALine = 16;

bool is_one_of(std::string_view word, std::span<const std::string_view> words) {
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(words.begin(), words.end(), lower) != words.end();
}

// `name` with every character outside [A-Za-z0-9] and `keep` as `replacement` (dropped when it is
// 0), prefixed when it is empty or starts with a digit, suffixed when it is a reserved word.
std::string identifier(const std::string &name, std::string_view keep, char replacement,
                       std::span<const std::string_view> reserved, std::string_view prefix,
                       std::string_view suffix) {
    std::string id;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x80 && std::isalnum(u) != 0) || keep.find(c) != std::string_view::npos) {
            id += c;
        } else if (replacement != 0) {
            id += replacement;
        }
    }
    if (id.empty() || std::isdigit(static_cast<unsigned char>(id.front())) != 0) {
        id.insert(0, prefix);
    }
    if (is_one_of(id, reserved)) {
        id += suffix;
    }
    return id;
}

constexpr std::array<std::string_view, 44> kCReserved = {
    "auto",     "break",  "case",      "char",     "const",      "continue", "default",  "do",
    "double",   "else",   "enum",      "extern",   "float",      "for",      "goto",     "if",
    "inline",   "int",    "long",      "register", "restrict",   "return",   "short",    "signed",
    "sizeof",   "static", "struct",    "switch",   "typedef",    "union",    "unsigned", "void",
    "volatile", "while",  "_bool",     "_complex", "_imaginary", "far",      "near",     "huge",
    "asm",      "main",   "interrupt", "pascal"};

// Registers and the directives and mnemonics a bare name could be taken for, in NASM or MASM.
constexpr std::array<std::string_view, 70> kAsmReserved = {
    "al",     "ah",   "ax",   "eax",   "bl",   "bh",     "bx",     "ebx",    "cl",      "ch",
    "cx",     "ecx",  "dl",   "dh",    "dx",   "edx",    "si",     "esi",    "di",      "edi",
    "bp",     "ebp",  "sp",   "esp",   "cs",   "ds",     "es",     "fs",     "gs",      "ss",
    "db",     "dw",   "dd",   "dq",    "dt",   "equ",    "org",    "times",  "section", "segment",
    "ends",   "end",  "proc", "endp",  "name", "title",  "page",   "length", "size",    "type",
    "offset", "byte", "word", "dword", "ptr",  "public", "extern", "global", "include", "mov",
    "add",    "sub",  "out",  "in",    "call", "ret",    "int",    "loop",   "rep"};

constexpr std::array<std::string_view, 60> kBasicReserved = {
    "abs",      "and",     "as",     "call",  "case",   "cls",   "color", "common",  "const",
    "data",     "declare", "def",    "dim",   "do",     "else",  "end",   "exit",    "for",
    "function", "get",     "gosub",  "goto",  "if",     "input", "int",   "key",     "let",
    "line",     "locate",  "loop",   "mod",   "name",   "next",  "not",   "on",      "or",
    "out",      "palette", "poke",   "print", "put",    "read",  "rem",   "restore", "return",
    "screen",   "select",  "shared", "sound", "static", "step",  "stop",  "sub",     "then",
    "to",       "type",    "until",  "wend",  "while",  "xor"};

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The 6-bit values of the colours written, three a colour.
std::vector<int> values_of(const Palette &palette) {
    std::vector<int> values;
    for (const Rgb &c : palette.written()) {
        values.push_back(to_6bit(c.r));
        values.push_back(to_6bit(c.g));
        values.push_back(to_6bit(c.b));
    }
    return values;
}

// The values, `per_line` a line, each line begun with `lead` and its values joined by `join`;
// `last` ends the last line, `between` every other.
std::string value_lines(const std::vector<int> &values, std::string_view lead,
                        std::string_view join, std::string_view between, std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool first_of_line = i % kValuesALine == 0;
        const bool last_of_line = i % kValuesALine == kValuesALine - 1 || i + 1 == values.size();
        if (first_of_line) {
            text += lead;
        }
        text += std::to_string(values[i]);
        if (!last_of_line) {
            text += join;
        } else {
            text += i + 1 == values.size() ? last : between;
        }
    }
    return text;
}

std::string colour_count(const Palette &palette) {
    return std::to_string(palette.written().size());
}

std::vector<uint8_t> bytes_of(const std::string &text) {
    return {text.begin(), text.end()};
}

} // namespace

std::string c_name(const std::string &name) {
    return identifier(name, "_", '_', kCReserved, "palette_", "_palette");
}

std::string asm_name(const std::string &name) {
    return identifier(name, "_", '_', kAsmReserved, "palette_", "_palette");
}

std::string basic_name(const std::string &name) {
    // QBasic names are letters, digits and periods, at most 40 characters.
    std::string id = identifier(name, ".", 0, kBasicReserved, "palette", "data");
    id.resize(std::min<std::size_t>(id.size(), 40));
    return id;
}

std::vector<uint8_t> encode_c(const Palette &palette) {
    const std::string name = c_name(palette.name);
    const std::string count = upper(name) + "_COLOURS";
    const std::vector<int> values = values_of(palette);
    const std::string guard = upper(name) + "_PALETTE_H";
    std::string text = "/* " + name + ": a VGA palette for mode 13h, written by hue13.\n   " +
                       colour_count(palette) +
                       " colours of red, green and blue, 6 bits each (0..63), in the order the\n"
                       "   DAC's data port (3C9h) takes them. */\n";
    text += "#ifndef " + guard + "\n#define " + guard + "\n\n";
    text += "#define " + count + " " + colour_count(palette) + "\n\n";
    text += "const unsigned char " + name + "[" + std::to_string(values.size()) + "] = {\n";
    text += value_lines(values, "    ", ", ", ",\n", "\n");
    text += "};\n\n#endif\n";
    return bytes_of(text);
}

std::vector<uint8_t> encode_asm(const Palette &palette) {
    const std::string name = asm_name(palette.name);
    const std::vector<int> values = values_of(palette);
    std::string text = "; " + name + ": a VGA palette for mode 13h, written by hue13. " +
                       colour_count(palette) +
                       " colours of red, green and\n; blue, 6 bits each (0..63), in the order "
                       "the DAC's data port (3C9h) takes them.\n";
    text += name + "_COLOURS equ " + colour_count(palette) + "\n";
    // The first line carries the label, as a data label in NASM and MASM alike.
    const std::string lead = "        db ";
    const std::string lines = value_lines(values, lead, ", ", "\n", "\n");
    text += name + " db " + lines.substr(lead.size());
    return bytes_of(text);
}

std::vector<uint8_t> encode_basic(const Palette &palette) {
    const std::string name = basic_name(palette.name);
    const std::vector<int> values = values_of(palette);
    std::string text = "' " + name + ": a VGA palette for mode 13h, written by hue13. " +
                       colour_count(palette) +
                       " colours of red, green and blue,\n' 6 bits each (0..63): RESTORE " + name +
                       ", then READ r, g, b for each colour and OUT &H3C9 each.\n";
    text += name + ":\n";
    text += value_lines(values, "DATA ", ",", "\n", "\n");
    return bytes_of(text);
}

files::Outcome decode_code(std::span<const uint8_t>, const std::string &file, Palette &) {
    return file + ": a palette written as source code; hue13 writes such files but does not "
                  "read them (load the palette file it was made from)";
}

} // namespace palconv
