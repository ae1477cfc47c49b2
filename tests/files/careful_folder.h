// tests/files/careful_folder.h — a folder of the writer's tests: files put in and read back, small
// disks and bind mounts on it, and steps run as another user. Everything it made (mounts first)
// is undone when the test ends, passed or failed.
#pragma once

#include "files/careful_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace careful_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

inline Bytes bytes_of(const std::string &text) {
    return Bytes(text.begin(), text.end());
}

// The user the tests run steps as, where they run as root.
inline const passwd *test_user() {
    return ::getpwnam("nobody");
}

class CarefulFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        ::chmod(folder_.c_str(), 0755); // the test user walks in it too
    }
    void TearDown() override {
        for (auto mount = mounts_.rbegin(); mount != mounts_.rend(); ++mount) {
            ::umount2(mount->c_str(), MNT_DETACH);
        }
    }

    fs::path path(const std::string &name) const { return folder_ / name; }
    void put(const std::string &name, const std::string &text, mode_t mode = 0644) const {
        std::ofstream(path(name), std::ios::binary) << text;
        ::chmod(path(name).c_str(), mode);
    }
    std::string content(const std::string &name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    struct stat stat_of(const std::string &name) const {
        struct stat st {};
        EXPECT_EQ(::lstat(path(name).c_str(), &st), 0) << name;
        return st;
    }
    // The names in a folder of the test: what it expects there, and nothing left over.
    std::set<std::string> entries(const std::string &sub = {}) const {
        std::set<std::string> names;
        for (const fs::directory_entry &entry : fs::directory_iterator(folder_ / sub)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    std::string write(const std::string &name, const std::string &text,
                      const files::SystemCalls &calls = files::real_system_calls()) const {
        return files::write_file(path(name), bytes_of(text), calls).why;
    }

    // Mounts a tmpfs of `bytes` on `sub` (made here); false (with the reason) where not allowed.
    bool mount_small_disk(const std::string &sub, std::size_t bytes, std::string &why) {
        fs::create_directory(path(sub));
        const std::string options = "mode=0755,size=" + std::to_string(bytes);
        return mount_on(path(sub), "tmpfs", "tmpfs", 0, options.c_str(), why);
    }
    // Binds the file `from` onto the file `onto`, both in the folder.
    bool bind(const std::string &from, const std::string &onto, std::string &why) {
        return mount_on(path(onto), path(from).c_str(), nullptr, MS_BIND, nullptr, why);
    }
    // Fills the disk `sub` is on with a file `name` until no byte more fits.
    void fill(const std::string &name) const {
        const int fd = ::open(path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(512, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, "f", 1) > 0) {
        }
        ::close(fd);
    }

    // Runs `step` in a child that is the test user, and gives back what it returned; nothing
    // (with the reason) where the tests do not run as root.
    std::optional<std::string> as_test_user(const std::function<std::string()> &step,
                                            std::string &why) const {
        const passwd *user = test_user();
        if (::geteuid() != 0 || user == nullptr) {
            why = "needs root and the user nobody to run a step as another user";
            return std::nullopt;
        }
        int channel[2];
        if (::pipe(channel) != 0) {
            why = std::strerror(errno);
            return std::nullopt;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            if (::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0) {
                ::_exit(126);
            }
            const std::string said = step();
            const ssize_t sent = ::write(channel[1], said.data(), said.size());
            ::_exit(sent == static_cast<ssize_t>(said.size()) ? 0 : 125);
        }
        ::close(channel[1]);
        std::string heard;
        char chunk[512];
        for (ssize_t got; (got = ::read(channel[0], chunk, sizeof chunk)) > 0;) {
            heard.append(chunk, static_cast<std::size_t>(got));
        }
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the step as " << user->pw_name;
        return heard;
    }

    test::TempFolder temp_{"careful"};
    const fs::path &folder_ = temp_.path();

  private:
    bool mount_on(const fs::path &onto, const char *source, const char *type, unsigned long flags,
                  const char *options, std::string &why) {
        if (::mount(source, onto.c_str(), type, flags, options) != 0) {
            why = std::string("cannot mount here: ") + std::strerror(errno);
            return false;
        }
        mounts_.push_back(onto);
        return true;
    }

    std::vector<fs::path> mounts_;
};

} // namespace careful_test
