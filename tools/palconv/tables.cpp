// tools/palconv/tables.cpp — the table commands: their options, checks and outputs.
#include "tools/palconv/tables.h"

#include "palette/code_export.h"
#include "palette/quantise/quantise.h"
#include "palette/registry.h"
#include "palette/tables.h"
#include "tools/palconv/common.h"

#include <filesystem>
#include <string>
#include <vector>

namespace palconv_cli {
namespace {

// Turns palettes into lookup tables or fades and writes them as raw bytes or source code. The
// constructor registers four subcommands that store their values in one shared Options object, so
// the command line has to be parsed before run() is called. run() finds out which subcommand was
// used, checks the values, reads the palette files, narrows the entries a search may pick and
// computes the bytes. It then describes them for the source code forms, writes the result and
// returns the exit code.
enum class Table { shades, blend, remap, fade };

// How OUT holds the table: raw bytes or source code, by --to or by OUT's extension.
enum class Output { raw, c, assembler, basic };

// Leaves `output` as it was when the name is unknown. output_for() relies on this: it sets raw
// first and ignores the result.
bool output_named(const std::string &name, Output &output) {
    if (name == "raw") {
        output = Output::raw;
    } else if (name == "c") {
        output = Output::c;
    } else if (name == "asm") {
        output = Output::assembler;
    } else if (name == "bas") {
        output = Output::basic;
    } else {
        return false;
    }
    return true;
}

// Source code for the extensions the palette exports take (.h .c, .inc .asm, .bas), else raw.
Output output_for(const std::string &out) {
    // Standard output has no extension to go by, so it skips the lookup and ends up raw.
    const palconv::Format *format =
        out == kStandardStream ? nullptr : palconv::format_for_writing(out);
    if (format == nullptr || !palconv::written_only(*format)) {
        return Output::raw;
    }
    Output output = Output::raw;
    (void)output_named(std::string(format->name), output);
    return output;
}

// "#RRGGBB" (the # may be left out) as a colour; false for anything else.
bool parse_colour(const std::string &text, palconv::Rgb &colour) {
    // Drops one # at most: "##12345" still has a # among its six characters and fails the digit
    // test below.
    const std::string_view digits = std::string_view(text).substr(text.starts_with('#') ? 1 : 0);
    if (digits.size() != 6 ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
        return false;
    }
    // Six hex digits are certain here, so stoul cannot throw and the value fits in 24 bits.
    // "#FF8000" becomes 0xFF8000, which splits into 255, 128 and 0.
    const unsigned long value = std::stoul(std::string(digits), nullptr, 16);
    colour = {static_cast<uint8_t>(value >> 16 & 0xFF), static_cast<uint8_t>(value >> 8 & 0xFF),
              static_cast<uint8_t>(value & 0xFF)};
    return true;
}

std::string hex_colour(const palconv::Rgb &c) {
    // Room for the #, two digits for each of three channels and the closing zero: eight bytes
    // exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

} // namespace

// The parser keeps references to these fields and fills them while parsing, so the object must
// stay at one address as long as the app is in use. Commands share fields: `toward` serves shades
// and fade, `palette` is FROM for remap, and `target` is used by remap alone.
struct TableCommands::Options {
    CLI::App *shades = nullptr, *blend = nullptr, *remap = nullptr, *fade = nullptr;
    // The help texts give these defaults as literal numbers, so a changed default needs its text
    // changed too.
    int levels = palconv::kDefaultLevels;
    int alpha = palconv::kDefaultAlpha;
    int steps = palconv::kDefaultSteps;
    std::string toward = "#000000";
    std::vector<std::string> ranges;
    std::string metric = "rgb";
    // An empty to_name means that --to was not given and OUT's extension decides.
    std::string from_name, to_name;
    int from_bank = 0;
    std::string palette, target, out;
};

namespace {

// `searches`: the command looks for nearest entries, and takes --range and --metric.
void add_common(CLI::App *command, TableCommands::Options &o, bool searches) {
    // The hidden form has no IsMember check, so any value gets as far as run(), which refuses it
    // with its own message.
    if (searches) {
        command
            ->add_option("--metric", o.metric,
                         "how near is measured: rgb, the squared distance of the 8-bit colours "
                         "(default), or oklab, the squared distance in OKLab, as people see "
                         "colours")
            ->type_name("rgb|oklab")
            ->check(CLI::IsMember({"rgb", "oklab"}).description(""));
    } else {
        // Taken, out of sight, only to say why it has no place here.
        command->add_option("--metric", o.metric)->group("");
    }
    if (searches) {
        // Each --range takes a single value; otherwise the list would swallow the file names in
        // "--range 0-15 PALETTE OUT". take_all() keeps the values of repeated options.
        command
            ->add_option("--range", o.ranges,
                         "the entries a nearest entry may be, A..B (repeatable; default: every "
                         "entry the palette holds); leave out the ones the game reserves")
            ->type_name("A-B")
            ->allow_extra_args(false)
            ->take_all();
    }
    // For remap this format and the bank below apply to both FROM and TO, as run() passes the same
    // two to each read_in().
    command->add_option("--from", o.from_name, "format of the palette (default: as palconv reads)")
        ->type_name("NAME");
    command
        ->add_option("--from-bank", o.from_bank,
                     "read bank K (0 the first) of a raw file of K x 768 bytes")
        ->type_name("K")
        ->check(CLI::Range(0, 255).description(""));
    command
        ->add_option("--to", o.to_name,
                     "raw, c, asm or bas (default: by OUT's extension, .h .c .inc .asm .bas, "
                     "else raw)")
        ->type_name("raw|c|asm|bas")
        ->check(CLI::IsMember({"raw", "c", "asm", "bas"}).description(""));
}

} // namespace

TableCommands::TableCommands(CLI::App &app) : options_(std::make_unique<Options>()) {
    Options &o = *options_;
    o.shades = app.add_subcommand(
        "shades", "a light table: LEVELS rows of 256 entries, row l the entry nearest to each "
                  "entry's colour moved toward --toward by l/LEVELS");
    o.shades->add_option("--levels", o.levels, "rows, 1..256 (default 32)")
        ->type_name("N")
        ->check(CLI::Range(1, 256).description(""));
    o.shades->add_option("--toward", o.toward, "the colour the rows go toward (default black)")
        ->type_name("#RRGGBB");
    add_common(o.shades, o, true);
    // Positional arguments are filled in the order they are added, so the palette has to be added
    // before OUT.
    o.shades->add_option("PALETTE", o.palette, "palette file, any readable format")->required();
    o.shades->add_option("OUT", o.out, "table to write (- for standard output)")->required();

    o.blend = app.add_subcommand(
        "blend", "a translucency table of 65,536 entries: [f * 256 + b] the entry nearest to f's "
                 "colour at ALPHA percent over b's");
    o.blend->add_option("--alpha", o.alpha, "how much of f, 0..100 percent (default 50)")
        ->type_name("P")
        ->check(CLI::Range(0, 100).description(""));
    add_common(o.blend, o, true);
    o.blend->add_option("PALETTE", o.palette, "palette file, any readable format")->required();
    o.blend->add_option("OUT", o.out, "table to write (- for standard output)")->required();

    o.remap = app.add_subcommand(
        "remap", "a remap table of 256 entries: for each entry of FROM the nearest entry of TO");
    add_common(o.remap, o, true);
    // FROM goes into the field the other commands use for PALETTE, so run() reads it with the same
    // call.
    o.remap->add_option("FROM", o.palette, "palette file the pixels are in")->required();
    o.remap->add_option("TO", o.target, "palette file they go to")->required();
    o.remap->add_option("OUT", o.out, "table to write (- for standard output)")->required();

    o.fade = app.add_subcommand(
        "fade", "a DAC fade: STEPS palettes of 768 6-bit bytes, from the palette to --toward");
    o.fade->add_option("--steps", o.steps, "palettes, 2..256 (default 16)")
        ->type_name("K")
        ->check(CLI::Range(2, 256).description(""));
    o.fade->add_option("--toward", o.toward, "the colour of the last step (default black)")
        ->type_name("#RRGGBB");
    add_common(o.fade, o, false);
    o.fade->add_option("PALETTE", o.palette, "palette file, any readable format")->required();
    o.fade->add_option("OUT", o.out, "palette steps to write (- for standard output)")->required();
}

// Defined here, where Options is a complete type, because the unique_ptr has to destroy one.
TableCommands::~TableCommands() = default;

// Tells whether run() may be called: with no command parsed, run() would fall through to fade.
bool TableCommands::parsed() const {
    const Options &o = *options_;
    return o.shades->parsed() || o.blend->parsed() || o.remap->parsed() || o.fade->parsed();
}

int TableCommands::run() {
    const Options &o = *options_;
    const Table table = o.shades->parsed()  ? Table::shades
                        : o.blend->parsed() ? Table::blend
                        : o.remap->parsed() ? Table::remap
                                            : Table::fade;
    // Every value is checked before any file is read.
    if (table == Table::fade && o.fade->count("--metric") > 0) {
        // The option is counted, not compared, because o.metric holds "rgb" even when nothing was
        // given.
        tell("fade: --metric has no place here: a fade searches for no nearest entry (--metric is "
             "for shades, blend and remap)");
        return kExitUsage;
    }
    const palconv::Metric metric =
        o.metric == "oklab" ? palconv::Metric::oklab : palconv::Metric::rgb;
    palconv::Rgb toward;
    // Runs for all four commands; blend and remap have no --toward, so for them the default black
    // passes.
    if (!parse_colour(o.toward, toward)) {
        tell("--toward: '" + o.toward + "' is not a colour #RRGGBB");
        return kExitUsage;
    }
    // Starts with nothing marked, and each range adds its entries, both ends included. Overlaps do
    // no harm: 16-31 and 24-40 together mark 16 to 40.
    palconv::AllowedEntries ranges{};
    for (const std::string &text : o.ranges) {
        palconv::EntryRange range;
        if (!palconv::parse_entry_range(text, range)) {
            tell("--range: '" + text +
                 "' is not an entry (0..255) nor a range of them (A-B, A "
                 "not above B)");
            return kExitUsage;
        }
        for (int e = range.first; e <= range.last; ++e) {
            ranges[static_cast<std::size_t>(e)] = true;
        }
    }
    const palconv::Format *from = nullptr;
    if (!look_up(o.from_name, "--from", from)) {
        return kExitUsage;
    }
    // --to wins over the extension, so "--to raw" with light.h writes raw bytes. Its value has
    // passed the IsMember check, so output_named() knows it.
    Output output = output_for(o.out);
    if (!o.to_name.empty()) {
        (void)output_named(o.to_name, output);
    }
    // A table has no place in a picture: OUT holding one is left as it is.
    std::vector<uint8_t> replaced;
    // An Outcome tests false when something was refused or failed, and `why` then holds the
    // message for the user. Asking here means a refused OUT stops the run before any palette is
    // read.
    if (files::Outcome refused = refusal_of_out(o.out, nullptr, replaced); !refused) {
        tell(refused.why);
        return kExitUsage;
    }

    palconv::Palette palette, target;
    std::vector<uint8_t> bytes;
    const palconv::Format *used = nullptr;
    if (files::Outcome failed = read_in(o.palette, from, palette, bytes, used, o.from_bank);
        !failed) {
        tell(failed.why);
        return kExitBadFile;
    }
    if (table == Table::remap) {
        if (files::Outcome failed = read_in(o.target, from, target, bytes, used, o.from_bank);
            !failed) {
            tell(failed.why);
            return kExitBadFile;
        }
    }
    // The entries a nearest entry may be: those the palette searched holds, within the ranges.
    palconv::AllowedEntries allowed =
        palconv::held_entries(table == Table::remap ? target : palette);
    // Ranges can only narrow the choice: a palette holding 0 to 15 with --range 8-31 leaves 8 to
    // 15. Without the option `ranges` is all false, and combining it would leave nothing, hence
    // the test.
    if (!o.ranges.empty()) {
        for (std::size_t e = 0; e < allowed.size(); ++e) {
            allowed[e] = allowed[e] && ranges[e];
        }
    }
    // This usage error can only be found after reading, since it depends on what the palette
    // holds. A fade is exempt because it does not use `allowed`.
    if (table != Table::fade && std::find(allowed.begin(), allowed.end(), true) == allowed.end()) {
        tell("--range allows none of the entries " +
             (table == Table::remap ? o.target : o.palette) + " holds");
        return kExitUsage;
    }

    palconv::CodeTable code;
    const std::string measured = metric == palconv::Metric::oklab ? " (nearest in OKLab)" : "";
    // The table is named after OUT without directory and extension, so out/light.h gives "light";
    // standard output has no such name, and the first palette's is used instead.
    code.name = std::filesystem::path(o.out == kStandardStream ? o.palette : o.out).stem().string();
    std::vector<uint8_t> values;
    switch (table) {
    case Table::shades:
        // One row of 256 per level: 32 levels make 8,192 values.
        values = palconv::shade_table(palette, allowed, o.levels, toward, metric);
        code.rows = static_cast<std::size_t>(o.levels);
        code.constant = "LEVELS";
        code.constant_value = code.rows;
        code.description =
            "a light table for mode 13h, written by hue13: " + std::to_string(o.levels) +
            " levels of 256 entries; level l, entry i is the entry nearest to "
            "entry i's colour moved toward " +
            hex_colour(toward) + " by l/" + std::to_string(o.levels) + measured;
        break;
    case Table::blend:
        // Colour f picks the block and b the place in it, so f = 2 over b = 5 is at 517. Rows and
        // constant keep their defaults here and for remap, whose sizes do not depend on an option.
        values = palconv::blend_table(palette, allowed, o.alpha, metric);
        code.description = "a blend table for mode 13h, written by hue13: [f * 256 + b] is the "
                           "entry nearest to colour f at " +
                           std::to_string(o.alpha) + "% over colour b" + measured;
        break;
    case Table::remap:
        // The values index TO, which is why `allowed` was built from `target` and not from
        // `palette`.
        values = palconv::remap_table(palette, target, allowed, metric);
        code.description = "a remap table for mode 13h, written by hue13: for each entry of " +
                           std::filesystem::path(o.palette).filename().string() +
                           " the nearest entry of " +
                           std::filesystem::path(o.target).filename().string() + measured;
        break;
    case Table::fade: {
        std::array<uint8_t, 768> registers{};
        // The fade works on 6-bit values, so the palette and the end colour are both converted
        // first. All 256 entries go in, whatever the palette's count, because each step is a full
        // set of 768 registers; 16 steps make 12,288 values.
        for (std::size_t i = 0; i < palconv::kMaxColours; ++i) {
            registers[3 * i] = palconv::to_6bit(palette.colours[i].r);
            registers[3 * i + 1] = palconv::to_6bit(palette.colours[i].g);
            registers[3 * i + 2] = palconv::to_6bit(palette.colours[i].b);
        }
        values = palconv::fade_table(
            registers, o.steps,
            {palconv::to_6bit(toward.r), palconv::to_6bit(toward.g), palconv::to_6bit(toward.b)});
        code.rows = static_cast<std::size_t>(o.steps);
        code.constant = "STEPS";
        code.constant_value = code.rows;
        code.description = "a fade for mode 13h, written by hue13: " + std::to_string(o.steps) +
                           " palettes of 768 6-bit register values (red, green, blue of each "
                           "entry), from the palette to " +
                           hex_colour(toward);
        break;
    }
    }
    code.values = values;
    // Raw output writes the values alone; the name, description and constant set above go only to
    // the source code forms.
    const std::vector<uint8_t> written = output == Output::c           ? palconv::table_as_c(code)
                                         : output == Output::assembler ? palconv::table_as_asm(code)
                                         : output == Output::basic ? palconv::table_as_basic(code)
                                                                   : values;
    // A failed write returns the same exit code as a palette that could not be read.
    if (files::Outcome failed = write_out_bytes(o.out, written); !failed) {
        tell(failed.why);
        return kExitBadFile;
    }
    return 0;
}

} // namespace palconv_cli
