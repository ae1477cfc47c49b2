// tools/palconv/common.cpp — what palconv's commands share.
#include "tools/palconv/common.h"

#include "files/printable.h"
#include "palette/file_bytes.h"
#include "palette/keeping_writer.h"

#include <cstdio>
#include <filesystem>

namespace palconv_cli {

void tell(const std::string &message) {
    std::fprintf(stderr, "palconv: %s\n", files::printable(message).c_str());
}

// An empty name is a success that leaves `format` null, so callers must judge by the returned
// bool: a null pointer alone may only mean that the option was absent.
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

std::string in_name(const std::string &in) {
    return in == kStandardStream ? palconv::kStandardInput : in;
}

std::string out_name(const std::string &out) {
    return out == kStandardStream ? palconv::kStandardOutput : out;
}

files::Outcome read_in_bytes(const std::string &in, std::vector<uint8_t> &bytes) {
    return in == kStandardStream ? palconv::read_standard_input(bytes)
                                 : palconv::read_file_bytes(in, bytes);
}

files::Outcome read_in(const std::string &in, const palconv::Format *from, palconv::Palette &out,
                       std::vector<uint8_t> &bytes, const palconv::Format *&used, int bank) {
    if (files::Outcome failed = read_in_bytes(in, bytes); !failed) {
        return failed;
    }
    return palconv::decode_palette(bytes, in_name(in), from, out, &used, bank);
}

std::vector<uint8_t> existing_out(const std::string &out) {
    std::vector<uint8_t> bytes;
    std::error_code error;
    // The tests run in this order so that `-` is not looked up as a file name and a directory,
    // pipe or device is not opened. A read that fails also ends here with an empty vector, not
    // with whatever bytes had arrived by then.
    if (out == kStandardStream || !std::filesystem::is_regular_file(out, error) ||
        !palconv::read_file_bytes(out, bytes)) {
        return {};
    }
    return bytes;
}

const palconv::Format *output_format(const std::string &out, const palconv::Format *to,
                                     std::span<const uint8_t> replaced) {
    if (to != nullptr) {
        return to;
    }
    // Standard output has neither an extension nor old content to go by, so there the format stays
    // null and the message asks for --to.
    to = out == kStandardStream ? nullptr : palconv::format_for_writing(out, replaced);
    if (to == nullptr) {
        tell(out == kStandardStream
                 ? "name the format to write to standard output with --to"
                 : "cannot tell which format to write " + out + " in; name one with --to");
    }
    return to;
}

files::Outcome write_out_bytes(const std::string &out, std::span<const uint8_t> bytes) {
    if (out == kStandardStream) {
        return palconv::write_standard_output(bytes);
    }
    // An empty vector stands for an encoding that failed, and stopping here keeps the file at OUT
    // from being replaced by an empty one.
    if (bytes.empty()) {
        return out + ": out of memory";
    }
    return palconv::write_file_bytes(out, bytes);
}

files::Outcome refusal_of_out(const std::string &out, const palconv::Format *to,
                              std::vector<uint8_t> &replaced) {
    // Filled before the verdict, so the caller holds OUT's old content whether or not the write is
    // refused and can hand it on to write_out.
    replaced = existing_out(out);
    if (files::Outcome may = palconv::refusal_over(to, replaced); !may) {
        return out + ": " + may.why;
    }
    return {};
}

files::Outcome write_out(const std::string &out, const palconv::Format &to,
                         const palconv::Palette &palette, std::span<const uint8_t> replaced,
                         std::span<const uint8_t> model, int shift) {
    // Three encoders are tried from the most to the least preserving, an empty result meaning that
    // the next one takes over: the old picture with a new palette, then the model's lines, then a
    // plain encoding. If the last is empty too, write_out_bytes turns that into an error for a
    // file.
    std::vector<uint8_t> bytes = palconv::encode_over_picture(to, palette, replaced);
    if (bytes.empty()) {
        bytes = palconv::encode_over(to, palette, model, shift);
    }
    if (bytes.empty()) {
        bytes = to.encode(palette);
    }
    return write_out_bytes(out, bytes);
}

} // namespace palconv_cli
