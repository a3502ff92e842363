/*
 * Tests command routing. OnCmdMsg runs a command when given no CmdUI, and updates or probes an
 * item's state when given one. Here that goes through a static map of id ranges with optional
 * execute and update functions. SendCommand runs a command only when an execute function exists
 * and the update leaves it enabled. CommandChain asks its targets in order and skips null entries.
 */
#include "platform/ui/command_target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A target with a static map: 100 executes and updates, 101 only executes,
// 102-104 update only, 200-203 execute by range.
struct MapTarget : plat::CommandTarget {
    // Ids passed to Exec in call order; tests read it to see whether a command really ran.
    std::vector<unsigned> executed;
    // Read by Update100 to enable or disable item 100.
    bool enable100 = true;
    // The check state UpdateRange gives to every id from 102 to 104.
    int check102 = 1;

    bool OnCmdMsg(unsigned id, plat::CmdUI* ui) override { return plat::DispatchCommandMap(*this, kMap, id, ui); }

    static void Exec(MapTarget& t, unsigned id) { t.executed.push_back(id); }
    static void Update100(MapTarget& t, plat::CmdUI& ui) { ui.Enable(t.enable100); }
    static void UpdateRange(MapTarget& t, plat::CmdUI& ui) {
        ui.SetCheck(t.check102);
        // The text includes the id being updated, so one range entry can label each item
        // differently.
        ui.SetText("Item " + std::to_string(ui.id()) + "\tCtrl+K");
    }
    // Each entry gives the first and last id, both inclusive, then the execute and update
    // functions; null means that side is not handled.
    static constexpr plat::CommandMapEntry<MapTarget> kMap[] = {
        {100, 100, Exec, Update100},
        {101, 101, Exec, nullptr},
        {102, 104, nullptr, UpdateRange},
        {200, 203, Exec, nullptr},
    };
};

TEST(CommandTarget, UpdateRunsTheUpdateHandler) {
    MapTarget t;
    t.enable100 = false;
    plat::CmdUI ui(100);
    // True because an update handler ran; it only sets state, so nothing executes.
    EXPECT_TRUE(ui.DoUpdate(&t, true));
    EXPECT_FALSE(ui.enabled());
    EXPECT_TRUE(ui.enableChanged());
    EXPECT_TRUE(t.executed.empty());
}

TEST(CommandTarget, ItemsWithoutHandlersAreDisabledOnlyWhenAsked) {
    MapTarget t;
    struct Case {
        unsigned id;
        bool disableIfNoHandler;
        bool enabled;
    };
    // 101 has an execute function: stays enabled; 999 has nothing.
    for (const Case& c : {Case{101, true, true}, Case{999, true, false}, Case{999, false, true}}) {
        plat::CmdUI ui(c.id);
        // False because no update handler ran. With the flag set, an id without any handler is
        // disabled, while one with an execute function stays enabled.
        EXPECT_FALSE(ui.DoUpdate(&t, c.disableIfNoHandler));
        EXPECT_EQ(ui.enabled(), c.enabled) << c.id;
    }
    // The probe ran no handler.
    EXPECT_TRUE(t.executed.empty());
    // An item disabled before is enabled again once a target executes it.
    plat::CmdUI again(101);
    // Starts the item disabled, so the update has to enable it again.
    again.SetInitialState(false, 0, "x");
    again.DoUpdate(&t, true);
    EXPECT_TRUE(again.enabled());
}

TEST(CommandTarget, RangesCheckAndRename) {
    MapTarget t;
    plat::CmdUI ui(103);
    ui.SetInitialState(true, 0, "Old");
    EXPECT_TRUE(ui.DoUpdate(&t, true));
    EXPECT_EQ(ui.checked(), 1);
    EXPECT_EQ(ui.Text(), "Item 103\tCtrl+K");
    EXPECT_TRUE(ui.textChanged());
    // An update-only id executes nothing and is no handler for a probe.
    EXPECT_FALSE(plat::SendCommand(&t, 103));
}

TEST(CommandTarget, SendCommandSkipsDisabledCommands) {
    MapTarget t;
    EXPECT_TRUE(plat::SendCommand(&t, 100));
    t.enable100 = false;
    EXPECT_FALSE(plat::SendCommand(&t, 100));
    EXPECT_TRUE(plat::SendCommand(&t, 202));
    // 204 lies just past the 200 to 203 range, so no entry matches.
    EXPECT_FALSE(plat::SendCommand(&t, 204));
    EXPECT_EQ(t.executed, (std::vector<unsigned>{100, 202}));
    EXPECT_FALSE(plat::SendCommand(nullptr, 100));
}

// The chain asks its targets in order; the first that handles wins.
TEST(CommandTarget, ChainRoutesInOrder) {
    struct Named : plat::CommandTarget {
        Named(unsigned o, std::vector<std::string>* l, std::string n) : own(o), log(l), name(std::move(n)) {}
        unsigned own;
        std::vector<std::string>* log;
        std::string name;
        // Reacts only to its own id or to 7. With a CmdUI it claims the id only for a probe, and a
        // real run is logged as the name followed by the id.
        bool OnCmdMsg(unsigned id, plat::CmdUI* ui) override {
            if (id != own && id != 7) return false;
            if (!ui) log->push_back(name + std::to_string(id));
            return ui ? ui->IsProbe() : true;
        }
    };
    std::vector<std::string> log;
    Named view(1, &log, "view"), doc(2, &log, "doc");
    // The null entry is skipped, and view is asked before doc.
    plat::CommandChain chain({&view, nullptr, &doc});
    EXPECT_TRUE(plat::SendCommand(&chain, 2));
    EXPECT_TRUE(plat::SendCommand(&chain, 7));
    EXPECT_FALSE(plat::SendCommand(&chain, 3));
    // Only doc handles 2. View, asked first, takes 7, so doc never logs it. Nobody handles 3.
    EXPECT_EQ(log, (std::vector<std::string>{"doc2", "view7"}));
}

}  // namespace
