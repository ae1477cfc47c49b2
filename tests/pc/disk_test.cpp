// The PC's disk: handles over a mounted file system, the start-up fallback, the translator, the
// record of the last file, and the program's C streams over it.
#include "files/memory_file_system.h"
#include "pc/disk.h"
#include "pc/dos_file.h"
#include "pc/machine.h"
#include "support/failing_commit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Takes the characters alone, with no terminating zero, so the results compare directly with file
// contents.
Bytes bytes_of(const std::string &text) {
    return Bytes(text.begin(), text.end());
}

// Files in memory, some of which exist but cannot be read, and whose commits can be made to fail.
class TestFileSystem : public files::MemoryFileSystem {
  public:
    // Names in this set report refused rather than missing, whether or not files() has them. The
    // fallback test depends on that difference.
    std::set<std::string> refused;
    std::set<std::string> not_creatable;
    bool commits_fail = false;

    pc::ReadResult read(const std::string &name, std::size_t max_bytes) override {
        if (refused.contains(name)) {
            // The text leaves out the file's name; the tests expect the disk to put the name in
            // front of it.
            return {pc::ReadStatus::refused, {}, "cannot open it: Permission denied"};
        }
        return MemoryFileSystem::read(name, max_bytes);
    }
    pc::NewFile create(const std::string &name) override {
        if (not_creatable.contains(name)) {
            return {nullptr, "cannot create it: Read-only file system"};
        }
        // A file whose commit will fail is still created, so opening it for writing works and the
        // failure appears only at close. A name in not_creatable fails earlier, at open.
        return test::failing_commit(MemoryFileSystem::create(name), commits_fail);
    }
};

// A disk on a TestFileSystem the test keeps a pointer to.
struct DiskOnMemory {
    pc::Disk disk;
    TestFileSystem *files = nullptr;
    DiskOnMemory() {
        auto owned = std::make_unique<TestFileSystem>();
        // The plain pointer has to be taken before the move, which leaves owned null. The disk
        // owns the file system from then on, so the pointer is good only while it stays mounted.
        files = owned.get();
        disk.mount(std::move(owned));
    }
    Bytes read_all(const std::string &name) {
        const int handle = disk.open(name, pc::OpenMode::read);
        // A file that does not open is reported as a test failure and gives empty bytes, so the
        // loop below never runs on a negative handle.
        if (handle < 0) {
            ADD_FAILURE() << name << " does not open";
            return {};
        }
        Bytes got;
        // A small buffer makes even short files need several reads: the 11 bytes of "old content"
        // take at least four, and then a read of 0 bytes ends the loop.
        uint8_t chunk[3];
        while (std::size_t n = disk.read(handle, chunk)) {
            got.insert(got.end(), chunk, chunk + n);
        }
        EXPECT_TRUE(disk.close(handle));
        return got;
    }
};

TEST(Disk, ReadsServeTheFileToItsEndAndWritesReplaceItOnlyWhenClosed) {
    DiskOnMemory d;
    // files() reaches the stored contents directly, past the disk, so a test can place a file or
    // check it without opening a handle.
    d.files->files()["A.PAL"] = bytes_of("old content");
    EXPECT_EQ(d.read_all("A.PAL"), bytes_of("old content"));

    const int out = d.disk.open("A.PAL", pc::OpenMode::write);
    // ASSERT stops the test here, since the writes and the close mean nothing without a handle.
    ASSERT_GE(out, 0);
    EXPECT_TRUE(d.disk.write(out, bytes_of("new ")));
    // The second write goes on where the first ended, so the two pieces join into "new bytes".
    EXPECT_TRUE(d.disk.write(out, bytes_of("bytes")));
    EXPECT_EQ(d.files->files()["A.PAL"], bytes_of("old content")) << "replaced before the close";
    EXPECT_TRUE(d.disk.close(out));
    EXPECT_EQ(d.files->files()["A.PAL"], bytes_of("new bytes"));
}

