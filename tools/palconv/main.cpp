// tools/palconv/main.cpp — palconv, the palette converter.
//
//   palconv [--from NAME] [--to NAME] [--at N] [--fill vga|black|none] IN OUT
//                                               convert a palette file
//   palconv apply [--from NAME] PALETTE IMAGE OUT
//                                               give an indexed PNG another palette
//   palconv quantise [--colours N] [--at N] [--keep A-B]... [--dither L] [--base PALETTE]
//                    [--fill base|none] [--to NAME] PICTURE OUT [--image OUT.png]
//                                               make a mode-13h palette from any PNG
//   palconv shades|blend|remap|fade ...         a game's lookup tables (tables.h)
//   --from-bank K, --into-bank K                a bank of a raw file of palettes
//
// IN or OUT `-` is standard input or output. Exit status: 0 done, 1 a file could not be read or
// written (nothing is left at OUT), 2 a bad command line.
#include "files/module_loader.h"
#include "files/printable.h"
#include "palette/apply.h"
#include "palette/editor_entries.h"
#include "palette/file_bytes.h"
#include "palette/placement.h"
#include "palette/quantise/quantise_files.h"
#include "palette/quantise/quantise_module.h"
#include "palette/registry.h"
#include "tools/palconv/common.h"
#include "tools/palconv/convert.h"
#include "tools/palconv/progress_line.h"
#include "tools/palconv/quantised_palette.h"
#include "tools/palconv/tables.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using palconv_cli::kExitBadFile;
using palconv_cli::kExitUsage;
using palconv_cli::kStandardStream;
using palconv_cli::look_up;
using palconv_cli::tell;

// The names, extensions and titles come from the registry, so a format registered there appears in
// the help without a change here. The prose after them is fixed text and has to be kept in step by
// hand.
std::string format_list() {
    std::string text = "Formats (--from, --to; else from the extension):\n";
    for (const palconv::Format &format : palconv::formats()) {
        std::string line = "  " + std::string(format.name);
        // The two leading blanks count towards the 12 columns: `  vga` is 5 characters and gets 7
        // blanks more. resize also cuts, so a name longer than 10 characters would lose its end,
        // and one of exactly 10 would touch the extension.
        line.resize(12, ' ');
        std::string extension = format.extension.empty() ? "-" : std::string(format.extension);
        extension.resize(7, ' ');
        text += line + extension + std::string(format.title) + "\n";
    }
    text +=
        "A .pal is read as JASC-PAL text when it is one, else as raw; a new .pal is written\n"
        "raw and 6-bit, one written over a file keeps that file's kind (JASC-PAL, 8-bit raw).\n"
        "Any file of K x 768 bytes with no known extension is read as raw: 6-bit (vga) when\n"
        "no byte is above 63, else 8-bit (rgb). K > 1 palettes are banks 0..K-1.\n"
        "IN or OUT - is standard input or output (OUT - needs --to).\n"
        "Tables (shades, blend, remap, fade; each --help says more): the nearest entry is the\n"
        "least squared 8-bit RGB distance among the entries --range allows, ties to the lower;\n"
        "--metric oklab (shades, blend, remap) takes the least squared distance in OKLab,\n"
        "nearer what the eye sees: darks keep their nearest grey or hue rather than black;\n"
        "OUT is raw bytes, or C, NASM or QBasic source by its extension (.h .c .inc .asm .bas).\n"
        "Examples:\n"
        "  palconv --from-bank 3 PLAYPAL.PAL hurt.gpl     bank 3 of a game's palettes\n"
        "  palconv --into-bank 3 hurt.gpl PLAYPAL.PAL     back into bank 3, the rest kept\n"
        "  palconv shades --levels 32 game.pal light.h    a light table toward black, as C\n"
        "  palconv blend --alpha 50 game.pal glass.bin    table[f * 256 + b], 65,536 bytes\n"
        "  palconv shades --metric oklab game.pal fog.h   a light table, nearest by OKLab\n"
        "  palconv remap title.pal game.pal map.bin       each entry of one onto the other\n"
        "  palconv fade --steps 16 game.pal fade.inc      16 palettes of 768 bytes to black\n"
        "Exit status: 0 done, 1 a file could not be read or written, 2 a bad command line.";
    return text;
}

