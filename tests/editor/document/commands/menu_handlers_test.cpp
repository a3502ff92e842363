// Every menu, tool-bar and accelerator id of the document reaches its
// command-table slot with the parameter it stores (and resets), or its own
// handler.

#include "editor/document/commands/menu_handlers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/document/commands/catalogue.h"
#include "editor/document/commands/command_services.h"
#include "editor/document/commands/editor_command.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/textures/browser_options.h"
#include "level/objects/object_types.h"
#include "level/services/level_state.h"
#include "tests/editor/document/core_test_support.h"

namespace {

// Written from the id table: id, slot, has an update handler, parameter
// stored (-1: none), reset to 0 afterwards.
struct Expected {
    unsigned id;
    int slot;
    // True where DocumentMenuCommand with a CmdUI returns true after querying the slot.
    bool update;
    // Value the slot holds while it executes; kNone means the id leaves the parameter as it was.
    intptr_t parameter;
    // Set where the parameter is cleared to 0 once the command has run or been queried, e.g. 32945
    // stores 1 for slot 13, then 0.
    bool reset;
};

// Not a stored value: marks ids that leave the 777 the loop writes before each call.
constexpr intptr_t kNone = -1;

// Several ids share a slot and differ only by parameter: 32876 to 32879 all reach 72 with 1, 4, 2
// and 8, and 57635 and 32945 both reach slot 13 with 0 and 1.
const Expected kIds[] = {
    {32795, 4, false, kNone, false},     {32796, 5, true, kNone, false},
    {32797, 6, true, kNone, false},      {32798, 7, true, kNone, false},
    {32799, 8, true, kNone, false},      {32800, 9, true, kNone, false},
    {32888, 10, false, kNone, false},    {57643, 11, true, kNone, false},
    {57644, 12, false, kNone, false},    {57635, 13, true, 0, false},
    {57634, 14, true, 0, false},         {57637, 15, true, kNone, false},
    {33000, 29, true, kNone, false},     {32811, 16, true, 0, false},
    {32812, 17, true, kNone, false},     {32813, 20, true, kNone, false},
    {32814, 21, true, kNone, false},     {32815, 22, true, kNone, false},
    {32816, 23, true, kNone, false},     {32817, 33, true, kNone, false},
    {32818, 34, true, kNone, false},     {32819, 35, true, kNone, false},
    {32820, 36, true, kNone, false},     {32821, 37, true, kNone, false},
    {32822, 38, true, kNone, false},     {32823, 39, true, kNone, false},
    {32824, 40, true, kNone, false},     {32825, 43, true, kNone, false},
    {32826, 44, true, kNone, false},     {32827, 45, true, kNone, false},
    {32931, 107, false, kNone, false},   {32867, 62, true, kNone, false},
    {32868, 63, true, kNone, false},     {32869, 64, true, 0, false},
    {32870, 65, true, kNone, false},     {32871, 66, true, kNone, false},
    {32872, 46, true, 0, false},         {32873, 47, true, 0, false},
    {32874, 48, true, 0, false},         {32937, 46, true, 1, false},
    {32938, 47, true, 1, false},         {32939, 48, true, 1, false},
    {32833, 49, true, kNone, false},     {32835, 50, true, kNone, false},
    {32875, 51, true, kNone, false},     {32839, 58, true, kNone, false},
    {32840, 59, true, kNone, false},     {32841, 60, true, kNone, false},
    {32842, 61, true, kNone, false},     {32784, 18, false, kNone, false},
    {32843, 67, true, kNone, false},     {32846, 68, true, kNone, false},
    {32847, 69, false, kNone, false},    {32848, 70, false, kNone, false},
    {32851, 71, true, kNone, false},     {32876, 72, true, 1, false},
    {32877, 72, true, 4, false},         {32878, 72, true, 2, false},
    {32879, 72, true, 8, false},         {32880, 84, true, kNone, false},
    {32881, 85, true, kNone, false},     {32882, 86, true, kNone, false},
    {32883, 87, false, kNone, false},    {32884, 88, false, kNone, false},
    {32885, 89, false, kNone, false},    {32886, 90, false, kNone, false},
    {32891, 77, false, kNone, false},    {32892, 78, false, kNone, false},
    {32893, 79, false, kNone, false},    {32894, 80, false, kNone, false},
    {32895, 81, false, kNone, false},    {32896, 82, false, kNone, false},
    {32897, 83, false, kNone, false},    {32898, 91, false, kNone, false},
    {32899, 92, false, kNone, false},    {32854, 93, true, kNone, false},
    {32855, 94, true, kNone, false},     {32856, 95, true, kNone, false},
    {32857, 96, true, kNone, false},     {32858, 97, true, kNone, false},
    {32790, 76, true, kNone, false},     {32862, 98, false, kNone, false},
    {32864, 100, false, kNone, false},   {32865, 101, false, kNone, false},
    {32806, 102, true, kNone, false},    {32929, 103, false, kNone, false},
    {32804, 104, false, kNone, false},   {32786, 28, false, kNone, false},
    {32787, 105, false, kNone, false},   {32788, 106, false, kNone, false},
    {32909, 114, true, kNone, false},    {32972, 114, true, 1, false},
    {32971, 114, true, 2, false},        {32910, 115, true, 0, false},
    {32948, 115, true, 1, true},         {32944, 16, true, 1, true},
    {32945, 13, true, 1, true},          {32946, 14, true, 1, true},
    {32947, 64, true, 1, true},          {32912, 116, true, 2, false},
    {32954, 116, true, 1, false},        {32955, 116, true, 0x20000, false},
    {32956, 116, true, 0x100000, false}, {32957, 116, true, 0x10000, false},
    {32958, 116, true, 32958, false},    {32932, 117, true, kNone, false},
    {32933, 108, true, kNone, false},    {32934, 109, true, kNone, false},
    {32940, 110, true, kNone, false},    {32941, 111, true, kNone, false},
    {32960, 118, true, kNone, false},    {32963, 119, true, kNone, false},
};

// What the recording records saw.
struct Seen {
    // -1 until a callback runs, so an untouched Seen shows no call was made.
    int slot = -1;
    intptr_t parameter = 0;
};
Seen gExecuted, gQueried;

// Menu execution is a single press with count 0; the parameter is read during execution, before
// any reset.
void Record(EditorCommand* c, int press, int count) {
    EXPECT_EQ(press, 1);
    EXPECT_EQ(count, 0);
    gExecuted = {c->index, c->parameter};
}
// Records the slot and parameter a query saw and reports the command enabled.
int Answer(EditorCommand* c) {
    gQueried = {c->index, c->parameter};
    return c->enabled = 1;
}

class MenuHandlersTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Services are set back to defaults on both ends, since some tests replace them with
        // stubs.
        CommandServices = CommandServiceSet();
        for (int i = 4; i < kCommandCount; ++i)
            records_.push_back(EditorCommand{i, 0, &Record, 0, 0, 777, 0, nullptr, 0, &Answer});
        records_.push_back(EditorCommand{kCommandEndIndex});
        InstallCommands(1, records_.data(), nullptr);
    }
    void TearDown() override {
        CommandServices = CommandServiceSet();
        // Browser options are reset because BrowserDisplayItems changes them.
        ResetBrowserOptions();
        CoreTest::TearDown();
    }
    std::vector<EditorCommand> records_;
};

