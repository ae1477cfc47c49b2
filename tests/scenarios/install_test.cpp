// `make install`: hue13 installed like a desktop program, into a folder of the test's own.
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Installs into a scratch prefix once, then reads the installed files back as raw bytes and looks
// for the text and header bytes a desktop depends on. A failed install returns a message instead
// of an empty string and ends the test there. A file that is missing or cannot be opened reads as
// an empty string, so it shows up as a failed search, not as an error of its own.
std::string read_all(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Install, PutsTheManPagesTheMenuEntryAndTheIconWhereDesktopsFindThem) {
    const test::Scenario scenario;
    const std::filesystem::path prefix = scenario.path("prefix");
    ASSERT_EQ(scenario.install(prefix), "");

    EXPECT_TRUE(std::filesystem::exists(prefix / "bin/hue13"));
    for (const char *page : {"hue13", "palconv"}) {
        const std::string text = read_all(prefix / "share/man/man1" / (std::string(page) + ".1"));
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(text.rfind(".TH ", 0), 0u) << page << ".1 is no manual page";
        for (const char *section :
             {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH OPTIONS", ".SH EXIT STATUS"}) {
            EXPECT_NE(text.find(section), std::string::npos) << page << ": " << section;
        }
    }
    const std::string hue13_page = read_all(prefix / "share/man/man1/hue13.1");
    for (const char *key : {"Alt+Enter", "Ctrl+F5", "Ctrl+Z", "Ctrl+F6", "PALETTE"}) {
        EXPECT_NE(hue13_page.find(key), std::string::npos) << key;
    }

    const std::string entry = read_all(prefix / "share/applications/hue13.desktop");
    // The newlines on both sides pin whole lines, so a longer key or value does not match; the
    // group header may be the first line and has none before it.
    for (const char *line : {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=hue13 %f\n",
                             "\nIcon=hue13\n", "\nTerminal=false\n"}) {
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    }
    // A PNG of 128 x 128 pixels, as its header says.
    const std::string icon = read_all(prefix / "share/icons/hicolor/128x128/apps/hue13.png");
    // Signature 8, chunk length 4, type 4, width 4 and height 4 make 24 bytes; with fewer than 16,
    // the substr below would throw.
    ASSERT_GE(icon.size(), 24u);
    EXPECT_EQ(icon.substr(0, 8), "\x89PNG\r\n\x1A\n");
    // 0x80 is 128, big-endian in four bytes. The explicit length 8 keeps the zero bytes, at which
    // a plain literal would end.
    EXPECT_EQ(icon.substr(16, 8), std::string("\0\0\0\x80\0\0\0\x80", 8));
}

} // namespace
