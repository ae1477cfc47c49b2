// host/startup_files.cpp — finding, checking and copying the start-up files.
#include "host/startup_files.h"

#include "files/native_file_system.h"
#include "files/printable.h"
#include "files/read_file.h"
#include "gfx/font.h"

#include <cerrno>
#include <ostream>
#include <system_error>

namespace host {
namespace {

namespace fs = std::filesystem;

// The error_code overload keeps a folder that cannot be looked into from throwing; its files
// simply count as not there.
bool has_all(const fs::path &folder) {
    std::error_code ignored;
    for (std::string_view name : kStartupFiles) {
        if (!fs::is_regular_file(folder / name, ignored)) {
            return false;
        }
    }
    return true;
}

// The line that says why `name` could not be copied from `source` into `folder`: of the folder
// when the folder is what refuses new files, else of the file. A kernel's own folder (/proc,
// /sys) answers a new name with "no such file" to root, though the folder and the source are
// there: that is said as what it means, a folder that takes no new files.
std::string copy_failure(std::string_view name, const fs::path &source, const fs::path &folder,
                         std::error_code error) {
    std::error_code ignored;
    const std::string where = files::printable(folder.string());
    if (error == std::errc::no_such_file_or_directory && fs::is_directory(folder, ignored) &&
        fs::exists(source, ignored)) {
        return "hue13: cannot write into " + where + ": it takes no new files";
    }
    // These errors would meet any new file in the folder, so the message names the folder and not
    // the one file. The disk quota error is compared through the generic category because
    // std::errc has no name for it.
    const bool of_the_folder =
        error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
        error == std::errc::read_only_file_system || error == std::errc::no_space_on_device ||
        error == std::error_condition(EDQUOT, std::generic_category());
    return "hue13: " +
           (of_the_folder ? "cannot write into " + where
                          : "cannot copy " + std::string(name) + " into " + where) +
           ": " + error.message();
}

std::string joined(const std::vector<std::string_view> &names) {
    std::string text;
    for (std::string_view name : names) {
        text += text.empty() ? "" : ", ";
        text += name;
    }
    return text;
}

} // namespace

// The names come back in the order of kStartupFiles. Anything of that name counts, while has_all()
// asks for regular files.
std::vector<std::string_view> missing_startup_files(const fs::path &folder) {
    std::vector<std::string_view> missing;
    std::error_code ignored;
    for (std::string_view name : kStartupFiles) {
        if (!fs::exists(folder / name, ignored)) {
            missing.push_back(name);
        }
    }
    return missing;
}

std::vector<fs::path> data_folders(const fs::path &executable) {
    const fs::path dir = executable.parent_path();
    std::vector<fs::path> folders;
    // For /usr/bin/hue13 the folders are /usr/share/hue13 and then /usr/bin/data; an executable
    // outside a "bin" folder has only the "data" folder beside it. Callers try them in this order,
    // so the first match wins.
    if (dir.filename() == "bin") {
        folders.push_back(dir.parent_path() / "share" / "hue13");
    }
    folders.push_back(dir / "data");
    return folders;
}

fs::path installed_data_folder(const fs::path &executable) {
    std::error_code ignored;
    for (const fs::path &candidate : data_folders(executable)) {
        // One start-up file is enough to choose a folder here, unlike in init_folder(), which
        // needs the full set. A file the chosen folder lacks is therefore not looked for in the
        // next one; unavailable_startup_files() lists it as missing.
        for (std::string_view name : kStartupFiles) {
            if (fs::exists(candidate / name, ignored)) {
                return candidate;
            }
        }
    }
    return {};
}

void set_up_disk(pc::Disk &disk, const fs::path &folder, const fs::path &executable) {
    disk.mount(std::make_unique<files::NativeFileSystem>(folder));
    const fs::path installed = installed_data_folder(executable);
    if (installed.empty()) {
        // A null fallback with no names stands for "nothing installed".
        disk.set_fallback(nullptr, {});
        return;
    }
    // The fallback is opened read-only and given only the start-up names, while the person's own
    // folder is the one mounted.
    disk.set_fallback(std::make_unique<files::NativeFileSystem>(
                          installed, files::NativeFileSystem::Access::read_only),
                      {kStartupFiles.begin(), kStartupFiles.end()});
}

std::vector<std::string_view> unavailable_startup_files(const fs::path &folder,
                                                        const fs::path &installed) {
    std::vector<std::string_view> missing;
    std::error_code ignored;
    for (std::string_view name : missing_startup_files(folder)) {
        // The empty check has to come first: an empty path joined with a name is just that name,
        // which would be looked up in the current folder.
        if (installed.empty() || !fs::exists(installed / name, ignored)) {
            missing.push_back(name);
        }
    }
    return missing;
}

int init_folder(const fs::path &executable, const fs::path &folder, std::ostream &out,
                std::ostream &err) {
    const std::vector<fs::path> candidates = data_folders(executable);
    // Points into `candidates`, which must therefore stay alive and unchanged until the last use
    // of `source`.
    const fs::path *source = nullptr;
    for (const fs::path &candidate : candidates) {
        // All files come from one folder that holds the full set, and this is settled before the
        // first copy, so a failed search leaves the target folder as it was.
        if (has_all(candidate)) {
            source = &candidate;
            break;
        }
    }
    if (source == nullptr) {
        err << "hue13: cannot find the start-up files "
            << joined({kStartupFiles.begin(), kStartupFiles.end()}) << "; looked in";
        for (const fs::path &candidate : candidates) {
            err << ' ' << files::printable(candidate.string());
        }
        err << '\n';
        return 1;
    }

    std::vector<std::string_view> copied, kept;
    for (std::string_view name : kStartupFiles) {
        const fs::path target = folder / name;
        std::error_code error;
        // A check that fails counts as "not there"; the copy below then sets `error` anew and
        // reports its own reason.
        if (fs::exists(target, error)) {
            kept.push_back(name);
            continue;
        }
        // Without overwrite: a file that appeared meanwhile is not replaced either.
        fs::copy_file(*source / name, target, fs::copy_options::none, error);
        if (error) {
            err << copy_failure(name, *source / name, folder, error) << '\n';
            // Files copied before the failure stay where they are. A second run finds them and
            // keeps them, so it carries on with the rest.
            return 1;
        }
        copied.push_back(name);
    }
    if (!copied.empty()) {
        out << "hue13: copied " << joined(copied) << " from " << files::printable(source->string())
            << '\n';
    }
    if (!kept.empty()) {
        out << "hue13: kept " << joined(kept) << " (already here)\n";
    }
    return 0;
}

std::string missing_files_note(const std::vector<std::string_view> &missing) {
    if (missing.empty()) {
        return {};
    }
    return "hue13: " + joined(missing) + (missing.size() == 1 ? " was" : " were") +
           " found neither in the current folder nor where hue13 is installed.";
}

std::string font_problem(const fs::path &folder, const fs::path &installed) {
    // The font has to stay the first name in kStartupFiles, or this checks another file.
    const std::string name(kStartupFiles[0]);
    fs::path where = name;
    files::FileRead font = files::read_file(folder / name, 2, files::Limit::cut);
    // Only a missing font leads to the installed one. A font in the folder that cannot be read or
    // has bad sizes is reported itself, and `where` follows the file actually read so that the
    // messages name the right one.
    if (font.missing && !installed.empty()) {
        where = installed / name;
        font = files::read_file(where, 2, files::Limit::cut);
    }
    // Reached when the font is in neither place, or not in the folder with no installed folder
    // known. It is asked before the general error so that the message can name both places.
    if (font.missing) {
        return name + ": no such font in the current folder" +
               (installed.empty() ? std::string(", and no installed start-up files were found")
                                  : " nor in " + files::printable(installed.string()));
    }
    if (!font.error.empty()) {
        return files::printable(where.string()) + ": " + font.error;
    }
    // This must come before the two bytes are indexed below; an empty or one-byte file ends here.
    if (font.bytes.size() < 2) {
        return files::printable(where.string()) + ": not a font (it ends before its glyph sizes)";
    }
    const int width = font.bytes[0], height = font.bytes[1];
    // The first byte is the glyph width and the second the height. Zero is refused along with
    // sizes above the editor's limits, so a font of 0x8 gets the same message as one too wide.
    if (width == 0 || width > max_xfontsize || height == 0 || height > max_yfontsize) {
        return files::printable(where.string()) + ": a font of " + std::to_string(width) + "x" +
               std::to_string(height) + " pixel glyphs; the editor takes 1 to " +
               std::to_string(max_xfontsize) + " by 1 to " + std::to_string(max_yfontsize);
    }
    return {};
}

} // namespace host