// The usage lines of the whole command in place of CLI11's generic one.
class Formatter : public CLI::Formatter {
  public:
    // Subcommands come through here too, as CLI11 hands a parent's formatter down to them. Only
    // the top command has no parent, so only it gets the handwritten text; the others keep the
    // usage CLI11 builds from their options. A new option of the top command has to be added to
    // this text by hand.
    std::string make_usage(const CLI::App *app, std::string name) const override {
        if (app->get_parent() != nullptr) {
            return CLI::Formatter::make_usage(app, name);
        }
        return "Usage: palconv [--from NAME] [--to NAME] [--at N] [--fill vga|black|none] IN OUT\n"
               "       palconv [--from-bank K] [--into-bank K] [options as above] IN OUT\n"
               "       palconv shades|blend|remap|fade [OPTIONS] PALETTE [TO] OUT\n"
               "       palconv apply [--from NAME] PALETTE IMAGE OUT\n"
               "       palconv quantise [--colours N] [--at N] [--keep A-B|editor]... [--dither "
               "L]\n"
               "                        [--base PALETTE] [--fill base|none] [--to NAME] PICTURE "
               "OUT\n"
               "                        [--image OUT.png]\n"
               "       palconv --help | --version\n";
    }
};

// Reads the palette first, so that a bad one ends the command before apply_palette is called. The
// notes gathered on the way are told only after success; on failure the one message is the reason.
int apply(const std::string &palette_file, const std::string &image, const std::string &out,
          const palconv::Format *from) {
    palconv::Palette palette;
    if (files::Outcome failed = palconv::read_palette(palette_file, from, palette); !failed) {
        tell(failed.why);
        return kExitBadFile;
    }
    std::vector<std::string> notes;
    if (files::Outcome failed = palconv::apply_palette(palette, palette_file, image, out, notes);
        !failed) {
        tell(failed.why);
        return kExitBadFile;
    }
    for (const std::string &note : notes) {
        tell(note);
    }
    return 0;
}

// What the command line says about `quantise`. CLI11 writes straight into these fields while
// parsing, so their initial values are the defaults the help texts promise. `keep` holds the
// ranges as typed; quantise() turns them into entries of `options.keep`.
struct QuantiseRequest {
    palconv::QuantiseOptions options;
    std::vector<std::string> keep;
    std::string base, to_name, picture, out, image;
    std::string fill = "base";        // base: all 256 entries; none: the N colours alone
    std::filesystem::path executable; // the quantiser's module is beside it
};

