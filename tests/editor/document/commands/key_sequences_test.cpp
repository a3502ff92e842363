// Scripted key sequences through the key filter: presses, auto-repeats,
// releases, modifiers and unbound keys, and exactly the executes they give.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/document/commands/key_dispatch.h"
#include "editor/document/commands/shortcut_table.h"
#include "editor/document/modes/view_input.h"
#include "tests/editor/document/core_test_support.h"

namespace {

// One line per execute, "slot press|release count", e.g. "96 press 2"; each script compares the
// whole log.
std::vector<std::string> gLog;
int gEnabled = 1;
// Held state per virtual key; the isKeyDown hook reads it through the low byte, so the filter sees
// Ctrl or Shift held as the script left them.
bool gHeld[256];

void Record(EditorCommand* c, int press, int count) {
    gLog.push_back(std::to_string(c->index) + (press ? " press " : " release ") + std::to_string(count));
}
// Query callback: marks the record enabled or disabled from gEnabled and answers the same value.
int Answer(EditorCommand* c) {
    return c->enabled = gEnabled;
}

// One step of a script: a key going down ('d'), repeating ('r') or up ('u'),
// or the left mouse button going down in a view ('b') or up ('B').
struct Step {
    char what;
    int vk;
};

struct Script {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> executes;
    std::vector<std::pair<unsigned, uintptr_t>> posts = {};
};

// Windows virtual-key codes; kMinus is the key named "Numpad -".
constexpr int kUp = 0x26, kLeft = 0x25, kMinus = 0x6D, kCtrl = 0x11, kShift = 0x10, kZ = 0x5A, kX = 0x58;
constexpr int kInsert = 0x2D, kF9 = 0x78;

class KeySequencesTest : public core_test::CoreTest {
protected:
    // Key state and posted frame messages go through hooks redirected to gHeld and posts_, so
    // scripts run without a window.
    void SetUp() override {
        CoreTest::SetUp();
        gLog.clear();
        gEnabled = 1;
        std::fill(std::begin(gHeld), std::end(gHeld), false);
        KeyDispatchHooks.isKeyDown = [](int vk) { return gHeld[vk & 0xFF] ? 1 : 0; };
        FrameHooks.postFrameMessage = [](unsigned message, uintptr_t wParam, intptr_t) {
            posts_.emplace_back(message, wParam);
            return 1;
        };
        posts_.clear();
        // Slots 4 up to kCommandCount get records that log every execute and answer every query;
        // the list ends with a kCommandEndIndex record.
        for (int i = 4; i < kCommandCount; ++i)
            records_.push_back(EditorCommand{i, 0, &Record, 0, 0, 0, 0, nullptr, 0, &Answer});
        records_.push_back(EditorCommand{kCommandEndIndex});
        InstallCommands(1, records_.data(), nullptr);
        InstallKeyHook();
    }
    void Play(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            if (s.what == 'b' || s.what == 'B') {
                gViewInput.leftDown = s.what == 'b';
            } else if (s.what == 'u') {
                // gHeld changes before the filter runs, so a key already reads as up, or down,
                // while its own message is handled.
                gHeld[s.vk] = false;
                KeyMessageFilter(nullptr, kWmKeyUp, uintptr_t(s.vk), intptr_t(0xC0000001));
            } else {
                gHeld[s.vk] = true;
                // Auto-repeat is marked by kKeyRepeatBit in lParam, with a repeat count of 1.
                KeyMessageFilter(nullptr, kWmKeyDown, uintptr_t(s.vk), s.what == 'r' ? kKeyRepeatBit | 1 : 1);
            }
        }
    }
    std::vector<EditorCommand> records_;
    // Static because the post hook is a lambda without captures.
    static std::vector<std::pair<unsigned, uintptr_t>> posts_;
};
std::vector<std::pair<unsigned, uintptr_t>> KeySequencesTest::posts_;

