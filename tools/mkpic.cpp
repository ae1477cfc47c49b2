// tools/mkpic.cpp — mkpic, which builds a picture file from a picture drawn in characters.
//
//   mkpic SOURCE OUT
//
// The picture's image block is written with the program's own picture writer. Exit status:
// 0 done, 1 a faulty source or a file that could not be written, 2 a bad command line.
#include "files/native_file_system.h"
#include "gfx/image.h"
#include "pc/machine.h"
#include "tools/picture_source.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kExitBadFile = 1;
constexpr int kExitUsage = 2;

int fail(const std::string &message) {
    std::fprintf(stderr, "mkpic: %s\n", message.c_str());
    return kExitBadFile;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkpic SOURCE OUT\n");
        return kExitUsage;
    }
    files::mount_current_folder(pc::machine().disk());
    const std::filesystem::path out = argv[2];
    tools::PictureSource picture;
    if (files::Outcome fault = tools::read_picture(argv[1], picture); !fault) {
        return fail(fault.why);
    }
    const std::vector<uint8_t> block = picture.block();
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
    savepic(block.data(), static_cast<int16_t>(block.size()), out.c_str());
    std::error_code error;
    const std::uintmax_t written = std::filesystem::file_size(out, error);
    if (error || written != block.size()) {
        return fail(out.string() + ": could not be written");
    }
    return 0;
}
