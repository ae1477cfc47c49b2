// palette/disk_translator.cpp — the palette formats the PC's disk translates by name.
#include "palette/disk_translator.h"

#include "palette/vga_colours.h"

#include <algorithm>

namespace palconv {
namespace {

constexpr std::span<const uint8_t> kVgaDefaults{pc::kVgaDefaultPalette};

} // namespace

std::vector<uint8_t> DiskTranslator::registers_after(std::span<const uint8_t> program) const {
    if (registers_ == nullptr) {
        return {};
    }
    std::vector<uint8_t> after(registers_->registers().begin(), registers_->registers().end());
    // The program reads at most a palette's 768 bytes; the DAC keeps 6 bits of each.
    const std::size_t read = std::min(program.size(), after.size());
    for (std::size_t i = 0; i < read; ++i) {
        after[i] = static_cast<uint8_t>(program[i] & 0x3F);
    }
    return after;
}

std::span<const uint8_t> DiskTranslator::baseline_for(const std::string &name,
                                                      bool replaces_a_file) const {
    if (registers_ == nullptr) {
        return {};
    }
    if (const auto found = baselines_.find(name); found != baselines_.end()) {
        return found->second;
    }
    if (!replaces_a_file) {
        if (const auto found = baselines_.find(source_name_); found != baselines_.end()) {
            return found->second;
        }
    }
    // A file not read or written in this session: what it holds is what loading it into a
    // fresh editor shows, its colours over the VGA's defaults. Every entry past its end that
    // differs from the defaults is written, so no colour on the screen is lost.
    return kVgaDefaults;
}

void DiskTranslator::start_from(const std::string &name, std::vector<uint8_t> file) {
    const Format *format = translated_on_reading(name, file);
    std::vector<uint8_t> program = file;
    if (format != nullptr && !decode_vga_colours(file, name, program, nullptr, format)) {
        return;
    }
    std::vector<uint8_t> baseline(pc::kVgaDefaultPalette.begin(), pc::kVgaDefaultPalette.end());
    std::copy_n(program.begin(), std::min(program.size(), baseline.size()), baseline.begin());
    baselines_[name] = std::move(baseline);
    source_ = Source{format, std::move(file)};
    source_name_ = name;
}

files::Outcome DiskTranslator::decode(const std::string &name, std::vector<uint8_t> &bytes) {
    const Format *format = translated_on_reading(name, bytes);
    std::vector<uint8_t> program;
    if (format == nullptr) {
        program = bytes;
    } else if (files::Outcome failed = decode_vga_colours(bytes, name, program, nullptr, format);
               !failed) {
        if (written_only(*format) && tell_) {
            tell_(failed.why);
        }
        return failed;
    }
    baselines_[name] = registers_after(program);
    source_ = Source{format, bytes};
    source_name_ = name;
    bytes = std::move(program);
    return {};
}

files::Outcome DiskTranslator::encode(const std::string &name, std::vector<uint8_t> &bytes,
                                      const ReplacedContent &replaced) {
    // Only the names translated read the old file: a raw save never looks at what it replaces.
    if (!translated_name(name)) {
        return {};
    }
    const std::vector<uint8_t> old = replaced();
    const Format *format = translated_on_writing(name, old);
    if (format == nullptr) {
        return {};
    }
    SaveModel kept;
    kept.replaced = old;
    if (source_) {
        kept.source_format = source_->format;
        kept.source = source_->file;
    }
    kept.baseline = baseline_for(name, !old.empty());
    std::vector<uint8_t> encoded = encode_vga_colours(bytes, *format, name, kept);
    if (encoded.empty()) {
        return name + ": cannot write it as " + std::string(format->title) + ": out of memory";
    }
    bytes = std::move(encoded);
    return {};
}

void DiskTranslator::committed(const std::string &name, std::span<const uint8_t> file,
                               std::span<const uint8_t> program) {
    baselines_[name] = registers_after(program);
    source_ = Source{translated_on_reading(name, file), {file.begin(), file.end()}};
    source_name_ = name;
}

} // namespace palconv