TEST(Disk, AFileThatCannotBeMadeOrCommittedFailsSaysWhyAndChangesNothing) {
    DiskOnMemory d;
    d.files->files()["KEEP.PAL"] = bytes_of("kept");
    d.files->not_creatable.insert("NO.PAL");
    // Serial 0 means that nothing has failed yet. Here it goes to 1 with the refused create and to
    // 2 with the failed commit, so a caller can tell a new failure from one already seen.
    EXPECT_EQ(d.disk.last_failure().serial, 0u);
    EXPECT_EQ(d.disk.open("NO.PAL", pc::OpenMode::write), -1);
    EXPECT_EQ(d.disk.last_failure().why, "NO.PAL: cannot create it: Read-only file system");
    EXPECT_TRUE(d.disk.last_failure().writing);
    EXPECT_EQ(d.disk.last_failure().serial, 1u);

    // From here creating and writing still work and only the commit fails, so close is the one
    // call that can report the lost data. A caller that ignores its result would not notice.
    d.files->commits_fail = true;
    const int out = d.disk.open("KEEP.PAL", pc::OpenMode::write);
    ASSERT_GE(out, 0);
    EXPECT_TRUE(d.disk.write(out, bytes_of("lost")));
    // The result of close serves both as a truth value and as the carrier of the sentence in why,
    // which is the same sentence last_failure keeps.
    EXPECT_EQ(d.disk.close(out).why, "KEEP.PAL: cannot write it: No space left on device");
    EXPECT_EQ(d.disk.last_failure().why, "KEEP.PAL: cannot write it: No space left on device");
    EXPECT_EQ(d.disk.last_failure().name, "KEEP.PAL");
    EXPECT_EQ(d.disk.last_failure().serial, 2u);
    EXPECT_EQ(d.files->files()["KEEP.PAL"], bytes_of("kept"));
    EXPECT_EQ(d.disk.last_file().serial, 0u) << "a failed write is not the last file";

    const int discarded = d.disk.open("KEEP.PAL", pc::OpenMode::write);
    d.files->commits_fail = false;
    EXPECT_TRUE(d.disk.write(discarded, bytes_of("dropped")));
    // Discard ends a handle without putting its bytes in place: "dropped" goes nowhere and the old
    // content stays.
    d.disk.discard(discarded);
    EXPECT_EQ(d.files->files()["KEEP.PAL"], bytes_of("kept"));
}

TEST(Disk, HandlesAreCheckedAndReused) {
    DiskOnMemory d;
    d.files->files()["A"] = bytes_of("a");
    const int first = d.disk.open("A", pc::OpenMode::read);
    // Opening one file twice gives two separate handles, so closing the first leaves the second
    // open.
    const int second = d.disk.open("A", pc::OpenMode::read);
    EXPECT_NE(first, second);
    uint8_t byte = 0;
    EXPECT_FALSE(d.disk.write(first, bytes_of("x"))) << "writing to a file opened for reading";
    // Handle 99 was never given out. Reading from it gives 0 bytes, the same answer as at the end
    // of a file.
    EXPECT_EQ(d.disk.read(99, std::span(&byte, 1)), 0u);
    EXPECT_FALSE(d.disk.close(-1));
    EXPECT_TRUE(d.disk.close(first));
    EXPECT_FALSE(d.disk.close(first)) << "closed twice";
    EXPECT_EQ(d.disk.open("A", pc::OpenMode::read), first) << "the free handle is used again";
    EXPECT_EQ(d.disk.open("MISSING", pc::OpenMode::read), -1);
    EXPECT_EQ(d.disk.last_failure().why, "MISSING: cannot open it: No such file or directory");
    EXPECT_FALSE(d.disk.last_failure().writing);

    // With nothing mounted, both modes answer -1, just as for a file that cannot be opened.
    pc::Disk bare;
    EXPECT_EQ(bare.open("A", pc::OpenMode::read), -1) << "no file system mounted";
    EXPECT_EQ(bare.open("A", pc::OpenMode::write), -1);
}

