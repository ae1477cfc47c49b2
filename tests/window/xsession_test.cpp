// The private X servers of the tests: the displays they may take (HUE13_TEST_DISPLAYS) and those
// they leave alone because someone is on them, also where no file on this machine says so.
#include "support/needs.h"
#include "tests/window/xsession.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Null and empty both give the default range, and a single number gives a range of one display.
// 32767 is the highest number accepted. Half a range, a reversed one, a sign, a leading space or
// trailing characters make the whole setting invalid instead of being read in part.
TEST(TestDisplays, TheRangeIsTheDefaultOneOrWhatTheSettingSays) {
    struct Case {
        const char *setting;
        bool valid;
        int first, last;
    };
    const Case cases[] = {
        {nullptr, true, 90, 159}, {"", true, 90, 159},   {"200-260", true, 200, 260},
        {"95", true, 95, 95},     {"0-0", true, 0, 0},   {"32767", true, 32767, 32767},
        {"260-200", false, 0, 0}, {"200-", false, 0, 0}, {"-5", false, 0, 0},
        {":95", false, 0, 0},     {"9x", false, 0, 0},   {"32768", false, 0, 0},
        {"1-2-3", false, 0, 0},   {" 95", false, 0, 0},  {"99999999999", false, 0, 0},
    };
    for (const Case &c : cases) {
        // A std::string must not be built from a null pointer, so the unset case gets its own
        // label.
        const std::string shown = c.setting == nullptr ? "(unset)" : c.setting;
        const auto range = xtest::display_range(c.setting);
        ASSERT_EQ(range.has_value(), c.valid) << shown;
        if (range) {
            EXPECT_EQ(range->first, c.first) << shown;
            EXPECT_EQ(range->last, c.last) << shown;
        }
    }
}

// Listens on display n's name in the abstract namespace only, as a server in another mount
// namespace (a container's) does: no lock file and no socket file here say it is taken.
class AbstractListener {
  public:
    explicit AbstractListener(int n) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The first byte of sun_path stays zero from the initialisation above, which is what puts
        // a Linux socket name in the abstract namespace; the name follows it.
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        // Every byte counted here belongs to an abstract name, so the length must stop at its last
        // character. For n = 20000 the name has 21 characters and the length is 2 + 1 + 21 = 24;
        // sizeof(address) would bind a different name, padded with zeros.
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        // Nothing ever calls accept: the kernel completes a client's connection from the backlog,
        // which is enough to look like a server that answers.
        listening_ = fd_ >= 0 &&
                     ::bind(fd_, reinterpret_cast<const sockaddr *>(&address), length) == 0 &&
                     ::listen(fd_, 4) == 0;
    }
    ~AbstractListener() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    AbstractListener(const AbstractListener &) = delete;
    AbstractListener &operator=(const AbstractListener &) = delete;
    bool listening() const { return listening_; }

  private:
    int fd_ = -1;
    bool listening_ = false;
};

// Two neighbouring displays far above the default range that nobody is on.
int free_pair() {
    // The start depends on the process id so that test programs running at once tend to probe
    // different pairs: pid 12345 gives 20000 + 2345 * 2 = 24690. The step of 2 keeps pairs from
    // overlapping.
    for (int n = 20000 + static_cast<int>(::getpid() % 5000) * 2; n < 32766; n += 2) {
        if (!xtest::display_in_use(n) && !xtest::display_in_use(n + 1)) {
            return n;
        }
    }
    return -1;
}

TEST(TestDisplays, ADisplayAServerAnswersOnIsInUseAndThePrivateServerTakesTheNext) {
    const int n = free_pair();
    ASSERT_GE(n, 0) << "no two free displays";
    const AbstractListener someone(n);
    ASSERT_TRUE(someone.listening());
    EXPECT_TRUE(xtest::display_in_use(n)) << "a server answers there";
    EXPECT_FALSE(xtest::display_in_use(n + 1));

    HUE13_NEED(test::missing_program("Xvfb", "xvfb"));
    const std::string range = std::to_string(n) + "-" + std::to_string(n + 1);
    const char *before = std::getenv("HUE13_TEST_DISPLAYS");
    // Copied because setenv may invalidate the string getenv returned; afterwards `before` is only
    // compared with null.
    const std::string kept = before != nullptr ? before : "";
    ::setenv("HUE13_TEST_DISPLAYS", range.c_str(), 1);
    {
        // Each server lives in its own block, so it is gone before the setting changes again.
        const xtest::Xvfb server;
        EXPECT_TRUE(server.started()) << server.why_not();
        EXPECT_EQ(server.display(), ":" + std::to_string(n + 1));
    }
    ::setenv("HUE13_TEST_DISPLAYS", std::to_string(n).c_str(), 1);
    {
        const xtest::Xvfb server;
        EXPECT_FALSE(server.started()) << "the one display of the range is taken";
        EXPECT_NE(server.why_not().find(":" + std::to_string(n) + "-" + std::to_string(n)),
                  std::string::npos)
            << server.why_not();
    }
    ::setenv("HUE13_TEST_DISPLAYS", "nine", 1);
    {
        const xtest::Xvfb server;
        EXPECT_FALSE(server.started());
        EXPECT_NE(server.why_not().find("HUE13_TEST_DISPLAYS is \"nine\""), std::string::npos)
            << server.why_not();
    }
    // The checks since the first setenv are EXPECTs, which do not return early, so a failed one
    // still reaches this restore.
    if (before != nullptr) {
        ::setenv("HUE13_TEST_DISPLAYS", kept.c_str(), 1);
    } else {
        ::unsetenv("HUE13_TEST_DISPLAYS");
    }
}

} // namespace
