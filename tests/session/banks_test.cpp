// tests/session/banks_test.cpp — a raw file of several palettes in the session: the title names
// the bank started on (hue13 --bank K FILE), a save over the file replaces that bank alone, and a
// Load of such a file says which bank of how many the palette is.
#include "host/session/session.h"

#include "palette/disk_translator.h"
#include "session/waiting_loop.h"
#include "support/step_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

using session_test::main_loop;

// `banks` palettes; byte i of bank k is (i + 7k) % 64, shifted up when `eight_bit`.
Bytes lump(int banks, bool eight_bit) {
    Bytes bytes;
    for (int k = 0; k < banks; ++k) {
        for (int i = 0; i < 768; ++i) {
            const int v = (i + 7 * k) % 64;
            bytes.push_back(static_cast<uint8_t>(eight_bit ? v << 2 : v));
        }
    }
    return bytes;
}

class BanksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::machine().power_on();
        disk_.emplace();
        files_ = &disk_->files();
        (*files_)["GAME.DAT"] = lump(14, true);
        (*files_)["SIX.PAL"] = lump(3, false);
        auto translator = std::make_unique<palconv::DiskTranslator>(&pc::machine().dac());
        translator->start_from("GAME.DAT", (*files_)["GAME.DAT"], 3);
        old_translator_ = pc::machine().disk().set_translator(std::move(translator));
    }
    void TearDown() override {
        pc::machine().disk().set_translator(std::move(old_translator_));
        disk_.reset();
    }

    // The program's Save as: 768 bytes written to `name` through the disk.
    static void save(pc::Machine &m, const std::string &name, const Bytes &registers) {
        const int handle = m.disk().open(name, pc::OpenMode::write);
        ASSERT_GE(handle, 0);
        ASSERT_TRUE(m.disk().write(handle, registers));
        ASSERT_TRUE(m.disk().close(handle));
    }
    // The program's Load: what it reads of `name`.
    static Bytes load(pc::Machine &m, const std::string &name) {
        const int handle = m.disk().open(name, pc::OpenMode::read);
        EXPECT_GE(handle, 0);
        Bytes bytes(768);
        bytes.resize(m.disk().read(handle, bytes));
        m.disk().discard(handle);
        return bytes;
    }

    std::optional<session_test::MemoryDisk> disk_;
    files::MemoryFileSystem::Files *files_ = nullptr;
    std::unique_ptr<pc::Translator> old_translator_;
    test::StepHost host_;
    session::Session session_{"GAME.DAT"};
};

TEST_F(BanksTest, TheTitleNamesTheBankAndASaveReplacesItAlone) {
    std::vector<std::string> titles;
    Bytes read;
    host_
        .then([&](pc::Machine &m) {
            session_.note_wait(m);
            titles.push_back(session_.title(m));
            // Load of the file started on reads its bank 3: (i + 21) % 64 << 2, rounded back.
            read = load(m, "GAME.DAT");
        })
        .then([&](pc::Machine &m) {
            Bytes registers = read;
            registers[0] = 63;
            save(m, "GAME.DAT", registers);
            session_.note_wait(m);
            titles.push_back(session_.title(m));
        });
    EXPECT_FALSE(host_.run(main_loop)) << host_.why_not_returned();
    ASSERT_EQ(read.size(), 768u);
    EXPECT_EQ(Bytes(read.begin(), read.begin() + 3), (Bytes{21, 22, 23}));
    EXPECT_EQ(titles, (std::vector<std::string>{"hue13 — GAME.DAT, bank 3 of 14",
                                                "hue13 — GAME.DAT, bank 3 of 14"}));
    Bytes want = lump(14, true);
    want[3 * 768] = 255; // bank 3's first byte, widened; every other byte as it was
    EXPECT_EQ((*files_)["GAME.DAT"], want);
}

TEST_F(BanksTest, ALoadOfAFileOfBanksTakesBankZeroAndSaysHowManyThereAre) {
    session::StatusInfo status;
    Bytes read;
    host_.then([&](pc::Machine &m) { session_.note_wait(m); }).then([&](pc::Machine &m) {
        read = load(m, "SIX.PAL");
        session_.note_wait(m);
        status = session_.status(m, false);
    });
    EXPECT_FALSE(host_.run(main_loop)) << host_.why_not_returned();
    EXPECT_EQ(read, lump(1, false));
    EXPECT_EQ(status.file, "SIX.PAL, bank 0 of 3");
}

} // namespace
