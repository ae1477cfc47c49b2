// What hue13 and palconv print: a control byte in a word or a folder's name they quote is shown
// escaped (\xNN), never sent to the terminal; options that do not fit together are a bad
// command line (status 2); and a picture or a file refused says its own reason.
#include "png/png_file.h"
#include "support/pictures.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using test::RunResult;
using test::Scenario;

// Runs the built programs as child processes in a scenario folder and compares their exit status
// and error text with what a user should read. Input files are put there first under relative
// names, and the same names go on the command line, so the messages quote them unchanged.
// GoogleTest builds a new fixture for each test, so files left by one test are not seen by the
// next. The PNG helpers assemble small files by hand, because an encoder given real pixels would
// not produce the oversized or truncated ones needed here.
const fs::path kPalconv = fs::path(HUE13_BINARY_DIR) / "palconv";

// Whether a text holds a control byte other than its line ends.
bool has_control_byte(const std::string &text) {
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 is -61 and would count as below 0x20; the cast
        // keeps UTF-8 text from being taken for control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7f) {
            return true;
        }
    }
    return false;
}

class Messages : public ::testing::Test {
  protected:
    // A script that only quits, so that a run which gets as far as the editor ends by itself.
    void SetUp() override { scenario_.write_file("s.txt", "quit\n"); }
    RunResult hue13(const std::vector<std::string> &args) const { return scenario_.run(args); }
    RunResult palconv(const std::vector<std::string> &args) const {
        return scenario_.run(args, kPalconv);
    }
    void put(const std::string &name, const std::string &bytes) const {
        scenario_.write_file(name, bytes);
    }

    Scenario scenario_;
};

TEST_F(Messages, ControlBytesInAWordOrAFolderNameAreShownEscaped) {
    const RunResult keep = hue13({"--keep", "\x1b[2J", "--script", "s.txt"});
    EXPECT_EQ(keep.status, 2);
    // The doubled backslash makes this the four printed characters \x1b, not the ESC byte that was
    // passed in.
    EXPECT_NE(keep.err.find("--keep: '\\x1b[2J' is not an entry"), std::string::npos) << keep.err;
    EXPECT_FALSE(has_control_byte(keep.err)) << keep.err;

    // --init into a folder whose name holds ESC and BEL, where a start-up file cannot be made.
    const fs::path odd = scenario_.root() / "esc\x1b[2Jbel\x07";
    fs::create_directory(odd);
    // The link's target lies in a folder that does not exist, so creating the file through it
    // fails whatever rights the user running the test has.
    fs::create_symlink("no-such-folder/6x6.blf", odd / "6x6.blf");
    const RunResult init = scenario_.run_in(odd, {"--init"});
    EXPECT_EQ(init.status, 1);
    // The match stops after the colon, leaving the system's own reason open.
    EXPECT_NE(init.err.find("cannot copy 6x6.blf into " + scenario_.root().string() +
                            "/esc\\x1b[2Jbel\\x07: "),
              std::string::npos)
        << init.err;
    EXPECT_FALSE(has_control_byte(init.err)) << init.err;

    // A hue13 in such a folder with no start-up files anywhere says where it looked.
    const fs::path lone = odd / "hue13";
    // The folder searched is named after where the program lies, so the binary itself has to sit
    // under the odd name; the working folder is the ordinary one this time.
    fs::copy_file(Scenario::binary(), lone);
    const RunResult looked = scenario_.run({"--init"}, lone);
    EXPECT_EQ(looked.status, 1);
    EXPECT_NE(
        looked.err.find("; looked in " + scenario_.root().string() + "/esc\\x1b[2Jbel\\x07/data"),
        std::string::npos)
        << looked.err;
    EXPECT_FALSE(has_control_byte(looked.err)) << looked.err;
}

