// host/preview_start.h — the `--preview` picture, and the colours a truecolour one starts in.
//
// An indexed PNG or a raw 320x200 screen is shown as it stands (host/preview/picture.h). A
// truecolour or grey PNG, with or without alpha, is first quantised for the VGA
// (palette/quantise/quantise.h) onto the colours the editor would start in (the PALETTE's, else
// the VGA defaults): the editor then starts in the result and the preview shows the picture in
// it, live as it is edited. The editor's own entries (those its screen is drawn in) are kept
// unless --keep names others (or none), so the editor stays readable; a line on standard error
// says what was done.
#pragma once

#include "files/outcome.h"
#include "host/options.h"
#include "host/preview/picture.h"
#include "palette/editor_entries.h"
#include "palette/quantise/quantise.h"
#include "pc/dac.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

// The entries the editor's screen is drawn in (palette/editor_entries.h).
using palconv::kEditorEntries;

struct PreviewStart {
    preview::Picture picture;
    std::optional<pc::Registers> registers;            // a quantised picture's: the start colours
    std::vector<std::string> notes;                    // what standard error is told
};

// The options a truecolour picture is quantised with: the command line's, the editor's own
// entries kept where --keep names none.
palconv::QuantiseOptions quantise_options(const Options::Quantising &given);

// Reads options.preview; an empty string on success, else a message naming the file. A truecolour
// picture is quantised by the module found beside `executable`
// (palette/quantise/quantise_module.h).
files::Outcome load_preview(const Options &options, const std::filesystem::path &executable,
                            PreviewStart &start);

// The quantising options that differ from the defaults, as the command line gives them
// (`--keep none --colours 64`), so that a recording's replay quantises the same way.
std::string quantise_arguments(const Options &options);

} // namespace host