TEST(Disk, OnlyTheNamedFilesFallBackAndOnlyWhenTheFolderHasNone) {
    DiskOnMemory d;
    // Four files are installed but only three are named below; OTHER is there to show that being
    // installed is not enough.
    auto installed = std::make_unique<TestFileSystem>();
    installed->files()["FONT"] = bytes_of("installed font");
    installed->files()["MENU"] = bytes_of("installed menu");
    installed->files()["OTHER"] = bytes_of("installed other");
    installed->files()["REFUSED"] = bytes_of("installed refused");
    // The files have to be put in before this call, because the move hands the file system over
    // and leaves installed null.
    d.disk.set_fallback(std::move(installed), {"FONT", "MENU", "REFUSED"});
    d.files->files()["MENU"] = bytes_of("own menu");
    // This name is in the refused set but not in files(), so the read answers refused instead of
    // missing, and that alone must keep the installed copy from being used.
    d.files->refused.insert("REFUSED");

    struct Case {
        const char *name;
        bool opens;
        const char *content;
    };
    const Case cases[] = {
        {"FONT", true, "installed font"}, // missing here: the installed one
        {"MENU", true, "own menu"},       // the current folder's comes first
        {"OTHER", false, ""},             // not a start-up file: never looked for there
        {"REFUSED", false, ""},           // there but refused: not replaced by another
    };
    for (const Case &c : cases) {
        // This open only tests whether the name is found. The content is compared through a second
        // open in read_all, and the empty content of the failing cases is not used.
        const int handle = d.disk.open(c.name, pc::OpenMode::read);
        EXPECT_EQ(handle >= 0, c.opens) << c.name;
        if (handle >= 0) {
            EXPECT_TRUE(d.disk.close(handle));
            EXPECT_EQ(d.read_all(c.name), bytes_of(c.content)) << c.name;
        }
    }
    // A write never goes to the installed folder.
    const int out = d.disk.open("FONT", pc::OpenMode::write);
    // Until now FONT existed only among the installed files, so the write makes a new one in the
    // mounted file system, and the next read must prefer it to the installed one.
    ASSERT_GE(out, 0);
    EXPECT_TRUE(d.disk.write(out, bytes_of("mine")));
    EXPECT_TRUE(d.disk.close(out));
    EXPECT_EQ(d.files->files()["FONT"], bytes_of("mine"));
    EXPECT_EQ(d.read_all("FONT"), bytes_of("mine"));
}

// Upper-cases what the program reads from *.UP files and lower-cases what it writes to them;
// refuses *.BAD both ways.
class CaseTranslator : public pc::Translator {
  public:
    // Changes the bytes in place. An empty outcome means success; one made from text means
    // failure, and the text is the reason.
    files::Outcome decode(const std::string &name, Bytes &bytes) override {
        if (name.ends_with(".BAD")) {
            return name + ":1: 'abc' is no colour";
        }
        if (name.ends_with(".UP")) {
            for (uint8_t &b : bytes) {
                // The bytes are unsigned, so their values stay in the range toupper accepts; the
                // cast brings its int result back to a byte.
                b = static_cast<uint8_t>(std::toupper(b));
            }
        }
        return {};
    }
    // Runs on the way out. The old file's content is fetched only if replaced is called, which
    // here only .KEEP names do.
    files::Outcome encode(const std::string &name, Bytes &bytes,
                          const ReplacedContent &replaced) override {
        if (name.ends_with(".BAD")) {
            return name + ": cannot be written";
        }
        if (name.ends_with(".KEEP")) {
            // The old file's first byte stays.
            const Bytes old = replaced();
            // Either side may be empty, a new file having no old bytes and a program having
            // written none, and then there is no first byte to copy.
            if (!old.empty() && !bytes.empty()) {
                bytes[0] = old[0];
            }
        }
        if (name.ends_with(".UP")) {
            for (uint8_t &b : bytes) {
                b = static_cast<uint8_t>(std::tolower(b));
            }
        }
        return {};
    }
};

