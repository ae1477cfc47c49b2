// palette/disk_translator.cpp — the palette formats the PC's disk translates by name.
#include "palette/disk_translator.h"

#include "palette/banks.h"
#include "palette/keeping_writer.h"
#include "palette/vga_colours.h"

#include <algorithm>

namespace palconv {
namespace {

// Translates between the raw six-bit bytes the program reads and writes and the format of the
// palette file behind them. Decode turns a file into program bytes and remembers it as the source,
// with a baseline of the registers it leads to. Encode uses the old file, that source and the
// baseline to settle what a save keeps. It leaves source and baselines alone; committed moves both
// on, so an encode that is never committed does not count as the last file written.
constexpr std::span<const uint8_t> kVgaDefaults{pc::kVgaDefaultPalette};

} // namespace

// Works out ahead what the registers will hold once the program has loaded `program`: the live
// registers with the new bytes on top. A 16-colour file gives 48 bytes, so entries 16 and up keep
// their present colours.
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

// Looks first for the name's own baseline, then, for a new file, for the source's, and last takes
// the VGA defaults. The span may view storage in baselines_, so it holds only until that entry is
// next replaced. It is empty when there are no registers to watch.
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

int DiskTranslator::bank_for(const std::string &name) const {
    return name == chosen_file_ ? chosen_bank_ : 0;
}

bool DiskTranslator::keeps_banks(const std::string &name) const {
    return name == chosen_file_ || told_by_content(name);
}

std::string DiskTranslator::part_of(const std::string &name) const {
    const auto found = banked_.find(name);
    if (found == banked_.end()) {
        return {};
    }
    return "bank " + std::to_string(found->second.bank) + " of " +
           std::to_string(found->second.banks);
}

void DiskTranslator::start_from(const std::string &name, std::vector<uint8_t> file, int bank) {
    // The choice has to be recorded before decode runs, as decode asks keeps_banks and bank_for
    // which bank to take.
    if (bank > 0 ||
        (pal_format(file) != nullptr && pal_format(file)->banks && bank_count(file.size()) > 1)) {
        chosen_file_ = name;
        chosen_bank_ = bank;
    }
    std::vector<uint8_t> program = file;
    if (!decode(name, program)) {
        return;
    }
    // The registers at start-up: the file's colours over the VGA's defaults.
    std::vector<uint8_t> baseline(pc::kVgaDefaultPalette.begin(), pc::kVgaDefaultPalette.end());
    // Decode has stored a baseline over the live registers, and this one over the defaults
    // replaces it. The length is cut because bank 0 of a raw file can come back as the whole file,
    // longer than 768 bytes.
    std::copy_n(program.begin(), std::min(program.size(), baseline.size()), baseline.begin());
    baselines_[name] = std::move(baseline);
}

files::Outcome DiskTranslator::decode(const std::string &name, std::vector<uint8_t> &bytes) {
    const Format *raw = pal_format(bytes);
    // A chosen bank above 0 goes this way even if the file now holds a single palette, so that
    // missing_bank gets to check it.
    const bool in_banks = keeps_banks(name) && raw != nullptr && raw->banks &&
                          (bank_for(name) > 0 || bank_count(bytes.size()) > 1);
    if (in_banks) {
        const int bank = bank_for(name);
        if (files::Outcome missing = missing_bank(name, bytes.size(), bank); !missing) {
            return missing;
        }
        std::vector<uint8_t> program;
        if (raw->register_bytes && bank == 0) {
            program = bytes; // the program reads its first 768 bytes, bank 0
        } else if (files::Outcome failed =
                       decode_vga_colours(bytes, name, program, nullptr, raw, bank);
                   !failed) {
            return failed;
        }
        banked_[name] = {bank, bank_count(bytes.size())};
        baselines_[name] = registers_after(program);
        source_ = Source{nullptr, {}};
        source_name_ = name;
        bytes = std::move(program);
        return {};
    }
    banked_.erase(name);
    const Format *format = translated_on_reading(name, bytes);
    std::vector<uint8_t> program;
    if (format == nullptr) {
        program = bytes;
    } else if (files::Outcome failed = decode_vga_colours(bytes, name, program, nullptr, format);
               !failed) {
        return failed; // the disk keeps its reason for the host (pc/disk.h's last_failure)
    }
    // The records are made while `bytes` still holds the file and `program` its colours; the move
    // below ends both. A failed decode has returned by now with `bytes` untouched.
    baselines_[name] = registers_after(program);
    source_ = Source{format, bytes};
    source_name_ = name;
    bytes = std::move(program);
    return {};
}

void DiskTranslator::show_picture(std::weak_ptr<pc::ShownPicture> picture) {
    // When neither pointer orders before the other they share an owner, a test that works even
    // after the picture has expired. For a new picture the remembered files are dropped, as they
    // belong to the old one.
    if (!picture.owner_before(picture_) && !picture_.owner_before(picture)) {
        return; // the same picture as before
    }
    picture_ = std::move(picture);
    picture_files_.clear();
}

// Finds the file content the picture is to be written from. The first save over a file finds the
// picture as read and keeps that content in as_read; committed then notes what was written. When
// the next save finds exactly those bytes, as_read is handed back, so the work starts from the
// original pixels and not from moved ones.
std::span<const uint8_t> DiskTranslator::picture_file_for(const std::string &name,
                                                          const Format &format,
                                                          std::span<const uint8_t> replaced) {
    const std::shared_ptr<pc::ShownPicture> picture = picture_.lock();
    if (picture == nullptr || format.keep_picture == nullptr || format.holds_picture == nullptr ||
        replaced.empty()) {
        return {};
    }
    PictureFile &file = picture_files_[name];
    if (!file.written.empty() &&
        std::equal(replaced.begin(), replaced.end(), file.written.begin(), file.written.end())) {
        return file.as_read; // written by the last save over it, its pixels moved
    }
    if (format.holds_picture(replaced, *picture)) {
        file.as_read.assign(replaced.begin(), replaced.end());
        file.written.clear();
        return file.as_read;
    }
    picture_files_.erase(name); // another picture now, whose pixels stay as they are
    return {};
}

files::Outcome DiskTranslator::encode(const std::string &name, std::vector<uint8_t> &bytes,
                                      const ReplacedContent &replaced) {
    // An encode that was never committed may have left its picture here, and committed would then
    // count this save as one of that picture.
    writing_picture_.reset();
    if (name == chosen_file_) {
        // The file started on: its bank alone, every other byte kept.
        const std::vector<uint8_t> old = replaced();
        if (files::Outcome missing = missing_bank(name, old.size(), chosen_bank_); !missing) {
            return missing.why + ", so bank " + std::to_string(chosen_bank_) +
                   " cannot be saved in it";
        }
        SaveModel kept;
        kept.replaced = old;
        kept.bank = chosen_bank_;
        bytes = encode_vga_colours(bytes, raw_format_for(old), name, kept);
        return {};
    }
    // Only the names translated read the old file: a raw save never looks at what it replaces.
    if (!translated_name(name)) {
        return {};
    }
    const std::vector<uint8_t> old = replaced();
    const Format *format = translated_on_writing(name, old);
    if (format == nullptr) {
        return {};
    }
    if (files::Outcome may = refusal_over(format, old); !may) {
        return name + ": " + may.why;
    }
    SaveModel kept;
    kept.replaced = old;
    if (source_) {
        kept.source_format = source_->format;
        kept.source = source_->file;
    }
    kept.baseline = baseline_for(name, !old.empty());
    if (const std::span<const uint8_t> file = picture_file_for(name, *format, old); !file.empty()) {
        // kept.picture is a bare pointer, so this shared_ptr keeps the picture alive through the
        // encoding; writing_picture_ then holds it until committed.
        const std::shared_ptr<pc::ShownPicture> picture = picture_.lock();
        kept.picture = picture.get();
        kept.picture_file = file;
        std::vector<uint8_t> encoded;
        if (files::Outcome done = encode_vga_picture(bytes, *format, name, kept, encoded); !done) {
            return name + ": cannot write the picture's pixels where they now are: " + done.why;
        }
        bytes = std::move(encoded);
        writing_picture_ = picture;
        return {};
    }
    std::vector<uint8_t> encoded = encode_vga_colours(bytes, *format, name, kept);
    if (encoded.empty()) {
        return name + ": cannot write it as " + std::string(format->title) + ": out of memory";
    }
    bytes = std::move(encoded);
    return {};
}

void DiskTranslator::committed(const std::string &name, std::span<const uint8_t> file,
                               std::span<const uint8_t> program) {
    if (writing_picture_ != nullptr) {
        picture_files_[name].written.assign(file.begin(), file.end());
        ++writing_picture_->saved;
        writing_picture_.reset();
    }
    // With the baseline moved on, the next save compares against the colours as they stood at this
    // one.
    baselines_[name] = registers_after(program);
    if (const Format *raw = pal_format(file);
        keeps_banks(name) && raw != nullptr && raw->banks && bank_count(file.size()) > 1) {
        banked_[name] = {bank_for(name), bank_count(file.size())};
        source_ = Source{nullptr, {}};
        source_name_ = name;
        return;
    }
    banked_.erase(name);
    source_ = Source{translated_on_reading(name, file), {file.begin(), file.end()}};
    source_name_ = name;
}

} // namespace palconv