TEST_F(MenuHandlersTest, EveryIdReachesItsSlotWithItsParameter) {
    // The id table must match the routes one for one, so a route added or dropped shows here.
    EXPECT_EQ(MenuRoutes().size(), std::size(kIds)) << "no id more, none less";
    for (const Expected& e : kIds) {
        SCOPED_TRACE(e.id);
        EditorCommand* record = CommandTable[size_t(e.slot)];
        // 777 is written before each call, so an id with no parameter is told apart from one
        // storing its own: 32795 must arrive with 777, 32876 with 1.
        record->parameter = 777;
        gExecuted = {};
        ASSERT_TRUE(DocumentMenuCommand(e.id, nullptr));
        EXPECT_EQ(gExecuted.slot, e.slot);
        EXPECT_EQ(gExecuted.parameter, e.parameter == kNone ? 777 : e.parameter);
        // Afterwards a reset id leaves 0; any other id leaves the value it arrived with.
        EXPECT_EQ(record->parameter, e.reset ? 0 : e.parameter == kNone ? 777 : e.parameter);

        // The update handler asks the same slot with the same parameter;
        // without one the framework decides.
        record->parameter = 777;
        gQueried = {};
        plat::CmdUI ui(e.id);
        // The return value says whether the id has an update handler; only then is the query
        // callback run.
        EXPECT_EQ(DocumentMenuCommand(e.id, &ui), e.update);
        if (e.update) {
            EXPECT_EQ(gQueried.slot, e.slot);
            EXPECT_EQ(gQueried.parameter, e.parameter == kNone ? 777 : e.parameter);
            EXPECT_EQ(record->parameter, e.reset ? 0 : e.parameter == kNone ? 777 : e.parameter);
        } else {
            EXPECT_EQ(gQueried.slot, -1);
        }
        // A probe CmdUI finds every routed id handled, update handler or not.
        plat::CmdUI probe(e.id, true, plat::CmdUI::Kind::Probe);
        EXPECT_TRUE(DocumentMenuCommand(e.id, &probe));
    }
}

TEST_F(MenuHandlersTest, IdsWithoutAHandlerPass) {
    // Ids with no route return false both for execution and for a probe.
    for (unsigned id : {32810u, 32801u, 57600u, 57602u, 1u}) {
        EXPECT_FALSE(DocumentMenuCommand(id, nullptr)) << id;
        plat::CmdUI probe(id, true, plat::CmdUI::Kind::Probe);
        EXPECT_FALSE(DocumentMenuCommand(id, &probe)) << id;
    }
}

