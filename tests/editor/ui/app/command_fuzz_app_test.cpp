// A designer's random session through the editor's own command routing: the
// sample level open in the running editor, and a long, seeded sequence of
// the document menu's commands (posted to the frame as its items send them),
// Add popup choices, selections by the document and by the Objects tree,
// Select None and Undo. After every step the level tree must be consistent;
// every few steps File Save must write a level that reads back with the
// live tree's objects. A failure names the seed, the step and the steps so
// far, written as the Step values that Run takes, so that the case can be
// replayed without the generator.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidgetItem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <unordered_set>

#include "editor/document/level_loading.h"
#include "editor/document/resources/add_menus.h"
#include "editor/ui/app/app_commands.h"
#include "editor/ui/controls/item_tree_ctrl.h"
#include "editor/ui/controls/tree_item_record.h"
#include "editor/ui/pages/objects_tree_page.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/selection.h"
#include "level/editing/undo_stack.h"
#include "level/files/lvx_reader.h"
#include "level/objects/group_object.h"
#include "level/objects/object_types.h"
#include "level/services/level_state.h"
#include "platform/ui/color_dialog.h"
#include "platform/ui/dialog_base.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/posted_message.h"
#include "tests/editor/ui/app/app_test_support.h"
#include "tests/support/widget_input.h"

