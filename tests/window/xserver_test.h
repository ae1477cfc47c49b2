// tests/window/xserver_test.h — a fixture for tests of programs in windows.
//
// One virtual X server for the whole suite (where Xvfb or xdotool is missing, skipped, or failed
// under `make test`), one
// connection to it for each test, and the options that start a program on it.
#pragma once

#include "support/needs.h"
#include "tests/window/xsession.h"

#include <gtest/gtest.h>

#include <csignal>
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
    }

    // A program run in `folder` on this server (and on no other display), its standard error
    // kept in `stderr_file`.
    static Child::Options on_server(const std::filesystem::path &folder,
                                    const std::filesystem::path &stderr_file) {
        Child::Options options;
        options.folder = folder;
        options.env = {{"DISPLAY", server_->display()}};
        options.unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
        options.stderr_file = stderr_file;
        return options;
    }

    static inline std::unique_ptr<Xvfb> server_;
    std::unique_ptr<XSession> x_;
};

} // namespace xtest