TEST_F(Messages, QuantisingOptionsThatDoNotFitTogetherAreABadCommandLine) {
    struct Case {
        std::vector<std::string> args;
        const char *says;
    };
    // 250 + 16 = 266 goes past the 256 entries. With --at 10 alone the count is still 256, which
    // again makes 266.
    const Case cases[] = {
        {{"--at", "250", "--colours", "16"},
         "16 colours from entry 250 do not fit in entries 0..255"},
        {{"--at", "10"}, "256 colours from entry 10 do not fit in entries 0..255"},
        {{"--keep", "0-255"},
         "every entry from 0 to 255 is kept: no entry is left for the picture's colours"},
        {{"--dither", "nan"}, "--dither: 'nan' is not a number"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = c.args;
        // Added to each case so that options accepted by mistake would end in a quit and a wrong
        // status.
        args.insert(args.end(), {"--script", "s.txt"});
        const RunResult ran = hue13(args);
        EXPECT_EQ(ran.status, 2) << c.says;
        EXPECT_EQ(ran.err, std::string("hue13: ") + c.says + " (hue13 --help lists the options)\n");
    }
    std::vector<uint8_t> picture;
    ASSERT_EQ(png::encode_rgba(pictures::gradients(16, 8), picture).why, "");
    put("art.png", std::string(picture.begin(), picture.end()));
    // The counterpart to the refusals: 32 colours from entry 16 end at entry 47, so the same
    // options with fitting values are accepted.
    const RunResult fitting = hue13({"--preview", "art.png", "--at", "16", "--colours", "32",
                                     "--keep", "none", "--script", "s.txt"});
    EXPECT_EQ(fitting.status, 0) << fitting.err;

    // NaN compares false with both bounds, so a check for "below 0 or above 1" would let it
    // through; this holds palconv to refusing it.
    const RunResult nan = palconv({"quantise", "--dither", "nan", "art.png", "out.pal"});
    EXPECT_EQ(nan.status, 2);
    EXPECT_EQ(nan.err, "palconv: the dithering level is 0..1\n");
}

// The CRC-32 that PNG chunks end with, worked out bit by bit from the low end: it starts at all
// ones and is inverted at the end. The text "123456789" gives 0xcbf43926.
uint32_t crc32(const std::string &bytes) {
    uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the
            // polynomial is mixed in only when the bit shifted out was 1.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// PNG stores its numbers high byte first: 30000 is 0x7530 and becomes 00 00 75 30.
std::string big_endian(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The length counts the data alone, while the CRC covers type and data. An empty IEND is therefore
// length 0, its name and a CRC, 12 bytes in all.
std::string chunk(const std::string &type, const std::string &data) {
    return big_endian(static_cast<uint32_t>(data.size())) + type + data +
           big_endian(crc32(type + data));
}

// A truecolour PNG of `width` x `height` as far as its header and the start of its data.
std::string truecolour_header(uint32_t width, uint32_t height) {
    // The five bytes after the size are depth 8, colour type 2 and three zeros, which need the
    // explicit length. IDAT holds just the two-byte zlib header, so no pixel can be decoded from
    // this file.
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR",
                 big_endian(width) + big_endian(height) + std::string("\x08\x02\0\0\0", 5)) +
           chunk("IDAT", std::string("\x78\x9c", 2)) + chunk("IEND", "");
}

TEST_F(Messages, APictureThatCannotBeShownSaysWhyAsPalconvDoes) {
    // With no pixel data behind it, the file can be called too large only from the size in its
    // header.
    put("huge.png", truecolour_header(30000, 30000));
    // 20 bytes are the signature, the IHDR length and type, and the width; the cut falls just
    // before the height.
    put("cut.png", truecolour_header(64, 64).substr(0, 20));
    struct Case {
        const char *file;
        const char *says;
    };
    const Case cases[] = {
        {"huge.png", "too large (30000x30000, at most 4096 pixels a side)"},
        {"cut.png", "broken PNG: the file ends too soon"},
    };
    for (const Case &c : cases) {
        const RunResult shown = hue13({"--preview", c.file, "--script", "s.txt"});
        EXPECT_EQ(shown.status, 1) << c.file;
        // The whole error text is compared, so an extra line fails too; both programs must give
        // the same reason after their own name.
        EXPECT_EQ(shown.err, std::string("hue13: ") + c.file + ": " + c.says + "\n");
        const RunResult quantised = palconv({"quantise", c.file, "out.pal"});
        EXPECT_EQ(quantised.err, std::string("palconv: ") + c.file + ": " + c.says + "\n");
    }
}

TEST_F(Messages, ASocketAsTheOutputIsCalledASocket) {
    // A well-formed input of 768 bytes, each within 6 bits, so that the output is the only thing
    // left to refuse.
    put("in.vga", std::string(768, '\x01'));
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = scenario_.path("out.sock").string();
    // Strictly less leaves room for the terminating zero, which the zeroed address already holds.
    ASSERT_LT(name.size(), sizeof address.sun_path);
    std::copy(name.begin(), name.end(), address.sun_path);
    // Binding is what creates the socket's entry in the folder; nothing has to listen on it for
    // the output name to be a socket.
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    const RunResult ran = palconv({"--to", "vga", "in.vga", "out.sock"});
    ::close(server);
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, "palconv: out.sock: cannot create it: a socket, not a file, a device or a "
                       "pipe\n");
}

} // namespace
