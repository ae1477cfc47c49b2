// tests/window/xserver_test.h — a fixture for tests of programs in windows.
//
// One virtual X server for the whole suite (where Xvfb or xdotool is missing, skipped, or failed
// under `make test`), one
// connection to it for each test, and the options that start a program on it. Each test's
// programs keep their settings in a configuration folder of the test's own (XDG_CONFIG_HOME),
// empty when the test starts, never in the person's home.
#pragma once

#include "support/needs.h"
#include "support/temp_folder.h"
#include "tests/window/xsession.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>

namespace xtest {

class XServerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::signal(SIGPIPE, SIG_IGN);
        if (test::on_path("Xvfb") && test::on_path("xdotool")) {
            server_ = std::make_unique<Xvfb>();
        }
    }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override {
        HUE13_NEED(test::missing_program("Xvfb", "xvfb"));
        HUE13_NEED(test::missing_program("xdotool", "xdotool"));
        ASSERT_TRUE(server_->started()) << server_->why_not();
        x_ = std::make_unique<XSession>(server_->display());
        ASSERT_TRUE(x_->connected());
        config_ = std::make_unique<test::TempFolder>("config");
        config_home_ = config_->path();
    }
    void TearDown() override {
        config_home_.clear();
        config_.reset();
    }

    // A program run in `folder` on this server (and on no other display), its standard error
    // kept in `stderr_file`.
    static Child::Options on_server(const std::filesystem::path &folder,
                                    const std::filesystem::path &stderr_file) {
        Child::Options options;
        options.folder = folder;
        options.env = {{"DISPLAY", server_->display()}};
        if (!config_home_.empty()) {
            options.env["XDG_CONFIG_HOME"] = config_home_.string();
        }
        options.unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
        options.stderr_file = stderr_file;
        return options;
    }

    // The test's configuration folder, where hue13 keeps its settings and recent files.
    static const std::filesystem::path &config_home() { return config_home_; }

    static inline std::unique_ptr<Xvfb> server_;
    std::unique_ptr<XSession> x_;
    std::unique_ptr<test::TempFolder> config_;
    static inline std::filesystem::path config_home_;
};

} // namespace xtest
