// tools/palconv/common.h — what palconv's commands share: exit statuses, messages, formats by
// name, IN and OUT as files or standard streams.
#pragma once

#include "files/outcome.h"
#include "palette/registry.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace palconv_cli {

inline constexpr int kExitBadFile = 1;
inline constexpr int kExitUsage = 2;
inline constexpr const char *kStandardStream = "-";

// "palconv: MESSAGE" on standard error, its control bytes escaped.
void tell(const std::string &message);

// Sets `format` to the one --from or --to names (nullptr when the option was not given); false,
// with a message, when no format has that name.
bool look_up(const std::string &name, const char *option, const palconv::Format *&format);

// What messages call IN or OUT: the file's name, or "standard input" / "standard output".
std::string in_name(const std::string &in);
std::string out_name(const std::string &out);

// Reads IN, a file or standard input, whole.
files::Outcome read_in_bytes(const std::string &in, std::vector<uint8_t> &bytes);

// Reads IN, a file or standard input, bank `bank` of a raw file of banks; `bytes` receives its
// content and `used` its format.
files::Outcome read_in(const std::string &in, const palconv::Format *from, palconv::Palette &out,
                       std::vector<uint8_t> &bytes, const palconv::Format *&used, int bank = 0);

// The content of OUT when it is a file that exists, for what writing over it keeps; empty when
// it does not exist or cannot be read (the write then says why).
std::vector<uint8_t> existing_out(const std::string &out);

// The format OUT is written in: `to` when --to named one, else by OUT's extension (a .pal by
// what it replaces, `replaced`); nullptr, with a message, when there is none.
const palconv::Format *output_format(const std::string &out, const palconv::Format *to,
                                     std::span<const uint8_t> replaced);

// Writes OUT, a file or standard output, whole: `bytes`, or an error naming OUT.
files::Outcome write_out_bytes(const std::string &out, std::span<const uint8_t> bytes);

// Why OUT must be left as it is when `to` (nullptr: a table) is written there: a picture it
// would lose, as the editor's save refuses it (palette/keeping_writer.h's refusal_over), the
// message naming OUT. `replaced` receives what OUT holds (empty for standard output or no file).
files::Outcome refusal_of_out(const std::string &out, const palconv::Format *to,
                              std::vector<uint8_t> &replaced);

// Writes `palette` to OUT as `to`. Over `replaced`, what OUT held, a picture stays with the
// palette in it (an indexed PNG's pixels and chunks, as the editor's save keeps them); else a
// list written over a model in its format keeps the model's lines wherever the colours are the
// same (palette/keeping_writer.h); the model's colour i is the palette's entry `shift` + i.
files::Outcome write_out(const std::string &out, const palconv::Format &to,
                         const palconv::Palette &palette, std::span<const uint8_t> replaced,
                         std::span<const uint8_t> model = {}, int shift = 0);

} // namespace palconv_cli
