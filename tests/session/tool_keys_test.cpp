// The colour tools' keys and buttons as the README lists them, looked up as a host looks up a
// pressed key: each key gives its own tool, and only with the left Alt alone.
#include "host/session/colour_tool_keys.h"
#include "host/session/host_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using session::Key;
using session::Mods;

struct Listed {
    Key key;
    const char *key_name, *label, *line;
};

// Written out from the README's table of the colour tools, not from the code's.
constexpr Listed kReadme[] = {
    {Key::S, "Alt+S", "swp", "swap"},           {Key::C, "Alt+C", "cpy", "copy"},
    {Key::R, "Alt+R", "rev", "reverse"},        {Key::H, "Alt+H", "s:H", "sort hue"},
    {Key::L, "Alt+L", "s:L", "sort lightness"}, {Key::U, "Alt+U", "s:U", "sort luminance"},
    {Key::M, "Alt+M", "hsv", "ramp hsv"},       {Key::K, "Alt+K", "lab", "ramp oklab"},
    {Key::N, "Alt+N", "neg", "negative"},       {Key::G, "Alt+G", "gry", "grey"},
    {Key::Equals, "Alt+=", "+", "lighter"},     {Key::Minus, "Alt+-", "-", "darker"},
    {Key::Period, "Alt+.", ">", "rotate 1"},    {Key::Comma, "Alt+,", "<", "rotate -1"},
    {Key::J, "Alt+J", "mrg", "merge"},
};

Mods with(bool alt, bool ctrl = false, bool alt_gr = false, bool shift = false) {
    Mods m;
    m.alt = alt;
    m.ctrl = ctrl;
    m.alt_gr = alt_gr;
    m.left_shift = shift;
    return m;
}

TEST(ToolKeys, EachKeyOfTheReadmeGivesItsOwnToolWithAltAlone) {
    for (const Listed &row : kReadme) {
        const session::ToolButton *button = session::tool_button_for(row.key, with(true));
        ASSERT_NE(button, nullptr) << row.key_name;
        EXPECT_EQ(button->line, row.line) << row.key_name;
        EXPECT_EQ(button->label, row.label) << row.key_name;
        EXPECT_EQ(button->key_name, row.key_name) << row.line;
        EXPECT_EQ(button->key, row.key) << row.line;
        const session::Command &command = session::button_command(*button);
        ASSERT_NE(command.tool.tool, nullptr) << row.line << ": a line the tools take";
        EXPECT_EQ(command.line, row.line) << "the line the recorder writes";

        EXPECT_EQ(session::tool_button_for(row.key, with(false)), nullptr) << "the bare key";
        EXPECT_EQ(session::tool_button_for(row.key, with(true, true)), nullptr) << "Ctrl+Alt";
        EXPECT_EQ(session::tool_button_for(row.key, with(false, true)), nullptr) << "Ctrl";
        EXPECT_EQ(session::tool_button_for(row.key, with(false, false, true)), nullptr)
            << row.key_name << " with AltGr types a character";
    }
}

TEST(ToolKeys, TheButtonsAreTheReadmesAndTheListForAHostSaysEach) {
    std::set<std::string> lines;
    for (const session::ToolButton &b : session::tool_buttons()) {
        lines.insert(std::string(b.line));
    }
    std::set<std::string> listed;
    std::string list;
    for (const Listed &row : kReadme) {
        listed.insert(row.line);
        list += std::string(row.line) + '\t' + row.label + '\t' + row.key_name + '\t';
    }
    EXPECT_EQ(lines, listed) << "a button the README does not list, or the other way round";
    // Each line of the host's list: LINE, LABEL and KEY in the README's order, then a summary.
    const std::string given = session::tool_list();
    std::string without_summaries;
    std::size_t at = 0;
    while (at < given.size()) {
        const std::size_t end = given.find('\n', at);
        const std::string line = given.substr(at, end - at);
        without_summaries += line.substr(0, line.rfind('\t') + 1);
        EXPECT_GT(line.size(), line.rfind('\t') + 1) << line << ": a summary";
        at = end == std::string::npos ? given.size() : end + 1;
    }
    EXPECT_EQ(without_summaries, list);
}

TEST(ToolKeys, KeysOfNoToolGiveNoButton) {
    for (const Key key : {Key::A, Key::Z, Key::E, Key::V, Key::Y, Key::LeftBracket,
                          Key::RightBracket, Key::Enter, Key::F4}) {
        EXPECT_EQ(session::tool_button_for(key, with(true)), nullptr) << static_cast<int>(key);
    }
}

// A host's button presses its name (Desk::press): a tool's line that were also a host key's name
// would do the host key's work (the copy button copying to the clipboard).
TEST(ToolKeys, NoButtonsLineIsAHostKeysName) {
    for (const session::ToolButton &button : session::tool_buttons()) {
        EXPECT_EQ(session::host_key_named(button.line), session::HostKey::None) << button.line;
    }
    EXPECT_EQ(session::host_key_named("copy-colour"), session::HostKey::Copy);
}

} // namespace
