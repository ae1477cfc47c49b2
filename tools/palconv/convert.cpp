// tools/palconv/convert.cpp — `palconv IN OUT`, with its placement and its banks.
#include "tools/palconv/convert.h"

#include "palette/banks.h"
#include "tools/palconv/common.h"

#include <filesystem>
#include <span>
#include <vector>

namespace palconv_cli {
namespace {

// "IN holds 14 palettes; this is bank 0 (--from-bank K reads another)", when IN holds banks.
void note_banks(const std::string &in, const palconv::Format &format,
                std::span<const uint8_t> bytes, int bank) {
    const int banks = format.banks ? palconv::bank_count(bytes.size()) : 0;
    if (banks > 1) {
        tell(in + " holds " + std::to_string(banks) + " palettes; this is bank " +
             std::to_string(bank) + (bank == 0 ? " (--from-bank K reads another)" : ""));
    }
}

// Writes the colours read into bank `bank` of OUT, which must be a raw file of palettes holding
// it: entries `at` .. `at` + N − 1, or all 256 when --fill was given, every other byte kept.
int write_into_bank(const ConvertRequest &request, const palconv::Palette &palette,
                    const palconv::Format &in_format) {
    const std::string &out = request.out;
    if (out == kStandardStream) {
        tell("--into-bank writes into an existing file; it cannot be standard output");
        return kExitUsage;
    }
    if (request.to != nullptr && !request.to->banks) {
        tell("--into-bank writes into a raw file of palettes; --to " +
             std::string(request.to->name) + " is none");
        return kExitUsage;
    }
    std::vector<uint8_t> old;
    std::error_code error;
    if (!std::filesystem::exists(out, error)) {
        tell(out + ": --into-bank writes into an existing raw file of palettes; there is none");
        return kExitBadFile;
    }
    if (files::Outcome failed = read_in_bytes(out, old); !failed) {
        tell(failed.why);
        return kExitBadFile;
    }
    const palconv::Format *out_format = palconv::pal_format(old);
    if (out_format == nullptr || !out_format->banks) {
        tell(out + ": not a raw file of palettes (" + std::to_string(old.size()) +
             " bytes; banks are 768 bytes each), so it has no bank " +
             std::to_string(*request.into_bank));
        return kExitUsage;
    }
    if (std::string missing = palconv::missing_bank(out, old.size(), *request.into_bank);
        !missing.empty()) {
        tell(missing);
        return kExitUsage;
    }
    const bool whole_bank = request.fill_given && request.placement.fill != palconv::Fill::none;
    const int first = whole_bank ? 0 : request.placement.at;
    const int end = whole_bank ? palconv::kMaxColours : palette.count;
    const std::vector<uint8_t> bytes = palconv::write_into_bank(
        old, *request.into_bank, palette.colours, first, end, in_format.register_bytes);
    if (files::Outcome failed = write_out_bytes(out, bytes); !failed) {
        tell(failed.why);
        return kExitBadFile;
    }
    return 0;
}

} // namespace

int convert(const ConvertRequest &request) {
    const std::string &in = request.in;
    const std::string &out = request.out;
    palconv::Palette read;
    std::vector<uint8_t> in_bytes;
    const palconv::Format *in_format = nullptr;
    if (files::Outcome failed =
            read_in(in, request.from, read, in_bytes, in_format, request.from_bank);
        !failed) {
        tell(failed.why);
        const bool bad_bank =
            request.from_bank != 0 && in_format != nullptr &&
            (!in_format->banks ||
             !palconv::missing_bank(in, in_bytes.size(), request.from_bank).empty());
        return bad_bank ? kExitUsage : kExitBadFile;
    }
    palconv::Palette palette;
    if (files::Outcome failed =
            palconv::place_colours(read, request.placement, in_name(in), palette);
        !failed) {
        tell(failed.why);
        return kExitUsage;
    }
    if (request.into_bank) {
        const int status = write_into_bank(request, palette, *in_format);
        if (status == 0) {
            note_banks(in_name(in), *in_format, in_bytes, request.from_bank);
        }
        return status;
    }
    // A .pal is written as what it replaces holds: JASC-PAL, 8-bit or 6-bit raw.
    const std::vector<uint8_t> replaced = request.to == nullptr && palconv::told_by_content(out)
                                              ? existing_out(out)
                                              : std::vector<uint8_t>();
    const palconv::Format *to = output_format(out, request.to, replaced);
    if (to == nullptr) {
        return kExitUsage;
    }
    // What OUT holds: a picture stays, or the write is refused, as in the editor's save.
    std::vector<uint8_t> old;
    if (files::Outcome refused = refusal_of_out(out, to, old); !refused) {
        tell(refused.why);
        return kExitUsage;
    }
    if (to->banks && out != kStandardStream) {
        if (const int banks = palconv::bank_count(old.size()); banks > 1) {
            tell(out + " holds " + std::to_string(banks) +
                 " palettes; name the one to write with --into-bank K (or remove " + out +
                 " to replace it with one palette)");
            return kExitUsage;
        }
    }
    if (palconv::written_only(*to) && out != kStandardStream) {
        palette.name = std::filesystem::path(out).stem().string();
    } else if (palette.name.empty() && in != kStandardStream) {
        palette.name = std::filesystem::path(in).stem().string();
    }
    // A list or a table written in the format it was read in keeps the input's lines and bytes;
    // a PNG written over an indexed picture keeps the picture, its palette replaced.
    const std::span<const uint8_t> model = in_format == to && to->keeps_values
                                               ? std::span<const uint8_t>(in_bytes)
                                               : std::span<const uint8_t>();
    if (files::Outcome failed = write_out(out, *to, palette, old, model, request.placement.at);
        !failed) {
        tell(failed.why);
        return kExitBadFile;
    }
    note_banks(in_name(in), *in_format, in_bytes, request.from_bank);
    for (const std::string &note :
         palconv::notes_on_writing(in_name(in), palette, *to, out_name(out))) {
        tell(note);
    }
    return 0;
}

} // namespace palconv_cli
