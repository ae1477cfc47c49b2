// host/session/open_file.cpp — a palette file loaded through the editor's menu, as typed.
#include "host/session/open_file.h"

#include "files/printable.h"
#include "pc/mouse.h"

#include <algorithm>
#include <cctype>

namespace session {
namespace {

constexpr std::size_t kLongestName = 255; // what the editor's name field keeps

void click(std::vector<host_input::InputStep> &steps, int x, int y) {
    // The move comes first so that the press lands on the point. The last step, with no button
    // held, ends the click; without it the button would still be down on the way to the next
    // point.
    steps.push_back(host_input::InputStep::move(x, y));
    steps.push_back(host_input::InputStep::held(pc::kLeftButton));
    steps.push_back(host_input::InputStep::held(0));
}

} // namespace

bool is_picture_file(const std::filesystem::path &file) {
    std::string extension = file.extension().string();
    // The character is taken as unsigned because tolower is undefined for a negative char, which a
    // byte above 127 can be.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png";
}

files::Outcome load_steps(const std::filesystem::path &file, const MenuPoints &load,
                          std::pair<int, int> pointer, std::vector<host_input::InputStep> &steps) {
    const std::string name = file.string();
    // Both checks on the name come before `steps` is touched, so a refused name leaves the
    // caller's steps as they were.
    if (name.empty() || name.size() > kLongestName) {
        return files::printable(name) + ": the editor's Load takes names of 1 to 255 characters";
    }
    if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= ' ' && c <= '~'; })) {
        return files::printable(name) +
               ": the editor's Load takes names of printable ASCII characters only";
    }
    steps.clear();
    click(steps, load.title_x, load.title_y);
    click(steps, load.item_x, load.item_y);
    for (const char c : name) {
        // The name's characters go in with 0 as the first value of the pair; only Enter below
        // carries a scan code.
        steps.push_back(host_input::InputStep::typed({0, static_cast<uint8_t>(c)}));
    }
    steps.push_back(host_input::InputStep::typed({0x1C, 13})); // Enter
    // This comes last because the two clicks have moved the pointer away from where the person had
    // it.
    steps.push_back(host_input::InputStep::move(pointer.first, pointer.second));
    return {};
}

} // namespace session
