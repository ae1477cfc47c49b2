// host/input/key_names.cpp — the table of key names.
#include "host/input/key_names.h"

#include <array>
#include <cctype>

namespace host_input {
namespace {

// Names must be written in lower case, because same_name folds only the name it is asked about.
struct NamedKey {
    std::string_view name;
    pc::Keystroke key;
};

// Scan codes as the BIOS reports them; F11 and F12 are the enhanced keyboard's codes.
constexpr std::array<NamedKey, 26> kNamedKeys = {{
    {"enter", {0x1C, 13}}, {"esc", {0x01, 27}}, {"backspace", {0x0E, 8}}, {"tab", {0x0F, 9}},
    {"up", {0x48, 0}},     {"down", {0x50, 0}}, {"left", {0x4B, 0}},      {"right", {0x4D, 0}},
    {"home", {0x47, 0}},   {"end", {0x4F, 0}},  {"pgup", {0x49, 0}},      {"pgdn", {0x51, 0}},
    {"ins", {0x52, 0}},    {"del", {0x53, 0}},  {"f1", {0x3B, 0}},        {"f2", {0x3C, 0}},
    {"f3", {0x3D, 0}},     {"f4", {0x3E, 0}},   {"f5", {0x3F, 0}},        {"f6", {0x40, 0}},
    {"f7", {0x41, 0}},     {"f8", {0x42, 0}},   {"f9", {0x43, 0}},        {"f10", {0x44, 0}},
    {"f11", {0x85, 0}},    {"f12", {0x86, 0}},
}};

// Only `a` is folded to lower case; `b` has to be a table name. The cast is needed because tolower
// is undefined for negative char values.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

// The whole name must match, in any case: "PgUp" gives scan 0x49 with character 0, while "pg"
// gives nothing.
std::optional<pc::Keystroke> named_key(std::string_view name) {
    for (const NamedKey &entry : kNamedKeys) {
        if (same_name(name, entry.name)) {
            return entry.key;
        }
    }
    return std::nullopt;
}

std::string key_words(pc::Keystroke key) {
    for (const NamedKey &entry : kNamedKeys) {
        // Both halves must match. {0x1C, 13} is "enter", but {0, 13}, which a script's decimal
        // code makes, falls through to "13".
        if (entry.key.scan == key.scan && entry.key.character == key.character) {
            return std::string(entry.name);
        }
    }
    if (key.character == 0 && key.scan != 0) {
        return "0 " + std::to_string(key.scan);
    }
    // The scan code is left out for a key with a character, so {0x1E, 97} becomes "97" and does
    // not read back with its scan code. {0, 0} becomes "0".
    return std::to_string(key.character);
}

} // namespace host_input