TEST_F(KeySequencesTest, ScriptsRunExactlyTheirCommands) {
    const Script scripts[] = {
        {"hold Numpad -: press, repeats counted, release with the last count",
         {{'d', kMinus}, {'r', kMinus}, {'r', kMinus}, {'r', kMinus}, {'u', kMinus}},
         {"96 press 0", "96 press 1", "96 press 2", "96 press 3", "96 release 3"}},
        {"Up held, Left pressed over it: Up's release first",
         {{'d', kUp}, {'r', kUp}, {'d', kLeft}, {'r', kLeft}, {'u', kLeft}, {'u', kUp}},
         {"120 press 0", "120 press 1", "120 release 1", "123 press 0", "123 press 1", "123 release 1"}},
        {"Ctrl pressed while a release key is held ends it at once",
         {{'d', kUp}, {'d', kCtrl}, {'r', kUp}, {'u', kUp}, {'u', kCtrl}},
         {"120 press 0", "120 release 0"}},
        {"Ctrl+Z runs Undo once; no repeat flag",
         {{'d', kCtrl}, {'d', kZ}, {'r', kZ}, {'u', kZ}, {'u', kCtrl}},
         {"11 press 0"}},
        {"Z alone zooms in on press, repeat and release",
         {{'d', kZ}, {'r', kZ}, {'u', kZ}},
         {"124 press 0", "124 press 1", "124 release 1"}},
        {"Shift+Insert pastes; Insert alone is command 18",
         {{'d', kShift}, {'d', kInsert}, {'u', kInsert}, {'u', kShift}, {'d', kInsert}, {'u', kInsert}},
         {"15 press 0", "18 press 0"}},
        {"an unbound key over a held one does not repeat the held command",
         {{'d', kMinus}, {'r', kMinus}, {'d', kF9}, {'r', kF9}, {'r', kF9}, {'u', kF9}},
         {"96 press 0", "96 press 1", "96 release 1"}},
        {"an unbound key alone runs nothing", {{'d', kX}, {'r', kX}, {'u', kX}}, {}},
        {"Z let go while the mouse held a drag: no release runs later at another key",
         {{'d', kZ},
          {'r', kZ},
          {'b', 0},
          {'r', kZ},
          {'u', kZ},
          {'B', 0},
          {'d', kShift},
          {'u', kShift},
          {'d', kMinus},
          {'u', kMinus}},
         {"124 press 0", "124 press 1", "96 press 0", "96 release 0"}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        gLog.clear();
        // Key dispatch, view input and the hook start fresh for each script, so a held key or
        // mouse state from one script cannot give the next one a release.
        ResetKeyDispatchForTests();
        ResetViewInput();
        InstallKeyHook();
        Play(script.steps);
        EXPECT_EQ(gLog, script.executes);
    }
}

// With every query answering 0 after UpdateCommandTable, Ctrl+Z still returns 1, consumed, yet
// nothing runs; Z's key-up with Ctrl released, unbound F9 and a character message all return 0.
TEST_F(KeySequencesTest, BoundKeysAreConsumedEvenWhenDisabledAndUnboundKeysPass) {
    gEnabled = 0;
    UpdateCommandTable();
    gHeld[kCtrl] = true;
    EXPECT_EQ(KeyMessageFilter(nullptr, kWmKeyDown, kZ, 1), 1) << "Ctrl+Z is consumed";
    EXPECT_TRUE(gLog.empty());
    gHeld[kCtrl] = false;
    EXPECT_EQ(KeyMessageFilter(nullptr, kWmKeyUp, kZ, 0), 0);
    EXPECT_EQ(KeyMessageFilter(nullptr, kWmKeyDown, kF9, 1), 0) << "unbound keys go on";
    EXPECT_EQ(KeyMessageFilter(nullptr, 0x102, 'a', 1), 0) << "WM_CHAR is not looked at";
}

TEST_F(KeySequencesTest, PostFlagEntriesArePostedNotRun) {
    // Find Block (23) with F9: posted as 0x8077 and held by nothing.
    ASSERT_EQ(SetShortcutKey(kF9, 23, gShortcutTable.data(), gShortcutCount), 1);
    // Down, repeat and up of F9 post only once, and nothing is executed.
    Play({{'d', kF9}, {'r', kF9}, {'u', kF9}});
    EXPECT_TRUE(gLog.empty());
    EXPECT_EQ(posts_, (std::vector<std::pair<unsigned, uintptr_t>>{{0x8077, 23}}));
    EXPECT_EQ(gKeyState.held, nullptr);
}

TEST_F(KeySequencesTest, WithoutTheHookTreesLeaveKeysAlone) {
    RemoveKeyHook();
    EXPECT_EQ(gKeyFilter, nullptr);
    InstallKeyHook();
    EXPECT_EQ(gKeyFilter, &KeyMessageFilter);
}

}  // namespace