// Runs from the cheap checks to the costly work: options, format and OUT are settled before any
// picture is read, and nothing is written until the quantiser has succeeded. It appends to
// `request.options.keep`, so a request is good for one call; a second would add the same ranges
// again.
int quantise(QuantiseRequest &request) {
    for (const std::string &text : request.keep) {
        // The word is tested before the text is parsed as a range, which it is not. Each editor
        // entry becomes a range of one, since the entries are a list and need not be neighbours.
        if (text == palconv::kEditorKeepWord) {
            for (const int entry : palconv::kEditorEntries) {
                request.options.keep.push_back({entry, entry});
            }
            continue;
        }
        palconv::EntryRange range;
        if (!palconv::parse_entry_range(text, range)) {
            tell("--keep: '" + text +
                 "' is not an entry (0..255), a range of them (A-B) nor editor");
            return kExitUsage;
        }
        request.options.keep.push_back(range);
    }
    // Checked only now because the keep ranges are part of the options and have just been
    // completed. CLI11 has tested each number by itself, while faults that lie in their
    // combination can show only here.
    if (files::Outcome fault = palconv::options_fault(request.options); !fault) {
        tell(fault.why);
        return kExitUsage;
    }
    const bool colours_alone = request.fill == "none";
    // The colours alone form a short palette whose first colour is entry 0, so there is no room
    // for a start further on. `--at 16 --fill none` is refused here, while `--at 16` with the
    // default fill passes.
    if (colours_alone && request.options.at != 0) {
        tell("--fill none writes the colours alone, from entry 0; it cannot place them at entry " +
             std::to_string(request.options.at));
        return kExitUsage;
    }
    const palconv::Format *to = nullptr;
    if (!look_up(request.to_name, "--to", to)) {
        return kExitUsage;
    }
    // OUT's old content is read for this choice only when its name leaves the format open;
    // otherwise an empty vector is passed. The vector is a temporary that lives until the call
    // returns, long enough for the span made from it.
    to = palconv_cli::output_format(request.out, to,
                                    palconv::told_by_content(request.out)
                                        ? palconv_cli::existing_out(request.out)
                                        : std::vector<uint8_t>());
    if (to == nullptr) {
        return kExitUsage;
    }
    // Before the picture is quantised: OUT's picture stays, or the write is refused.
    std::vector<uint8_t> replaced;
    if (files::Outcome refused = palconv_cli::refusal_of_out(request.out, to, replaced); !refused) {
        tell(refused.why);
        return kExitUsage;
    }
    // An indexed picture keeps its pixels under a palette written over it; over the picture
    // being quantised they would keep their old entries under the new colours, and the picture
    // would look other than it did.
    if (std::error_code same_failed;
        !replaced.empty() && request.picture != kStandardStream && request.out != kStandardStream &&
        std::filesystem::equivalent(request.picture, request.out, same_failed)) {
        // The comparison is of the files themselves and not of their names, so a link or another
        // spelling of the path is caught as well. If the comparison fails, it sets the error code
        // and counts as different.
        tell(request.out +
             ": is the picture being quantised, whose pixels would keep their old entries under "
             "the new colours; write the palette under another name, and the picture with "
             "--image");
        return kExitUsage;
    }
    // These registers are what the quantiser starts from, and they stay the VGA defaults unless
    // --base replaces them below. `base_format` stays null without --base, and the code after the
    // quantiser uses that as the sign that there is no base palette to draw on.
    pc::Registers base = palconv::vga_default_registers();
    palconv::Palette base_palette;
    std::vector<uint8_t> base_bytes;
    const palconv::Format *base_format = nullptr;
    if (!request.base.empty()) {
        if (files::Outcome failed = palconv::read_base(request.base, base); !failed) {
            tell(failed.why);
            return kExitBadFile;
        }
        // Its own 8-bit values and names, for what the result keeps of it.
        if (files::Outcome failed =
                palconv_cli::read_in(request.base, nullptr, base_palette, base_bytes, base_format);
            !failed) {
            tell(failed.why);
            return kExitBadFile;
        }
    }
    png::RgbaImage picture;
    if (files::Outcome failed = palconv::read_picture(request.picture, picture); !failed) {
        tell(failed.why);
        return kExitBadFile;
    }
    std::string why;
    // `why` serves both the loading and the quantising. After a successful load it has to be
    // empty, since the test after the quantiser's call takes any text in it for a failure.
    const palconv::QuantiseEntry quantiser = palconv::load_quantiser(request.executable, why);
    if (quantiser == nullptr) {
        tell("the quantiser cannot be loaded: " + why);
        return kExitBadFile;
    }
    palconv::Quantised quantised;
    palconv_tool::ProgressLine line(STDERR_FILENO);
    palconv::Progress progress;
    // Without a progress line to show, `progress` is passed on as it was default-constructed. The
    // callback holds `line` by reference, which is sound because `line` is declared before it and
    // lives to the end of this function.
    if (line.shows()) {
        progress = [&line](int percent) {
            line.show(percent);
            return true;
        };
    }
    // The outcome comes back through `quantised` and `why`, not through a return value. The
    // progress line is cleared before `why` is looked at, so that an error message does not land
    // behind a half-drawn percentage.
    quantiser(picture, base, request.options, progress, quantised, why);
    line.clear();
    if (!why.empty()) {
        tell(request.picture + ": " + why);
        return kExitBadFile;
    }
    // The null pointer says that there is no base palette whose values and names could be kept.
    // The last argument is the number of colours for --fill none, and 0 stands for the whole
    // palette: `--colours 16 --fill none` passes 16, `--colours 16` alone passes 0.
    palconv::Palette palette = palconv_cli::quantised_palette(
        quantised.registers, base_format != nullptr ? &base_palette : nullptr,
        colours_alone ? request.options.colours : 0);
    // A name taken over from the base stays, except in a format that is only ever written, where
    // OUT's own name is wanted. OUT `art/hurt.gpl` gives `hurt`; standard output has no name to
    // give, so the picture's is used instead.
    if (palette.name.empty() || palconv::written_only(*to)) {
        palette.name = request.out == kStandardStream
                           ? std::filesystem::path(request.picture).stem().string()
                           : std::filesystem::path(request.out).stem().string();
    }
    // Written in the base's own format, the result keeps the base's lines.
    const std::span<const uint8_t> model = base_format == to && to->keeps_values
                                               ? std::span<const uint8_t>(base_bytes)
                                               : std::span<const uint8_t>();
    // No shift is passed, so it is 0: the base's colour i is the result's entry i, even when --at
    // places the picture's colours further on.
    if (files::Outcome failed = palconv_cli::write_out(request.out, *to, palette, replaced, model);
        !failed) {
        tell(failed.why);
        return kExitBadFile;
    }
    // Made from the same `quantised` as the palette, so its pixels and the palette file agree. It
    // comes second: if the palette cannot be written, this file is not touched.
    if (!request.image.empty()) {
        if (files::Outcome failed =
                png::write_indexed(request.image, palconv::indexed_image(quantised));
            !failed) {
            tell(failed.why);
            return kExitBadFile;
        }
    }
    const std::string name =
        request.picture == kStandardStream ? palconv::kStandardInput : request.picture;
    for (const std::string &note : palconv::quantise_notes(name, quantised)) {
        tell(note);
    }
    return 0;
}

} // namespace

