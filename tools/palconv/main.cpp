// tools/palconv/main.cpp — palconv, the palette converter.
//
//   palconv [--from NAME] [--to NAME] [--at N] [--fill vga|black|none] IN OUT
//                                               convert a palette file
//   palconv apply [--from NAME] PALETTE IMAGE OUT
//                                               give an indexed PNG another palette
//
// IN or OUT `-` is standard input or output. Exit status: 0 done, 1 a file could not be read or
// written (nothing is left at OUT), 2 a bad command line.
#include "files/printable.h"
#include "palette/apply.h"
#include "palette/file_bytes.h"
#include "palette/placement.h"
#include "palette/registry.h"

#include <CLI/CLI.hpp>
#include <csignal>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kExitBadFile = 1;
constexpr int kExitUsage = 2;

std::string format_list() {
    std::string text = "Formats (--from, --to; else from the extension):\n";
    for (const palconv::Format &format : palconv::formats()) {
        std::string line = "  " + std::string(format.name);
        line.resize(12, ' ');
        std::string extension = format.extension.empty() ? "-" : std::string(format.extension);
        extension.resize(7, ' ');
        text += line + extension + std::string(format.title) + "\n";
    }
    text += "A .pal that is not JASC-PAL text, and any file of exactly 768 bytes with no known\n"
            "extension, is read as raw: 6-bit (vga) when no byte is above 63, else 8-bit (rgb).\n"
            "IN or OUT - is standard input or output (OUT - needs --to).\n"
            "Exit status: 0 done, 1 a file could not be read or written, 2 a bad command line.";
    return text;
}

// The usage lines of the whole command in place of CLI11's generic one.
class Formatter : public CLI::Formatter {
  public:
    std::string make_usage(const CLI::App *app, std::string name) const override {
        if (app->get_parent() != nullptr) {
            return CLI::Formatter::make_usage(app, name);
        }
        return "Usage: palconv [--from NAME] [--to NAME] [--at N] [--fill vga|black|none] IN OUT\n"
               "       palconv apply [--from NAME] PALETTE IMAGE OUT\n"
               "       palconv --help | --version\n";
    }
};

void tell(const std::string &message) {
    std::fprintf(stderr, "palconv: %s\n", files::printable(message).c_str());
}

// Sets `format` to the one --from or --to names (nullptr when the option was not given); false,
// with a message, when no format has that name.
bool look_up(const std::string &name, const char *option, const palconv::Format *&format) {
    format = nullptr;
    if (name.empty()) {
        return true;
    }
    format = palconv::format_named(name);
    if (format == nullptr) {
        std::string known;
        for (const palconv::Format &f : palconv::formats()) {
            known += (known.empty() ? "" : ", ") + std::string(f.name);
        }
        tell(std::string(option) + ": no format '" + name + "' (there are " + known + ")");
        return false;
    }
    return true;
}

constexpr const char *kStandardStream = "-";

// Reads IN, a file or standard input.
std::string read_in(const std::string &in, const palconv::Format *from, palconv::Palette &out) {
    if (in != kStandardStream) {
        return palconv::read_palette(in, from, out);
    }
    std::vector<uint8_t> bytes;
    if (std::string failed = palconv::read_standard_input(bytes); !failed.empty()) {
        return failed;
    }
    return palconv::decode_palette(bytes, palconv::kStandardInput, from, out);
}

// Writes OUT, a file or standard output.
std::string write_out(const std::string &out, const palconv::Format &to,
                      const palconv::Palette &palette) {
    if (out != kStandardStream) {
        return palconv::write_palette(out, to, palette);
    }
    return palconv::write_standard_output(to.encode(palette));
}