namespace {

using app_test::PumpUntil;

enum class StepKind {
    kCommand,
    kAddItem,
    kSelect,
    kToggleSelect,
    kTreeDoubleClick,
    kTreeClick,
    kTreeDrag,
    kSelectNone,
    kUndo,
    kSave
};

// One step: its kind and its number (the command id, or the number that
// picks the object or the Add item).
struct Step {
    StepKind kind;
    uint32_t value;
};

std::string StepText(const Step& step) {
    static const char* const names[] = {
        "kCommand",   "kAddItem",  "kSelect",     "kToggleSelect", "kTreeDoubleClick",
        "kTreeClick", "kTreeDrag", "kSelectNone", "kUndo",         "kSave"};
    return "{StepKind::" + std::string(names[int(step.kind)]) + ", " + std::to_string(step.value) + "u}";
}

// Commands a session never sends: they close or replace the level, leave
// the program, start the build or the game, or take over the event loop.
const std::set<unsigned> kLeftOut = {
    kCmdFileNew,     kCmdFileOpen, kCmdFileClose,         kCmdAppExit,      32796 /* Build */,
    32797 /* Run */, kCmdTutorial, 32827 /* Walk-Thru */, kCmdAddMenuEmpty,
};

void CollectCommands(const plat::MenuModel& menu, std::vector<unsigned>* ids) {
    for (int i = 0; i < menu.Count(); ++i) {
        const plat::MenuItem& item = menu.Item(i);
        if (item.popup) CollectCommands(*item.popup, ids);
        if (!item.isCommand() || kLeftOut.count(item.id)) continue;
        if (item.id >= kCmdFileMru1 && item.id <= kCmdFileMruLast) continue;
        ids->push_back(item.id);
    }
}

void Walk(CLevelObj* object, const std::function<void(CLevelObj*)>& visit) {
    visit(object);
    if (IsGroupOrRoot(object))
        for (CLevelObj* child : static_cast<CGroupObj*>(object)->children) Walk(child, visit);
}

std::vector<CLevelObj*> AllObjects() {
    std::vector<CLevelObj*> all;
    if (gLevelState.root) Walk(gLevelState.root, [&](CLevelObj* o) { all.push_back(o); });
    return all;
}

// The type an object counts under: entities by their kind, without the
// low bits that some kinds use for variants.
uint32_t Kind(uint32_t type) {
    return (type & OBJ_ENTITY) ? (type & ~0xFFu) : type;
}

// The entity kind a level source's record stands for (0 for the world and
// sun records, which are no objects).
uint32_t RecordKind(int classIndex) {
    switch (classIndex) {
        case 0:
        case 5:
            return 0;
        case 1:
            return OBJ_START;
        case 2:
            return OBJ_LIGHT;
        case 3:
        case 7:
            return OBJ_MODEL;
        case 4:
            return OBJ_SOUND;
        case 6:
            return OBJ_PATH;
        default:
            return OBJ_ENTITY;
    }
}

std::string KindsText(const std::map<uint32_t, int>& kinds) {
    std::ostringstream out;
    for (const auto& [kind, count] : kinds)
        out << std::hex << "0x" << kind << std::dec << ":" << count << " ";
    return out.str();
}

class CommandFuzzTest : public app_test::AppTest, public testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override {
        app_test::AppTest::SetUp();
        CopySampleLevel();
        WriteSettings(0);
        CZIVApp& app = MakeApp({level("sample.lvx")});
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(PumpUntil([] { return gLevelState.root && ZivDocument() && ZivDocument()->levelReady; }));
        ASSERT_TRUE(PumpUntil([&app] { return app.MainFrame()->ShownMenu() == app.ActiveMenu(); }));
        app.MainFrame()->resize(1000, 800);
        CollectCommands(*app.MainFrame()->ShownMenu(), &commands_);
        ASSERT_GT(commands_.size(), 50u);
    }
    void TearDown() override {
        if (app_) app_->ExitInstance();
        app_test::AppTest::TearDown();
    }

    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }

    // The object a step's number picks: half the time a member of the
    // scope (what a click can select), else any object of the tree.
    static CLevelObj* Pick(uint32_t number) {
        CGroupObj* scope = gLevelState.currentGroup ? gLevelState.currentGroup : gLevelState.root;
        if ((number & 1) && scope && !scope->children.empty())
            return scope->children[(number >> 1) % scope->children.size()];
        const std::vector<CLevelObj*> all = AllObjects();
        return all.empty() ? nullptr : all[(number >> 1) % all.size()];
    }

    // The Add popup's items as the user opens it; a file item is chosen.
    void ChooseAddItem(uint32_t number) {
        QMenu* object = nullptr;
        for (QAction* action : app_->MainFrame()->menuBar()->actions())
            if (action->menu() && action->text() == "&Object") object = action->menu();
        if (!object) return;
        Q_EMIT object->aboutToShow();
        const int popup = int(number % kAddMenuCount);
        QMenu* menu = nullptr;
        for (QAction* action : object->actions())
            if (action->menu() && action->text() == QString::fromLatin1(AddMenuText(popup)))
                menu = action->menu();
        if (!menu) return;
        Q_EMIT menu->aboutToShow();
        std::vector<QAction*> items;
        for (QAction* action : menu->actions())
            if (!action->menu() && !action->isSeparator() && action->isEnabled() && action->text() != "empty")
                items.push_back(action);
        if (items.empty()) return;
        QAction* chosen = items[(number / kAddMenuCount) % items.size()];
        chosen->hover();
        chosen->trigger();
    }

    // Double-clicks (or clicks) the object's item in the Objects tree.
    static void ClickInTree(CLevelObj* object, bool twice) {
        CItemTreeCtrl* tree = GetObjectsTree();
        if (!tree || !object || !object->treeItem || !object->treeItem->item) return;
        QTreeWidgetItem* item = object->treeItem->item;
        tree->scrollToItem(item);
        const QPoint at = tree->ItemLabelRect(item).center();
        if (twice)
            testing_support::MouseDoubleClick(tree->viewport(), at);
        else
            testing_support::MouseClick(tree->viewport(), at);
    }

    // Drags an object's item in the Objects tree onto a group's item (the
    // root's included).
    static void DragInTree(uint32_t number) {
        CItemTreeCtrl* tree = GetObjectsTree();
        std::vector<CLevelObj*> groups;
        for (CLevelObj* object : AllObjects())
            if (IsGroupOrRoot(object)) groups.push_back(object);
        CLevelObj* from = Pick(number);
        if (!tree || groups.empty() || !from || from == gLevelState.root) return;
        CLevelObj* onto = groups[(number >> 8) % groups.size()];
        if (!from->treeItem || !from->treeItem->item || !onto->treeItem || !onto->treeItem->item) return;
        QWidget* view = tree->viewport();
        tree->scrollToItem(from->treeItem->item);
        const QPoint start = tree->ItemLabelRect(from->treeItem->item).center();
        testing_support::MousePress(view, start);
        testing_support::MouseMove(view, start + QPoint(0, 12), Qt::LeftButton);
        tree->scrollToItem(onto->treeItem->item);
        const QPoint end = tree->ItemLabelRect(onto->treeItem->item).center();
        testing_support::MouseMove(view, end, Qt::LeftButton);
        testing_support::MouseRelease(view, end);
    }

    void Run(const Step& step) {
        CZIVDoc* doc = ZivDocument();
        switch (step.kind) {
            case StepKind::kCommand:
                FramePostMessage(plat::WM_COMMAND, step.value, 0);
                break;
            case StepKind::kAddItem:
                ChooseAddItem(step.value);
                break;
            case StepKind::kSelect:
                if (doc) doc->Select(Pick(step.value));
                break;
            case StepKind::kToggleSelect:
                if (doc) doc->ToggleSelect(Pick(step.value));
                break;
            case StepKind::kTreeDoubleClick:
                ClickInTree(Pick(step.value), true);
                break;
            case StepKind::kTreeClick:
                ClickInTree(Pick(step.value), false);
                break;
            case StepKind::kTreeDrag:
                DragInTree(step.value);
                break;
            case StepKind::kSelectNone:
                if (doc) doc->ClearSelection();
                break;
            case StepKind::kUndo:
                FramePostMessage(plat::WM_COMMAND, 57643, 0);
                break;
            case StepKind::kSave:
                FramePostMessage(plat::WM_COMMAND, kCmdFileSave, 0);
                break;
        }
        Settle();
    }

    // The step the number makes, with the weights of a designer's session.
    Step MakeStep(std::mt19937& random) {
        const uint32_t number = random();
        const uint32_t roll = random() % 100;
        if (roll < 55) return {StepKind::kCommand, commands_[number % commands_.size()]};
        if (roll < 62) return {StepKind::kAddItem, number};
        if (roll < 72) return {StepKind::kSelect, number};
        if (roll < 77) return {StepKind::kToggleSelect, number};
        if (roll < 81) return {StepKind::kTreeDoubleClick, number};
        if (roll < 84) return {StepKind::kTreeClick, number};
        if (roll < 87) return {StepKind::kTreeDrag, number};
        if (roll < 91) return {StepKind::kSelectNone, 0};
        return {StepKind::kUndo, 0};
    }

    // What is wrong with the level tree and the selection, or "".
    static std::string TreeFault() {
        CGroupObj* root = gLevelState.root;
        if (!root) return "no root";
        std::unordered_set<const CLevelObj*> seen;
        std::string fault;
        std::function<void(CLevelObj*)> visit = [&](CLevelObj* object) {
            if (!fault.empty()) return;
            if (!seen.insert(object).second) {
                fault = std::string("object twice in the tree: ") + object->name;
                return;
            }
            if (!IsGroupOrRoot(object)) return;
            for (CLevelObj* child : static_cast<CGroupObj*>(object)->children) {
                if (!child) {
                    fault = std::string("null child in ") + object->name;
                    return;
                }
                if (ParentGroup(child) != object) {
                    fault = std::string("child ") + child->name + " of " + object->name +
                            " has another parent pointer";
                    return;
                }
                visit(child);
            }
        };
        visit(root);
        if (!fault.empty()) return fault;
        if (root->parent) return "the root has a parent";
        const auto in = [&](const CLevelObj* o) { return seen.count(o) != 0; };
        if (!gLevelState.currentGroup || !in(gLevelState.currentGroup) ||
            !IsGroupOrRoot(gLevelState.currentGroup))
            return "the scope is not a group of the tree";
        if (gLevelState.currentObject && !in(gLevelState.currentObject))
            return "the current object is not in the tree";
        const CGroupObj* memberParent = nullptr;
        for (size_t i = 0; i < gSelection.members.size(); ++i) {
            const CLevelObj* member = gSelection.members[i];
            if (!in(member)) return "a selection member is not in the tree";
            if (i == 0) memberParent = ParentGroup(member);
            if (ParentGroup(member) != memberParent) return "the selection members have different parents";
        }
        if (gSelection.members.size() != gSelection.savedColors.size())
            return "the selection's saved colours do not match its members";
        if (gSelection.propertiesObject && !in(gSelection.propertiesObject))
            return "the properties object is not in the tree";
        if (GetUndoStepCount() < 0) return "negative undo count";
        // The Objects tree shows the level: every object its item, under its
        // parent's item.
        if (GetObjectsTree()) {
            for (const CLevelObj* object : seen) {
                if (!object->treeItem || !object->treeItem->item)
                    return std::string("no Objects tree item for ") + object->name;
                const CGroupObj* parent = ParentGroup(object);
                QTreeWidgetItem* parentItem = parent && parent->treeItem ? parent->treeItem->item : nullptr;
                if (object->treeItem->item->parent() != parentItem)
                    return std::string("the Objects tree shows ") + object->name + " under another item";
            }
        }
        return "";
    }

    static bool EmptyGroup(const CLevelObj* group) {
        return static_cast<const CGroupObj*>(group)->children.empty();
    }
    // The live tree's objects by kind; empty groups are left out, as the
    // loader leaves them out.
    static std::map<uint32_t, int> LiveKinds() {
        std::map<uint32_t, int> kinds;
        for (CLevelObj* object : AllObjects())
            if (object != gLevelState.root && !(object->type == OBJ_GROUP && EmptyGroup(object)))
                ++kinds[Kind(object->type)];
        return kinds;
    }

    // File Save, then the file read back: the source reader's entity and
    // group records and the editor's loader's blocks against the live
    // tree. What is wrong, or "".
    std::string SaveFault() {
        Run({StepKind::kSave, 0});
        CZIVDoc* doc = ZivDocument();
        if (!PumpUntil([doc] { return !doc->IsModified(); }, 5000)) return "Save left the level modified";
        const std::string path = OpenLevel();
        if (path.empty()) return "no level path after Save";
        CLvxReader reader;
        if (!reader.Open(path.c_str())) return "the saved level does not open";
        std::map<uint32_t, int> read;
        for (int n = 0; n < reader.GetObjectCount(); ++n) {
            ReaderItem item;
            if (!reader.ReadItem(item, n, 0))
                return "item " + std::to_string(n) + " of the saved level unreadable";
            if (item.entity && RecordKind(item.entity->classIndex))
                ++read[RecordKind(item.entity->classIndex)];
            else if (n > 0 && !item.entity && item.faceCount == 0 && item.childCount > 0)
                ++read[OBJ_GROUP];
        }
        // Blocks as the editor builds them (a resource load makes no
        // entities, drops the groups left empty without them, and touches no
        // document state).
        std::unique_ptr<CLevelReader> loader = MakeLevelReader(path.c_str());
        std::unique_ptr<CLevelObj> tree(LoadLevelFromReader(path.c_str(), *loader, kLoadResource));
        if (!tree) return "the editor cannot load the saved level";
        Walk(tree.get(), [&](CLevelObj* o) {
            if (o != tree.get() && !(o->type & OBJ_ENTITY) && !IsGroupOrRoot(o)) ++read[Kind(o->type)];
        });
        const std::map<uint32_t, int> live = LiveKinds();
        if (read != live) return "saved " + KindsText(read) + "but live " + KindsText(live);
        return "";
    }

    std::string StepsText(const std::vector<Step>& steps) const {
        std::ostringstream out;
        for (const Step& step : steps) out << StepText(step) << ",\n";
        return out.str();
    }

    std::vector<unsigned> commands_;
    // Where the session saves prefabs and levels it saves as.
    int files_ = 0;
    std::vector<std::string> prefabs_;
};