// Declares the options, parses, then hands over to exactly one command. The options are bound to
// local variables by reference and filled during the parse, so those variables have to be declared
// before their options and outlive the call to parse.
int main(int argc, char **argv) {
    // A reader that goes away makes a write to its pipe fail with a message, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    CLI::App app{"palconv — convert palette files between formats, read and write a bank of a "
                 "game's palettes, give an indexed PNG another palette, make a mode-13h palette "
                 "from any picture, or make the shade, blend, remap and fade tables a mode-13h "
                 "game draws with",
                 "palconv"};
    // Set before the first subcommand is added, because a subcommand copies its parent's formatter
    // when it is created.
    app.formatter(std::make_shared<Formatter>());
    app.set_version_flag("--version", "palconv " HUE13_VERSION);
    app.footer(format_list());

    std::string from_name, to_name, fill_name = "black", in, out;
    palconv_cli::ConvertRequest convert;
    // An alias into `convert`, so that --at lands in the request directly. --fill takes the way
    // round through `fill_name` and is translated after the parse.
    palconv::Placement &placement = convert.placement;
    app.add_option("--from", from_name, "format of IN (default: from its extension or contents)")
        ->type_name("NAME");
    app.add_option("--to", to_name, "format of OUT (default: from its extension)")
        ->type_name("NAME");
    // The empty description keeps CLI11 from printing the range beside the option in the help; the
    // check itself still applies. The other checks below do the same.
    app.add_option("--at", placement.at, "put the colours read at entries N.. (default 0)")
        ->type_name("N")
        ->check(CLI::Range(0, 255).description(""));
    app.add_option("--fill", fill_name,
                   "what the other entries of a raw or PNG output hold: vga (the VGA defaults), "
                   "black (the default), none (a short file of just the colours)")
        ->type_name("vga|black|none")
        ->check(CLI::IsMember({"vga", "black", "none"}).description(""));
    app.add_option("--from-bank", convert.from_bank,
                   "read bank K (0 the first) of IN, a raw file of K x 768 bytes")
        ->type_name("K")
        ->check(CLI::Range(0, 255).description(""));
    // Bound to an optional, which stays empty when the option is absent; bank 0 is a valid choice
    // and could not serve as the sign for that.
    app.add_option("--into-bank", convert.into_bank,
                   "write the colours into bank K of OUT, an existing raw file of palettes, "
                   "every other byte kept (entries from --at on; all 256 with --fill)")
        ->type_name("K")
        ->check(CLI::Range(0, 255).description(""));
    // Kept to ask later whether --fill was typed. The text cannot tell, since `black` is also the
    // default, yet with --into-bank `--fill black` writes all 256 entries and no --fill writes
    // only the colours read.
    CLI::Option *fill_option = app.get_option("--fill");
    // IN and OUT are not marked as required, because CLI11 would then demand them beside a
    // subcommand too. Their absence is checked after the subcommands have had their turn.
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

    // Built before the parse, as it is given `app` to add its commands to, and asked afterwards
    // whether one of them was used.
    palconv_cli::TableCommands tables(app);

    CLI::App *quantise_command = app.add_subcommand(
        "quantise", "make a mode-13h palette from PICTURE (any PNG) with libimagequant, its "
                    "colours chosen for the VGA's 6-bit DAC, and write it to OUT");
    QuantiseRequest request;
    quantise_command
        ->add_option("--colours", request.options.colours,
                     "how many entries from --at on the picture's colours take "
                     "(default 256)")
        ->type_name("N")
        ->check(CLI::Range(1, 256).description(""));
    quantise_command
        ->add_option("--at", request.options.at, "the first of those entries (default 0)")
        ->type_name("N")
        ->check(CLI::Range(0, 255).description(""));
    // One value for each --keep: without allow_extra_args(false) the vector would go on taking
    // arguments, and in `--keep 0-15 photo.png out.gpl` it would swallow PICTURE and OUT. take_all
    // gathers the values of repeated options in the order given.
    quantise_command
        ->add_option("--keep", request.keep,
                     "keep entries A..B as the base holds them; the picture is "
                     "mapped onto them too (repeatable); editor: the entries hue13's own screen "
                     "is drawn in, as hue13 --preview keeps them")
        ->type_name("A-B")
        ->allow_extra_args(false)
        ->take_all();
    quantise_command
        ->add_option("--dither", request.options.dither,
                     "dithering level, 0 (none) to 1 (full, the default)")
        ->type_name("L")
        ->check(CLI::Range(0.0, 1.0).description(""));
    quantise_command
        ->add_option("--base", request.base,
                     "the palette the result starts from, any readable format: its N "
                     "colours in entries 0..N-1, the VGA defaults after (default: "
                     "the VGA defaults)")
        ->type_name("PALETTE");
    quantise_command
        ->add_option("--fill", request.fill,
                     "what OUT holds besides the picture's colours: base (every other entry as "
                     "the base holds it, the default) or none (the --colours N colours alone, "
                     "from entry 0)")
        ->type_name("base|none")
        ->check(CLI::IsMember({"base", "none"}).description(""));
    quantise_command
        ->add_option("--to", request.to_name,
                     "format of OUT (default: from its "
                     "extension)")
        ->type_name("NAME");
    quantise_command
        ->add_option("--image", request.image,
                     "also write the picture as an indexed PNG in the new palette")
        ->type_name("OUT.png");
    quantise_command->add_option("PICTURE", request.picture, "any PNG (- for standard input)")
        ->required();
    quantise_command
        ->add_option("OUT", request.out,
                     "palette file to write (- for standard "
                     "output, with --to)")
        ->required();

    // CLI11 also reports --help and --version by throwing, so this handler is not only for errors:
    // for those two, exit() returns 0 and puts the text in `out`.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &error) {
        // CLI11's words, each line escaped: a bad argument is quoted in them as it was typed.
        std::ostringstream out, err;
        // `out` and `err` are the streams declared just above, the first hiding the OUT string of
        // the same name. CLI11 writes into them instead of the terminal, so that the error text
        // can be escaped before it is shown.
        const int status = app.exit(error, out, err);
        std::fputs(out.str().c_str(), stdout);
        // Split into lines first, so that the breaks between CLI11's own lines stay breaks and
        // only what is within a line is escaped.
        std::istringstream said(err.str());
        for (std::string line; std::getline(said, line);) {
            std::fprintf(stderr, "%s\n", files::printable(line).c_str());
        }
        // CLI11 has a different status for each kind of error; all of them become the one status
        // for a bad command line.
        return status == 0 ? 0 : kExitUsage;
    }

    // The subcommands are asked before the plain conversion, which is what remains when none was
    // named.
    if (tables.parsed()) {
        return tables.run();
    }
    if (quantise_command->parsed()) {
        // argv[0] is read only when there is one, as a program can be started with an empty
        // argument list.
        request.executable = files::executable_path(argc > 0 ? argv[0] : nullptr);
        return quantise(request);
    }
    if (apply_command->parsed()) {
        const palconv::Format *from = nullptr;
        if (!look_up(apply_from, "--from", from)) {
            return kExitUsage;
        }
        return apply(palette_file, image, image_out, from);
    }

    // A missing IN implies a missing OUT, as positionals are filled in order, so the first message
    // asks for both files.
    if (in.empty() || out.empty()) {
        tell(in.empty() ? "name the file to read and the file to write (see --help)"
                        : "name the file to write (see --help)");
        return kExitUsage;
    }
    const palconv::Format *from = nullptr;
    const palconv::Format *to = nullptr;
    // The names are looked up in turn and the first unknown one ends the command, so a wrong
    // --from is told without a word on --to.
    if (!look_up(from_name, "--from", from) || !look_up(to_name, "--to", to)) {
        return kExitUsage;
    }
    // No failure is looked for here: the IsMember check has already limited the text to the three
    // names.
    palconv::fill_named(fill_name, placement.fill);
    convert.in = in;
    convert.out = out;
    convert.from = from;
    convert.to = to;
    convert.fill_given = fill_option->count() > 0;
    return palconv_cli::convert(convert);
}