TEST(Disk, TheTranslatorStandsBetweenTheFileAndTheProgramBothWays) {
    DiskOnMemory d;
    d.disk.set_translator(std::make_unique<CaseTranslator>());
    d.files->files()["x.UP"] = bytes_of("abc");
    d.files->files()["x.RAW"] = bytes_of("abc");
    d.files->files()["x.BAD"] = bytes_of("abc");
    EXPECT_EQ(d.read_all("x.UP"), bytes_of("ABC"));
    EXPECT_EQ(d.read_all("x.RAW"), bytes_of("abc"));
    // A refused decode makes the open itself fail, so the program gets no handle on bytes it could
    // not use.
    EXPECT_EQ(d.disk.open("x.BAD", pc::OpenMode::read), -1);
    EXPECT_EQ(d.disk.last_failure().why, "x.BAD:1: 'abc' is no colour") << "its own sentence";

    const int out = d.disk.open("y.UP", pc::OpenMode::write);
    EXPECT_TRUE(d.disk.write(out, bytes_of("DEF")));
    EXPECT_TRUE(d.disk.close(out));
    // The file holds the encoded bytes, while the record checked next holds what the program wrote
    // before encoding.
    EXPECT_EQ(d.files->files()["y.UP"], bytes_of("def"));
    EXPECT_EQ(d.disk.last_file().content, bytes_of("DEF")) << "the program's bytes are recorded";

    const int bad = d.disk.open("y.BAD", pc::OpenMode::write);
    EXPECT_TRUE(d.disk.write(bad, bytes_of("DEF")));
    // Encoding is refused at close, after the write was accepted, and no file is left behind. The
    // sentence already names the file, and the disk does not add the name again.
    EXPECT_EQ(d.disk.close(bad).why, "y.BAD: cannot be written");
    EXPECT_FALSE(d.files->files().contains("y.BAD"));

    // A translator may read the file it replaces; with none there, it reads nothing.
    for (const char *name : {"old.KEEP", "new.KEEP"}) {
        // Only old.KEEP has something to replace. Its Z takes the place of the a, giving "Zbc",
        // while new.KEEP has no old byte and stays "abc".
        if (std::string(name) == "old.KEEP") {
            d.files->files()[name] = bytes_of("Zoo");
        }
        const int keep = d.disk.open(name, pc::OpenMode::write);
        EXPECT_TRUE(d.disk.write(keep, bytes_of("abc")));
        EXPECT_TRUE(d.disk.close(keep));
    }
    EXPECT_EQ(d.files->files()["old.KEEP"], bytes_of("Zbc"));
    EXPECT_EQ(d.files->files()["new.KEEP"], bytes_of("abc"));

    d.disk.set_translator(nullptr); // back to passing bytes through
    // The same file read as "ABC" earlier, so the result shows that the upper-casing is gone.
    EXPECT_EQ(d.read_all("x.UP"), bytes_of("abc"));
}

// A file a host writes itself (a picture saved beside the program's files) goes to the file
// system as it is, past the translator, and is neither the last file nor the last failure; a
// failure names the file and leaves the old one.
TEST(Disk, AHostsOwnFileIsWrittenAsItIsAndIsNoFileOfTheProgramsOwn) {
    DiskOnMemory d;
    d.disk.set_translator(std::make_unique<CaseTranslator>());
    EXPECT_FALSE(d.disk.holds("ART-1.UP"));
    // The .UP ending is chosen because the translator would have turned these bytes into "abc" had
    // they passed through it.
    EXPECT_TRUE(d.disk.write_whole("ART-1.UP", bytes_of("ABC")));
    EXPECT_EQ(d.files->files()["ART-1.UP"], bytes_of("ABC")) << "not lowered by the translator";
    EXPECT_TRUE(d.disk.holds("ART-1.UP"));
    EXPECT_EQ(d.disk.last_file().serial, 0u);

    d.files->files()["KEPT.UP"] = bytes_of("old");
    // The two ways to fail are tried in turn: first the commit, with an old file that must
    // survive, then the create. Each gives its own sentence through the returned outcome.
    d.files->commits_fail = true;
    EXPECT_EQ(d.disk.write_whole("KEPT.UP", bytes_of("new")).why,
              "KEPT.UP: cannot write it: No space left on device");
    EXPECT_EQ(d.files->files()["KEPT.UP"], bytes_of("old"));
    d.files->not_creatable.insert("NO.UP");
    EXPECT_EQ(d.disk.write_whole("NO.UP", bytes_of("new")).why,
              "NO.UP: cannot create it: Read-only file system");
    EXPECT_EQ(d.disk.last_failure().serial, 0u) << "the host says it, not the program";

    pc::Disk bare;
    EXPECT_FALSE(bare.holds("ART-1.UP"));
    // Without a mounted file system the write returns a failure with a reason, and holds simply
    // answers false.
    EXPECT_EQ(bare.write_whole("ART-1.UP", bytes_of("ABC")).why,
              "ART-1.UP: no disk to write it to");
}