// Modal dialogs: Cancel mostly, OK now and then; file dialogs: prefabs and
// levels saved into the test's folder, prefabs loaded from there, or
// Cancel; colour dialogs and popup menus dismissed; message boxes answered
// with their default button.
struct Answerers {
    Answerers(std::mt19937& random, std::vector<std::string>* prefabs,
              std::function<std::string(const std::string&)> newFile)
        : dialogs([&random](plat::DialogBase&) { return random() % 4 == 0 ? plat::IDOK : plat::IDCANCEL; }),
          files([&random, prefabs,
                 newFile](const plat::FileDialogRequest& request) -> std::vector<std::string> {
              if (random() % 3 == 0) return {};
              if (request.save) {
                  const std::string ext = request.defaultExtension.empty() ? "lvx" : request.defaultExtension;
                  const std::string path = newFile(ext);
                  if (ext != "lvx") prefabs->push_back(path);
                  return {path};
              }
              if (prefabs->empty()) return {};
              return {(*prefabs)[random() % prefabs->size()]};
          }),
          colors([](uint32_t) { return std::optional<uint32_t>(); }),
          popups([](const plat::PopupMenuRequest&) { return -1; }),
          boxes([](const plat::MessageBoxRequest& r) { return plat::DefaultMessageBoxAnswer(r.style); }) {}
    plat::ScopedDialogAnswerer dialogs;
    plat::ScopedFileDialogAnswerer files;
    plat::ScopedColorDialogAnswerer colors;
    plat::ScopedPopupMenuAnswerer popups;
    plat::ScopedMessageBoxAnswerer boxes;
};

TEST_P(CommandFuzzTest, RandomSession) {
    const unsigned seed = GetParam();
    std::mt19937 random(seed);
    std::mt19937 answers(seed * 7919u + 1u);
    Answerers answerers(answers, &prefabs_, [this](const std::string& ext) {
        return level("fuzz" + std::to_string(++files_) + "." + ext);
    });
    constexpr int kSteps = 300;
    constexpr int kSaveEvery = 25;
    std::vector<Step> steps;
    for (int i = 1; i <= kSteps; ++i) {
        const Step step = MakeStep(random);
        steps.push_back(step);
        Run(step);
        std::string fault = TreeFault();
        if (fault.empty() && i % kSaveEvery == 0) {
            steps.push_back({StepKind::kSave, 0});
            fault = SaveFault();
        }
        ASSERT_TRUE(fault.empty()) << "seed " << seed << ", step " << i << ": " << fault << "\nsteps:\n"
                                   << StepsText(steps);
    }
}

INSTANTIATE_TEST_SUITE_P(fuzz, CommandFuzzTest, testing::Values(1u, 8u, 19u));

}  // namespace
