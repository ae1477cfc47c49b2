// palconv writing to standard output by name: `/dev/stdout` appends where the shell appends and
// goes through a pipe, as `-` does.
#include "palconv/scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using palconv_test::ScratchDir;

TEST(StreamOutput, DevStdoutIsAppendedToAndPiped) {
    ScratchDir dir;
    palconv_test::write_text(dir / "in.gpl", "GIMP Palette\n1 2 3\n");
    palconv_test::write_text(dir / "log", "earlier\n");
    const std::string palconv = std::string(HUE13_BINARY_DIR) + "/palconv";
    const std::string in_dir = "cd '" + dir.path().string() + "' && ";
    ASSERT_EQ(std::system((in_dir + palconv + " --to hex in.gpl /dev/stdout >>log").c_str()), 0);
    EXPECT_EQ(palconv_test::read_text(dir / "log"), "earlier\n010203\n");
    ASSERT_EQ(std::system((in_dir + palconv + " --to hex in.gpl /dev/stdout | cat >piped").c_str()),
              0);
    EXPECT_EQ(palconv_test::read_text(dir / "piped"), "010203\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.gpl", "log", "piped"}));
}

} // namespace