TEST(Disk, RemembersTheFileLastReadOrWritten) {
    DiskOnMemory d;
    EXPECT_EQ(d.disk.last_file().serial, 0u);
    d.files->files()["LOADED.PAL"] = bytes_of("loaded");
    // The returned bytes are not needed; the call is made for the record that reading the file
    // leaves.
    d.read_all("LOADED.PAL");
    // This is a copy, so its serial can still be compared after the save below has replaced the
    // disk's record.
    const pc::FileRecord read = d.disk.last_file();
    EXPECT_EQ(read.name, "LOADED.PAL");
    EXPECT_EQ(read.content, bytes_of("loaded"));
    EXPECT_FALSE(read.written);

    const int out = d.disk.open("SAVED.PAL", pc::OpenMode::write);
    EXPECT_TRUE(d.disk.write(out, bytes_of("saved")));
    EXPECT_EQ(d.disk.last_file().name, "LOADED.PAL") << "recorded before it was written";
    EXPECT_TRUE(d.disk.close(out));
    const pc::FileRecord written = d.disk.last_file();
    EXPECT_EQ(written.name, "SAVED.PAL");
    EXPECT_EQ(written.content, bytes_of("saved"));
    EXPECT_TRUE(written.written);
    // A later file must have a higher serial, which lets a reader of the record see that it is
    // new. Only the order is checked, not the step.
    EXPECT_GT(written.serial, read.serial);
}

// The machine's disk on memory for one test, and as it was afterwards.
class MachineDisk : public ::testing::Test {
  protected:
    // pc::machine() is shared with other tests in the same process. Mounting returns the file
    // system that was there before, which is kept so that TearDown can put it back.
    void SetUp() override {
        auto owned = std::make_unique<TestFileSystem>();
        files_ = owned.get();
        previous_ = pc::machine().disk().mount(std::move(owned));
    }
    // Mounting the earlier file system takes the test's one off the disk, so files_ must not be
    // used after this.
    void TearDown() override { pc::machine().disk().mount(std::move(previous_)); }
    TestFileSystem *files_ = nullptr;

  private:
    std::unique_ptr<pc::FileSystem> previous_;
};

TEST_F(MachineDisk, TheProgramsStreamsReadAndWriteThroughTheDisk) {
    files_->files()["MENU"] = bytes_of("ab\r\ncd");
    FILE *in = dos_fopen("MENU", "r");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(std::fgetc(in), 'a');
    // The pushed-back character changes only what the stream gives next; the file still holds a
    // lower-case a.
    EXPECT_EQ(std::ungetc('A', in), 'A');
    char line[8] = {};
    EXPECT_NE(std::fgets(line, sizeof line, in), nullptr);
    EXPECT_STREQ(line, "Ab\r\n") << "bytes as they are: the program handles line ends itself";
    uint8_t rest[8] = {};
    // Eight bytes are asked for but only "cd" is left, so the count is 2, and the next fgetc meets
    // the end.
    EXPECT_EQ(std::fread(rest, 1, sizeof rest, in), 2u);
    EXPECT_EQ(std::fgetc(in), EOF);
    EXPECT_EQ(std::fclose(in), 0);

    FILE *out = dos_fopen("OUT.PAL", "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::fputc('x', out), 'x');
    EXPECT_EQ(std::fwrite("yz", 1, 2, out), 2u);
    // Nothing shows in the file system while the stream is open; the bytes x, y and z arrive
    // together at fclose.
    EXPECT_FALSE(files_->files().contains("OUT.PAL"));
    EXPECT_EQ(std::fclose(out), 0);
    EXPECT_EQ(files_->files()["OUT.PAL"], bytes_of("xyz"));

    files_->commits_fail = true;
    // Opening for writing works although the commit will fail, so fclose is where the program
    // learns of it, and the earlier "xyz" stays.
    out = dos_fopen("OUT.PAL", "wb");
    ASSERT_NE(out, nullptr);
    std::fputc('q', out);
    EXPECT_EQ(std::fclose(out), EOF) << "a failed commit is a failed fclose";
    EXPECT_EQ(files_->files()["OUT.PAL"], bytes_of("xyz"));

    // Append, update, empty and mixed modes all give null. MENU exists, so for the reading modes
    // the cause is the mode and not a missing file.
    for (const char *mode : {"a", "r+", "w+", "", "rw"}) {
        EXPECT_EQ(dos_fopen("MENU", mode), nullptr) << mode;
    }
    EXPECT_EQ(dos_fopen("NONE", "rb"), nullptr);
    // A null name is answered with a null stream, like a file that is not there.
    EXPECT_EQ(dos_fopen(nullptr, "rb"), nullptr);
}

} // namespace
