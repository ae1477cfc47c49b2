// Memory running out at every single allocation of an editing session in turn.
//
// The session: start-up, Save as with a typed name, a Load of a file that is not there (its
// message box answered), Exit. A clean run counts the allocations and notes how many were made
// when each of the session's waits came; then the session runs again once for each allocation
// n, with only the nth failing. A glyph allocation failing ends the program at once with nothing
// drawn; the drop-down buffer failing ends the loop at once, nothing drawn and the cursor never
// shown; a dialog allocation failing leaves that dialog unseen and the editor going on. No run
// crashes or leaves a block behind.
#include "hardening/editor_run.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using hardening::Bytes;
using hardening::EditorFolder;

// What the session showed at its waits.
struct Session {
    bool ended_itself = false;
    bool saved = false; // a.pal exists afterwards
    int idles = 0;
    std::vector<Bytes> shown;     // the screen at each observed wait
    std::vector<uint64_t> made;   // allocations made by then
    std::vector<int16_t> cursor;  // the cursor's visibility counter by then
    std::size_t blocks_after = 0; // heap blocks live after the run
    bool pal_copied = false;      // pal no longer holds the marker it was filled with
    int16_t final_cursor = 0;
};

// The waits the session observes, in order.
enum Wait { kStart, kSaveBox, kAfterSave, kLoadBox, kMessage, kAfterLoad, kWaits };

Session run_session(const EditorFolder &folder, uint64_t fail_at) {
    hardening::fresh_machine();
    std::memset(pal, 0xEE, sizeof pal);
    Session s;
    auto observe = [&s](pc::Machine &m) {
        s.shown.push_back(hardening::screen());
        s.made.push_back(m.heap().allocations());
        s.cursor.push_back(m.mouse().visibility());
    };
    // Keys that a dialog missing for want of memory did not read would go to the next one.
    auto forget_keys = [](pc::Machine &m) { m.keyboard().clear(); };

    test::StepHost host;
    host.then(observe);
    folder.choose(host, 0, hardening::kSaveAs);
    host.then(observe).type("a.pal").key(13).then(forget_keys).then(observe);
    folder.choose(host, 0, hardening::kLoad);
    host.then(observe).type("nofile").key(13).then(observe).key(13).then(forget_keys).then(observe);
    folder.choose(host, 0, hardening::kExit);

    if (fail_at != 0) {
        pc::machine().heap().fail_nth(fail_at);
    }
    s.ended_itself = hardening::run_editor(host);
    s.idles = host.idles();
    s.saved = folder.exists("a.pal");
    std::error_code ignored;
    std::filesystem::remove(folder.path() / "a.pal", ignored);
    s.blocks_after = pc::machine().heap().live_blocks();
    s.final_cursor = pc::machine().mouse().visibility();
    s.pal_copied = pal[0] != 0xEE || pal[767] != 0xEE;
    return s;
}

TEST(AllocationFailure, EveryAllocationOfASessionMayFail) {
    EditorFolder folder;
    const Session clean = run_session(folder, 0);
    ASSERT_TRUE(clean.ended_itself);
    ASSERT_TRUE(clean.saved);
    ASSERT_EQ(clean.shown.size(), static_cast<std::size_t>(kWaits));
    const Bytes &base = clean.shown[kStart];
    EXPECT_NE(clean.shown[kSaveBox], base);
    EXPECT_EQ(clean.shown[kAfterSave], base);
    EXPECT_NE(clean.shown[kLoadBox], base);
    EXPECT_NE(clean.shown[kMessage], base);
    EXPECT_EQ(clean.shown[kAfterLoad], base);
    EXPECT_EQ(clean.blocks_after, 0u);

    // Allocation numbers, from the clean run: the glyph table and the glyphs come first, then the
    // drop-down buffer; each dialog's allocations come between the waits around it.
    const uint64_t undermenu = clean.made[kStart];
    const uint64_t total = pc::machine().heap().allocations();
    ASSERT_EQ(undermenu, 1u + 256u + 1u);
    ASSERT_EQ(clean.made[kAfterSave], clean.made[kSaveBox]) << "nothing but the box allocates";

    for (uint64_t n = 1; n <= total; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        const Session s = run_session(folder, n);
        EXPECT_EQ(s.blocks_after, 0u);
        ASSERT_TRUE(s.ended_itself);
        if (n <= undermenu) {
            // The font or the drop-down buffer: the program ends before it ever waits.
            EXPECT_EQ(s.idles, 0);
            EXPECT_TRUE(s.shown.empty());
            EXPECT_FALSE(s.pal_copied) << "the palette is not even copied";
            EXPECT_EQ(s.final_cursor, -1) << "the cursor is never shown";
            EXPECT_FALSE(s.saved);
            continue;
        }
        ASSERT_EQ(s.shown.size(), static_cast<std::size_t>(kWaits));
        for (Wait w : {kStart, kAfterSave, kAfterLoad}) {
            EXPECT_EQ(s.shown[w], base) << "wait " << w;
            EXPECT_EQ(s.cursor[w], 0) << "the cursor is shown at wait " << w;
        }
        const bool save_box = n <= clean.made[kSaveBox];
        const bool load_box = n > clean.made[kAfterSave] && n <= clean.made[kLoadBox];
        const bool message = n > clean.made[kLoadBox] && n <= clean.made[kMessage];
        EXPECT_EQ(s.shown[kSaveBox] == base, save_box) << "the text box of Save as";
        EXPECT_EQ(s.saved, !save_box) << "the palette saved";
        EXPECT_EQ(s.shown[kLoadBox] == base, load_box) << "the text box of Load";
        // Without the text box of Load nothing is loaded and no message is due.
        EXPECT_EQ(s.shown[kMessage] == base, load_box || message) << "the message box";
    }
}

} // namespace
