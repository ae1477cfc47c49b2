// tests/support/temp_folder.h — the one way the tests make temporary folders.
//
// A TempFolder is a fresh folder under the system's temporary folder (TMPDIR), made by mkdtemp,
// so its name is unique on the machine: two checkouts, two ctest runs or two processes of one
// run never share a folder and never delete each other's files. It goes, with everything in it,
// when the TempFolder goes, also after a test made parts of it read-only. Made where no folder
// can be made, it throws, which a test reports as its failure.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace test {

class TempFolder {
  public:
    // `what` names the folder's user, for whoever finds one left by a killed run:
    // "hue13-<what>-XXXXXX".
    explicit TempFolder(std::string_view what = "test")
        : TempFolder(what, std::filesystem::temp_directory_path()) {}
    // In `base` in place of TMPDIR: for a test that needs a short path whatever TMPDIR is.
    TempFolder(std::string_view what, const std::filesystem::path &base) {
        std::string pattern = (base / ("hue13-" + std::string(what) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(),
                                    "cannot make a temporary folder like " + pattern);
        }
        path_ = pattern;
    }
    ~TempFolder() {
        namespace fs = std::filesystem;
        // A test may have taken write or search rights away: give them back, the folder's own
        // first, then each folder's before the walk goes into it, and remove it all.
        std::error_code walking, ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto it = fs::recursive_directory_iterator(
                 path_, fs::directory_options::skip_permission_denied, walking);
             !walking && it != fs::recursive_directory_iterator(); it.increment(walking)) {
            if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            }
        }
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return path_; }
    std::filesystem::path operator/(const std::string &name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

} // namespace test