int convert(const std::string &in, const std::string &out, const palconv::Format *from,
            const palconv::Format *to, const palconv::Placement &placement) {
    const std::string in_name = in == kStandardStream ? palconv::kStandardInput : in;
    const std::string out_name = out == kStandardStream ? palconv::kStandardOutput : out;
    palconv::Palette read;
    if (std::string failed = read_in(in, from, read); !failed.empty()) {
        tell(failed);
        return kExitBadFile;
    }
    palconv::Palette palette;
    if (std::string failed = palconv::place_colours(read, placement, in_name, palette);
        !failed.empty()) {
        tell(failed);
        return kExitUsage;
    }
    if (palette.name.empty() && in != kStandardStream) {
        palette.name = std::filesystem::path(in).stem().string();
    }
    if (std::string failed = write_out(out, *to, palette); !failed.empty()) {
        tell(failed);
        return kExitBadFile;
    }
    for (const std::string &note : palconv::notes_on_writing(in_name, palette, *to, out_name)) {
        tell(note);
    }
    return 0;
}

int apply(const std::string &palette_file, const std::string &image, const std::string &out,
          const palconv::Format *from) {
    palconv::Palette palette;
    if (std::string failed = palconv::read_palette(palette_file, from, palette); !failed.empty()) {
        tell(failed);
        return kExitBadFile;
    }
    std::vector<std::string> notes;
    if (std::string failed = palconv::apply_palette(palette, palette_file, image, out, notes);
        !failed.empty()) {
        tell(failed);
        return kExitBadFile;
    }
    for (const std::string &note : notes) {
        tell(note);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // A reader that goes away makes a write to its pipe fail with a message, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    CLI::App app{"palconv — convert palette files between formats, or give an indexed PNG "
                 "another palette.",
                 "palconv"};
    app.formatter(std::make_shared<Formatter>());
    app.set_version_flag("--version", "palconv " HUE13_VERSION);
    app.footer(format_list());

    std::string from_name, to_name, fill_name = "black", in, out;
    palconv::Placement placement;
    app.add_option("--from", from_name, "format of IN (default: from its extension or contents)")
        ->type_name("NAME");
    app.add_option("--to", to_name, "format of OUT (default: from its extension)")
        ->type_name("NAME");
    app.add_option("--at", placement.at, "put the colours read at entries N.. (default 0)")
        ->type_name("N")
        ->check(CLI::Range(0, 255).description(""));
    app.add_option("--fill", fill_name,
                   "what the other entries of a raw or PNG output hold: vga (the VGA defaults), "
                   "black (the default), none (a short file of just the colours)")
        ->type_name("vga|black|none")
        ->check(CLI::IsMember({"vga", "black", "none"}).description(""));
    app.add_option("IN", in, "palette file to read (- for standard input)");
    app.add_option("OUT", out,
                   "palette file to write, replaced only when complete (- for standard output)");

    CLI::App *apply_command =
        app.add_subcommand("apply", "write IMAGE (an indexed PNG) with PALETTE as its palette");
    std::string apply_from, palette_file, image, image_out;
    apply_command->add_option("--from", apply_from, "format of PALETTE")->type_name("NAME");
    apply_command->add_option("PALETTE", palette_file, "palette file, any readable format")
        ->required();
    apply_command->add_option("IMAGE", image, "indexed PNG to take the pixels from")->required();
    apply_command->add_option("OUT", image_out, "indexed PNG to write")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &error) {
        const int status = app.exit(error);
        return status == 0 ? 0 : kExitUsage;
    }

    if (apply_command->parsed()) {
        const palconv::Format *from = nullptr;
        if (!look_up(apply_from, "--from", from)) {
            return kExitUsage;
        }
        return apply(palette_file, image, image_out, from);
    }

    if (in.empty() || out.empty()) {
        tell(in.empty() ? "name the file to read and the file to write (see --help)"
                        : "name the file to write (see --help)");
        return kExitUsage;
    }
    const palconv::Format *from = nullptr;
    const palconv::Format *to = nullptr;
    if (!look_up(from_name, "--from", from) || !look_up(to_name, "--to", to)) {
        return kExitUsage;
    }
    if (to == nullptr) {
        to = out == kStandardStream ? nullptr : palconv::format_for_writing(out);
        if (to == nullptr) {
            tell(out == kStandardStream
                     ? "name the format to write to standard output with --to"
                     : "cannot tell which format to write " + out + " in; name one with --to");
            return kExitUsage;
        }
    }
    palconv::fill_named(fill_name, placement.fill);
    return convert(in, out, from, to, placement);
}