TEST_F(MenuHandlersTest, ObjectModeItems) {
    // Block is type index 3 (32978); the filter shows in the mode status.
    ASSERT_TRUE(DocumentMenuCommand(32978, nullptr));
    // 32978 sets the filter to the block type and adds the object-mode part to the status text.
    EXPECT_EQ(gLevelState.objectModeFilter, int(OBJ_BLOCK));
    EXPECT_NE(ModeStatusText().find("  [ Object Mode: "), std::string::npos);
    plat::CmdUI block(32978), group(32976), all(32974);
    DocumentMenuCommand(32978, &block);
    DocumentMenuCommand(32976, &group);
    DocumentMenuCommand(32974, &all);
    // Only the item of the current filter is checked.
    EXPECT_EQ(block.checked(), 1);
    EXPECT_EQ(group.checked(), 0);
    EXPECT_EQ(all.checked(), 0);
    EXPECT_TRUE(block.enabled());
    // An index that names no type leaves the filter.
    DocumentMenuCommand(32994, nullptr);
    EXPECT_EQ(gLevelState.objectModeFilter, int(OBJ_BLOCK));
    // All Objects: the object-mode part goes at once.
    DocumentMenuCommand(32974, nullptr);
    EXPECT_EQ(gLevelState.objectModeFilter, -1);
    EXPECT_EQ(ModeStatusText().find("Object Mode"), std::string::npos);
}

TEST_F(MenuHandlersTest, BrowserDisplayItems) {
    // Start: 64 wide, 32 previews, names shown and names only; each step below changes one item
    // and the next relies on its result.
    gBrowserOptions.displayWidth = 64;
    gBrowserOptions.previewSize = 32;
    gBrowserOptions.showTextureName = 1;
    gBrowserOptions.textureNameOnly = 1;
    DocumentMenuCommand(32997, nullptr);  // 32x32 while it is 32: nothing
    EXPECT_EQ(gBrowserOptions.textureNameOnly, 1);
    DocumentMenuCommand(32995, nullptr);  // 64x64
    EXPECT_EQ(gBrowserOptions.previewSize, 64);
    EXPECT_EQ(gBrowserOptions.textureNameOnly, 0);
    DocumentMenuCommand(32996, nullptr);  // 1:1
    EXPECT_EQ(gBrowserOptions.previewSize, 0);
    DocumentMenuCommand(32999, nullptr);  // names only: names on too
    EXPECT_EQ(gBrowserOptions.textureNameOnly, 1);
    DocumentMenuCommand(32998, nullptr);  // names off: names only off too
    EXPECT_EQ(gBrowserOptions.showTextureName, 0);
    EXPECT_EQ(gBrowserOptions.textureNameOnly, 0);
    // The 1:1 item is checked now that previewSize is 0, and the names item is cleared along with
    // showTextureName.
    plat::CmdUI actual(32996), name(32998);
    DocumentMenuCommand(32996, &actual);
    DocumentMenuCommand(32998, &name);
    EXPECT_EQ(actual.checked(), 1);
    EXPECT_EQ(name.checked(), 0);
}

// Filled by the replaced execute callbacks and the view-list stub, in call order.
std::vector<std::string> gAdded;
std::vector<int> gViewListOps;

TEST_F(MenuHandlersTest, AddPopupsHandTheirTextsToTheCommandAndResetIt) {
    gAdded.clear();
    // The recording records see the parameter; their texts live until the
    // handler returns.
    records_[size_t(52 - 4)].execute = [](EditorCommand* c, int, int) {
        const auto* texts = reinterpret_cast<const AddPrimitiveTexts*>(c->parameter);
        gAdded.push_back(std::string(texts->first) + "|" + texts->second);
    };
    for (int slot : {112, 113})
        records_[size_t(slot - 4)].execute = [](EditorCommand* c, int, int) {
            gAdded.push_back(std::to_string(c->index) + ":" + reinterpret_cast<const char*>(c->parameter));
        };
    // Stub for the add popups: false for 32838, as if nothing was chosen; otherwise it fills both
    // texts.
    CommandServices.addMenuEntry = [](unsigned id, std::string& first, std::string& second) {
        if (id == 32838) return false;  // nothing chosen
        first = id == 32830 ? "Cone" : "file" + std::to_string(id);
        second = "cone.lvx";
        return true;
    };
    for (unsigned id : {32830u, 32832u, 32834u, 32836u, 32837u, 32838u, 32925u})
        EXPECT_TRUE(DocumentMenuCommand(id, nullptr));
    // 32830 goes to slot 52, 32832 to 112 and the other four to 113; 32838 adds nothing.
    EXPECT_EQ(gAdded, (std::vector<std::string>{"cone.lvx|Cone", "112:file32832", "113:file32834",
                                                "113:file32836", "113:file32837", "113:file32925"}));
    // All three slots end with parameter 0, so no record keeps a pointer to the handler's texts.
    for (int slot : {52, 112, 113}) EXPECT_EQ(CommandTable[size_t(slot)]->parameter, 0);

    gViewListOps.clear();
    CommandServices.viewListOperation = [](int op) { gViewListOps.push_back(op); };
    // Ids 32964 to 32967 pass operations 0 to 3, in id order, to viewListOperation.
    for (unsigned id = 32964; id <= 32967; ++id) DocumentMenuCommand(id, nullptr);
    EXPECT_EQ(gViewListOps, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
