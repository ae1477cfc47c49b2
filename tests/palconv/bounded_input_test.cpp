// One bound for every palette reader: palconv, `hue13 FILE` and the editor's disk take a file of
// up to 32 MiB and refuse a longer one the same way, and a text palette costs memory in
// proportion to its size, not to its number of lines.
#include "palconv/scratch.h"

#include "files/memory_file_system.h"
#include "files/native_file_system.h"
#include "files/read_file.h"
#include "palette/disk_translator.h"
#include "pc/disk.h"

#include <gtest/gtest.h>

#include <fstream>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using palconv_test::run_palconv;
using palconv_test::ScratchDir;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A GIMP palette of `bytes` bytes: blank lines, then one colour at the very end.
std::string long_gimp_palette(std::size_t bytes) {
    const std::string head = "GIMP Palette\n";
    const std::string colour = "255 128 4\n";
    return head + std::string(bytes - head.size() - colour.size(), '\n') + colour;
}

TEST(BoundedInput, EveryReaderTakesUpTo32MiBAndRefusesMoreWithOneMessage) {
    ScratchDir dir;
    const std::string fits = long_gimp_palette(pc::kMaxFileBytes);
    const std::string over = long_gimp_palette(pc::kMaxFileBytes + 1);
    palconv_test::write_text(dir / "fits.gpl", fits);
    palconv_test::write_text(dir / "over.gpl", over);
    const std::string refusal = ": too large (more than 32 MiB)\n";

    EXPECT_EQ(run_palconv(dir.path(), {"fits.gpl", "out.hex"}).status, 0);
    const auto file = run_palconv(dir.path(), {"over.gpl", "over.hex"});
    EXPECT_EQ(file.status, 1);
    EXPECT_EQ(file.err, "palconv: over.gpl" + refusal);
    const auto input = run_palconv(dir.path(), {"--from", "gpl", "-", "in.hex"}, "over.gpl");
    EXPECT_EQ(input.err, "palconv: standard input" + refusal);

    // The editor's disk, on a folder and in memory (the page's): Load takes the same files.
    for (const bool in_memory : {false, true}) {
        pc::Disk disk;
        if (in_memory) {
            auto memory = std::make_unique<files::MemoryFileSystem>();
            memory->files()["fits.gpl"] = {fits.begin(), fits.end()};
            memory->files()["over.gpl"] = {over.begin(), over.end()};
            disk.mount(std::move(memory));
        } else {
            disk.mount(std::make_unique<files::NativeFileSystem>(dir.path()));
        }
        disk.set_translator(std::make_unique<palconv::DiskTranslator>());
        const int handle = disk.open("fits.gpl", pc::OpenMode::read);
        EXPECT_GE(handle, 0) << (in_memory ? "memory" : "folder") << ": a 32 MiB palette loads";
        uint8_t first[3] = {};
        EXPECT_EQ(disk.read(handle, first), 3u);
        EXPECT_EQ(std::vector<uint8_t>(first, first + 3), (std::vector<uint8_t>{63, 32, 1}))
            << "its one colour, in 6 bits";
        EXPECT_LT(disk.open("over.gpl", pc::OpenMode::read), 0)
            << (in_memory ? "memory" : "folder") << ": refused, never read in part";
    }
}

// `head`, then blank lines up to `size` bytes, written a piece at a time: the test itself stays
// small, so the child it forks for palconv starts small too (its peak counts from the fork).
void write_blank_lines(const fs::path &file, const std::string &head, std::size_t size) {
    std::ofstream out(file, std::ios::binary);
    out << head;
    const std::string piece(1 << 16, '\n');
    for (std::size_t left = size - head.size(); left > 0;) {
        const std::size_t now = std::min(left, piece.size());
        out.write(piece.data(), static_cast<std::streamsize>(now));
        left -= now;
    }
}

// palconv's peak memory for `file` converted to `out`, in bytes.
long peak_memory_of_palconv(const fs::path &dir, const std::string &file,
                            const std::string &out = "out.act") {
    const std::string binary = std::string(HUE13_BINARY_DIR) + "/palconv";
    ::malloc_trim(0); // what earlier tests freed would count for the child until it runs palconv
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(dir.c_str()) != 0) {
            ::_exit(127);
        }
        ::execl(binary.c_str(), binary.c_str(), file.c_str(), out.c_str(),
                static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 127) << file;
    return usage.ru_maxrss * 1024;
}

TEST(BoundedInput, AText32MBOfBlankLinesIsReadInUnder64MB) {
    if (kSanitized) {
        GTEST_SKIP() << "a sanitizer's own memory would be measured too";
    }
    ScratchDir dir;
    const std::size_t size = 32'000'000;
    struct Case {
        const char *file;
        std::string head;
    };
    const Case cases[] = {
        {"blank.gpl", "GIMP Palette\n"},
        {"blank.pal", "JASC-PAL\n0100\n1\n"},
        {"blank.hex", ""},
        {"blank.txt", ""},
    };
    for (const Case &c : cases) {
        write_blank_lines(dir / c.file, c.head, size);
        const long peak = peak_memory_of_palconv(dir.path(), c.file);
        EXPECT_LT(peak, 64'000'000) << c.file << ": " << peak << " bytes at the peak";
        fs::remove(dir / c.file);
    }
}

// Written in its own format every line is kept: what palconv holds is the file read and the file
// written, about 64 MB for a new file, 32 MB more where it replaces one (the .pal, which stays
// JASC-PAL only over JASC-PAL). The keeping writer once held 37 times the file.
TEST(BoundedInput, AText32MBOfBlankLinesIsWrittenInItsOwnFormatInUnder128MB) {
    if (kSanitized) {
        GTEST_SKIP() << "a sanitizer's own memory would be measured too";
    }
    ScratchDir dir;
    const std::size_t size = 32'000'000;
    for (const auto &[file, head] :
         {std::pair{"one.gpl", "GIMP Palette\n1 2 3\n"},
          std::pair{"one.pal", "JASC-PAL\n0100\n1\n1 2 3\n"}, std::pair{"one.hex", "010203\n"},
          std::pair{"one.txt", "FF010203\n"}}) {
        write_blank_lines(dir / file, head, size);
        const std::string same = "same" + fs::path(file).extension().string();
        if (same == "same.pal") {
            // A .pal stays JASC-PAL where it replaces JASC-PAL text (a new one is raw).
            palconv_test::write_text(dir / same, "JASC-PAL\n0100\n1\n0 0 0\n");
        }
        const long peak = peak_memory_of_palconv(dir.path(), file, same);
        EXPECT_LT(peak, 128'000'000) << file << ": " << peak << " bytes at the peak";
        ASSERT_TRUE(fs::exists(dir / same)) << file;
        EXPECT_EQ(fs::file_size(dir / same), size) << file << " comes back as it was";
        fs::remove(dir / file);
        fs::remove(dir / same);
    }
}

} // namespace
