// A designer's random session through the editor's own input: the sample
// level open in the running editor, and a long, seeded sequence of the
// document menu's commands (posted to the frame as its items send them),
// Add popup choices, selections by the document and by the Objects tree,
// Select None and Undo; shortcut keys typed where the focus lies (the
// Objects tree, the Resources tree, an Object Properties field, a view);
// drags in the views in every tool mode with a key pressed half-way; values
// typed into Object Properties fields followed by a change of the selection;
// WADs removed and added in the WAD Manager; right-clicks on the Resources
// tree's items. Dialogs get keys typed into them now and then before they
// are answered.
//
// After every step the level tree must be consistent, and every object the
// step did not address must keep its geometry; every few steps File Save must
// write a level that reads back with the live tree's objects. A failure names
// the seed, the step and the steps so far, written as the Step values that
// Run takes, so that the case can be replayed without the generator (the
// answers to dialogs come from their own stream of the same seed).
//
// The seeds: a few by default; ZIV_SESSION_SEEDS=first-last runs that range.
// ZIV_SESSION_TRACE=1 prints every step as it ends (a crash prints no
// failure message).

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTreeWidgetItem>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <unordered_set>

#include "editor/document/commands/editor_command.h"
#include "editor/document/level_loading.h"
#include "editor/document/modes/tool_modes.h"
#include "editor/document/resources/add_menus.h"
#include "editor/document/view_table.h"
#include "editor/ui/app/app_commands.h"
#include "editor/ui/app/project_bar.h"
#include "editor/ui/controls/item_tree_ctrl.h"
#include "editor/ui/controls/page_tab_ctrl.h"
#include "editor/ui/controls/tree_item_record.h"
#include "editor/ui/dialogs/choice_box_dlg.h"
#include "editor/ui/dialogs/wad_manager_dlg.h"
#include "editor/ui/pages/object_properties_wnd.h"
#include "editor/ui/pages/objects_tree_page.h"
#include "editor/ui/pages/project_tree_page.h"
#include "editor/ui/views/view_widget.h"
#include "level/editing/level_tree_state.h"
#include "level/editing/selection.h"
#include "level/editing/undo_actions.h"
#include "level/editing/undo_stack.h"
#include "level/files/lvx_reader.h"
#include "level/objects/group_object.h"
#include "level/objects/object_types.h"
#include "level/services/level_state.h"
#include "platform/ui/color_dialog.h"
#include "platform/ui/dialog_base.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/mouse_messages.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/posted_message.h"
#include "platform/ui/virtual_keys.h"
#include "tests/editor/ui/app/app_test_support.h"
#include "tests/editor/ui/app/object_shapes.h"
#include "tests/support/widget_input.h"

namespace {

using app_test::PumpUntil;
using app_test::SerialSet;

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
    kSave,
    kKey,
    kDrag,
    kFieldEdit,
    kWad,
    kResourceClick
};

// One step: its kind and its number (the command id, or the number that
// picks the object, the Add item, the key and where it goes, the drag).
struct Step {
    StepKind kind;
    uint32_t value;
};

std::string StepText(const Step& step) {
    static const char* const names[] = {
        "kCommand",   "kAddItem",  "kSelect",     "kToggleSelect", "kTreeDoubleClick",
        "kTreeClick", "kTreeDrag", "kSelectNone", "kUndo",         "kSave",
        "kKey",       "kDrag",     "kFieldEdit",  "kWad",          "kResourceClick"};
    return "{StepKind::" + std::string(names[int(step.kind)]) + ", " + std::to_string(step.value) + "u}";
}

constexpr unsigned kCmdEditUndo = 57643;
constexpr unsigned kCmdDelete = 32811;
constexpr unsigned kCmdOpenResource = 32903;
constexpr int kCommandTextureManager = 71;
// Commands that give the children of the group they act on new local
// placements: Ungroup (the Object menu's and the Objects tree's) and
// Normalize.
const std::set<unsigned> kRegroupingCommands = {32869, 32947, 32929};
constexpr int kCommandObjectProperties = 102;

// Commands a session never sends: they close or replace the level, leave
// the program, start the build or the game, take over the event loop, or
// start an outside program. (New and Open come as their keys now and then.)
const std::set<unsigned> kLeftOut = {
    kCmdFileNew,     kCmdFileOpen, kCmdFileClose,         kCmdAppExit,      32796 /* Build */,
    32797 /* Run */, kCmdTutorial, 32827 /* Walk-Thru */, kCmdAddMenuEmpty, kCmdOpenResource,
};

bool LeftOut(unsigned id) {
    return kLeftOut.count(id) || (id >= kCmdFileMru1 && id <= kCmdFileMruLast);
}

void CollectCommands(const plat::MenuModel& menu, std::vector<unsigned>* ids) {
    for (int i = 0; i < menu.Count(); ++i) {
        const plat::MenuItem& item = menu.Item(i);
        if (item.popup) CollectCommands(*item.popup, ids);
        if (!item.isCommand() || LeftOut(item.id)) continue;
        ids->push_back(item.id);
    }
}

// The keys a session types: the shortcut table's and the frame's
// accelerators, the keys the modes and the fields take, and New and Open.
struct SessionKey {
    int key;
    Qt::KeyboardModifiers modifiers;
};
const Qt::KeyboardModifiers kNone = Qt::NoModifier, kCtrl = Qt::ControlModifier, kShift = Qt::ShiftModifier,
                            kAlt = Qt::AltModifier, kPad = Qt::KeypadModifier;
const SessionKey kKeys[] = {
    {Qt::Key_Z, kCtrl},      {Qt::Key_Delete, kNone},   {Qt::Key_X, kCtrl},       {Qt::Key_Delete, kShift},
    {Qt::Key_C, kCtrl},      {Qt::Key_V, kCtrl},        {Qt::Key_Insert, kShift}, {Qt::Key_D, kCtrl},
    {Qt::Key_Insert, kNone}, {Qt::Key_G, kNone},        {Qt::Key_G, kCtrl},       {Qt::Key_G, kAlt},
    {Qt::Key_PageUp, kCtrl}, {Qt::Key_PageDown, kCtrl}, {Qt::Key_Home, kNone},    {Qt::Key_T, kCtrl},
    {Qt::Key_Up, kNone},     {Qt::Key_Down, kNone},     {Qt::Key_Left, kNone},    {Qt::Key_Right, kNone},
    {Qt::Key_Z, kNone},      {Qt::Key_Z, kAlt},         {Qt::Key_Minus, kPad},    {Qt::Key_Plus, kPad},
    {Qt::Key_8, kPad},       {Qt::Key_4, kPad},         {Qt::Key_F5, kNone},      {Qt::Key_F6, kNone},
    {Qt::Key_F7, kNone},     {Qt::Key_Escape, kNone},   {Qt::Key_Return, kNone},  {Qt::Key_Space, kNone},
    {Qt::Key_Shift, kShift}, {Qt::Key_Backspace, kAlt}, {Qt::Key_Tab, kNone},     {Qt::Key_S, kCtrl},
    {Qt::Key_F6, kShift},    {Qt::Key_A, kNone},
};
const SessionKey kLevelKeys[] = {{Qt::Key_N, kCtrl}, {Qt::Key_O, kCtrl}};
// Keys that act on what a drag holds: half the keys typed in drags.
const SessionKey kDragKeys[] = {{Qt::Key_Z, kCtrl},      {Qt::Key_Backspace, kAlt}, {Qt::Key_Delete, kNone},
                                {Qt::Key_X, kCtrl},      {Qt::Key_N, kCtrl},        {Qt::Key_Insert, kNone},
                                {Qt::Key_Escape, kNone}, {Qt::Key_D, kCtrl}};

// Mostly the common keys; New or Open one time in about sixty.
SessionKey KeyOf(uint32_t number) {
    if (number % 61 == 0) return kLevelKeys[(number / 61) % 2];
    return kKeys[number % std::size(kKeys)];
}

const int32_t kModes[] = {kCommandSelect,     kCommandMove,     kCommandRotate,    kCommandScale,
                          kCommandVertexMove, kCommandEdgeMove, kCommandFaceMove,  kCommandMoveEye,
                          kCommandRotateEye,  kCommandZoom,     kCommandMoveCamera};

// What a session types into fields: numbers of every size and sign, and a name.
const char* const kFieldTexts[] = {"40", "-16", "0.5", "555", "7", "270", "abc"};

std::vector<CLevelObj*> AllObjects() {
    std::vector<CLevelObj*> all;
    app_test::ForEachInTree(gLevelState.root, [&](CLevelObj* o) { all.push_back(o); });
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

std::vector<CZIVViewWidget*> Views() {
    std::vector<CZIVViewWidget*> views;
    for (int at = 0; at >= 0;) {
        CZIVView* view = GetView(at, &at);
        if (!view) break;
        if (auto* widget = dynamic_cast<CZIVViewWidget*>(view)) views.push_back(widget);
    }
    return views;
}

// The visible fields of the Object Properties window that take typing.
std::vector<QLineEdit*> PropertiesFields() {
    std::vector<QLineEdit*> fields;
    CObjectPropertiesWnd* window = GetObjectPropertiesWnd();
    if (!window || !window->IsShown()) return fields;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly()) fields.push_back(edit);
    return fields;
}

// The seeds of the run: ZIV_SESSION_SEEDS=first-last, else the few of CI.
std::vector<unsigned> SessionSeeds() {
    if (const char* range = std::getenv("ZIV_SESSION_SEEDS")) {
        unsigned first = 0, last = 0;
        if (std::sscanf(range, "%u-%u", &first, &last) == 2 && first <= last) {
            std::vector<unsigned> seeds;
            for (unsigned seed = first; seed <= last; ++seed) seeds.push_back(seed);
            return seeds;
        }
    }
    // 31001: an angle left as shown rewritten when the selection changed;
    // 31485: a typed value applied halfway through an Undo; 33247: CSG
    // Subtract kept a sliver whose faces the saved level could not read back.
    return {1u, 8u, 19u, 31001u, 31485u, 33247u};
}

class CommandFuzzTest : public app_test::AppTest, public testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override {
        app_test::AppTest::SetUp();
        levels_.push_back(CopySampleLevel());
        wads_.push_back(level("sample.wad"));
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
        plat::ResetPostedMouseButtons();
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

    // Shows the project bar's page of that name by a click on its tab.
    void ShowBarPage(const char* name) {
        CPageTabCtrl* tabs = app_ && app_->MainFrame() ? app_->MainFrame()->ProjectBar()->Tabs() : nullptr;
        if (!tabs) return;
        for (int i = 0; i < tabs->PageCount(); ++i) {
            if (tabs->TabText(i) != name) continue;
            testing_support::MouseClick(tabs->TabBar(), tabs->TabRect(i).center());
            Settle();
            return;
        }
    }

    // The widget a key step types at (null: wherever the focus lies).
    QWidget* KeyTarget(uint32_t number) {
        switch (number % 5) {
            case 0:
                ShowBarPage("Objects");
                return GetObjectsTree();
            case 1:
                ShowBarPage("Resources");
                return GetProjectTree();
            case 2: {
                const std::vector<QLineEdit*> fields = PropertiesFields();
                return fields.empty() ? nullptr : fields[(number / 5) % fields.size()];
            }
            case 3: {
                const std::vector<CZIVViewWidget*> views = Views();
                return views.empty() ? nullptr : views[(number / 5) % views.size()];
            }
            default:
                return nullptr;
        }
    }

    // A key typed where the step's number puts the focus.
    void TypeKeyAt(uint32_t number) {
        std::mt19937 pick(number);
        if (QWidget* target = KeyTarget(pick())) testing_support::FocusWidget(target);
        const SessionKey key = KeyOf(pick());
        Type(key);
    }

    // Types the key where the focus lies, and remembers it for the step's
    // check.
    void Type(const SessionKey& key) {
        typed_.push_back(key);
        QWidget* focus = QApplication::focusWidget();
        Note("key " + QKeySequence(key.key | key.modifiers).toString().toStdString() + " at " +
             (focus ? focus->metaObject()->className() : "no focus"));
        testing_support::TypeKey(key.key, key.modifiers);
    }

    // Where a drag starts in the view: on the current object, on one of its
    // corners, on any object, or anywhere.
    static QPoint DragStart(CZIVViewWidget* view, std::mt19937& pick) {
        const int how = int(pick() % 4);
        const uint32_t number = pick();
        CVec3 at;
        bool onObject = false;
        CLevelObj* current = gLevelState.currentObject;
        if (how == 0 && current) {
            current->GetWorldPosition(at);
            onObject = true;
        } else if (how == 1 && current && !current->vertices.empty()) {
            current->worldMatrix.TransformPointTo(at,
                                                  current->vertices[number % current->vertices.size()].pos);
            onObject = true;
        } else if (how == 2) {
            if (CLevelObj* object = Pick(number)) {
                object->GetWorldPosition(at);
                onObject = true;
            }
        }
        int x = 0, y = 0;
        if (onObject && view->renderer && view->renderer->Project(at, &x, &y)) return QPoint(x, y);
        return QPoint(int(number % uint32_t(std::max(1, view->width()))),
                      int((number >> 12) % uint32_t(std::max(1, view->height()))));
    }

    static void PostMouse(const QPointer<CZIVViewWidget>& view, unsigned message, QPoint at,
                          unsigned modifiers) {
        if (view) plat::PostMouseMessage(view, message, at.x(), at.y(), modifiers);
        Settle();
    }

    // What the drag holds selected as it goes: what its press picked, and a
    // copy that Insert makes take its place.
    void NoteHeld() {
        const SerialSet ids = SelectionIds();
        held_.insert(ids.begin(), ids.end());
    }

    // A drag in a view in one of the tool modes, with a key typed at the view
    // half-way (or none): the mode, the view, the button, the modifiers held,
    // where it starts and its moves come from the step's number.
    void Drag(uint32_t number) {
        std::mt19937 pick(number);
        ExecuteCommand(kModes[pick() % std::size(kModes)]);
        Settle();
        const std::vector<CZIVViewWidget*> views = Views();
        if (views.empty()) return;
        QPointer<CZIVViewWidget> view = views[pick() % views.size()];
        const bool right = pick() % 4 == 0;
        const unsigned modifiers[] = {0, 0, plat::kModShift, plat::kModCtrl};
        const unsigned held = modifiers[pick() % 4];
        const QPoint start = DragStart(view, pick);
        const int moves = int(pick() % 6);
        const QPoint step(int(pick() % 41) - 20, int(pick() % 41) - 20);
        const int keyAt = int(pick() % 4) == 0 ? -1 : int(pick() % uint32_t(moves + 1));
        const uint32_t keyNumber = pick();
        const SessionKey key =
            keyNumber % 2 ? kDragKeys[(keyNumber / 2) % std::size(kDragKeys)] : KeyOf(keyNumber / 2);
        Note("drag in mode " + std::to_string(gCurrentMode.command) + " in view " + view->caption +
             (right ? " right" : " left") + " moves " + std::to_string(moves));
        // The press gives the view the focus, as a click does.
        testing_support::FocusWidget(view);
        PostMouse(view, right ? plat::WM_RBUTTONDOWN : plat::WM_LBUTTONDOWN, start, held);
        NoteHeld();
        QPoint at = start;
        for (int i = 0; i <= moves; ++i) {
            if (i == keyAt) Type(key);
            Settle();
            NoteHeld();
            if (i == moves) break;
            at += step;
            PostMouse(view, plat::WM_MOUSEMOVE, at, held);
        }
        PostMouse(view, right ? plat::WM_RBUTTONUP : plat::WM_LBUTTONUP, at, held);
        NoteHeld();
        if (!view) plat::ResetPostedMouseButtons();
    }

    // A value typed into a field of Object Properties (on a tab the number
    // picks), then the selection changed, the field left or the shown
    // object taken out of the tree.
    void EditField(uint32_t number) {
        std::mt19937 pick(number);
        CZIVDoc* doc = ZivDocument();
        if (!doc) return;
        CObjectPropertiesWnd* window = GetObjectPropertiesWnd();
        if (!window || !window->IsShown()) {
            ExecuteCommand(kCommandObjectProperties);
            Settle();
            window = GetObjectPropertiesWnd();
        }
        if (!window || !window->IsShown()) return;
        if (CPageTabCtrl* tabs = window->Tabs(); tabs && tabs->PageCount() > 0) {
            testing_support::MouseClick(tabs->TabBar(),
                                        tabs->TabRect(int(pick() % uint32_t(tabs->PageCount()))).center());
            Settle();
        }
        const std::vector<QLineEdit*> fields = PropertiesFields();
        if (fields.empty()) return;
        QLineEdit* field = fields[pick() % fields.size()];
        const char* text = kFieldTexts[pick() % std::size(kFieldTexts)];
        const CLevelObj* shown = window->ShownObject();
        const auto id = [](const CLevelObj* o) { return std::to_string(o ? o->serial : 0); };
        Note("current " + id(gLevelState.currentObject) + ", properties " + id(gSelection.propertiesObject) +
             ", members " + std::to_string(gSelection.members.size()));
        Note("a field of " + std::string(shown ? shown->name : "nothing") + " (serial " +
             std::to_string(shown ? shown->serial : 0) + ") typed \"" + text + "\" over \"" +
             field->text().toStdString() + "\"");
        testing_support::FocusWidget(field);
        field->selectAll();
        testing_support::TypeText(field, text);
        Settle();
        const uint32_t other = pick();
        const uint32_t then = pick() % 8;
        const CLevelObj* next = Pick(other);
        Note("then " + std::to_string(then) + " on " + (next ? next->name : "nothing") + " (serial " +
             std::to_string(next ? next->serial : 0) + ")");
        switch (then) {
            case 0:
                doc->Select(Pick(other));
                if (!Views().empty()) testing_support::FocusWidget(Views().front());
                break;
            case 1:
                ClickInTree(Pick(other), false);
                break;
            case 2:
                ClickInTree(Pick(other), true);
                break;
            case 3: {
                // A click in a view on another object.
                const std::vector<CZIVViewWidget*> views = Views();
                CLevelObj* object = Pick(other);
                CVec3 at;
                int x = 0, y = 0;
                if (views.empty() || !object) break;
                CZIVViewWidget* view = views[(other >> 16) % views.size()];
                object->GetWorldPosition(at);
                if (view->renderer && view->renderer->Project(at, &x, &y))
                    testing_support::MouseClick(view, QPoint(x, y));
                break;
            }
            case 4:
                testing_support::TypeKey(Qt::Key_Tab);
                break;
            case 5:
                testing_support::TypeKey(Qt::Key_Return);
                doc->Select(Pick(other));
                break;
            case 6:
                FramePostMessage(plat::WM_COMMAND, kCmdDelete, 0);
                break;
            default:
                FramePostMessage(plat::WM_COMMAND, kCmdEditUndo, 0);
                break;
        }
    }

    // The WAD Manager opened, to remove the WAD the number picks or to add
    // one; the dialog's answerer does it.
    void ManageWads(uint32_t number) {
        wadAction_ = 1 + int(number % 2);
        wadPick_ = number / 2;
        ExecuteCommand(kCommandTextureManager);
        wadAction_ = 0;
    }

    // A right-click on an item of the Resources tree (a file or a WAD); the
    // popups' answerer chooses from its menu or dismisses it.
    void ClickResource(uint32_t number) {
        ShowBarPage("Resources");
        CItemTreeCtrl* tree = GetProjectTree();
        if (!tree) return;
        std::vector<QTreeWidgetItem*> items;
        for (QTreeWidgetItem* item : tree->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive)) {
            const TreeItemRecord* record = CItemTreeCtrl::RecordOf(item);
            if (record && record->userData) items.push_back(item);
        }
        if (items.empty()) return;
        QTreeWidgetItem* item = items[number % items.size()];
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
        tree->scrollToItem(item);
        Settle();
        testing_support::MouseClick(tree->viewport(), tree->ItemLabelRect(item).center(), Qt::RightButton);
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
                FramePostMessage(plat::WM_COMMAND, kCmdEditUndo, 0);
                break;
            case StepKind::kSave:
                FramePostMessage(plat::WM_COMMAND, kCmdFileSave, 0);
                break;
            case StepKind::kKey:
                TypeKeyAt(step.value);
                break;
            case StepKind::kDrag:
                Drag(step.value);
                break;
            case StepKind::kFieldEdit:
                EditField(step.value);
                break;
            case StepKind::kWad:
                ManageWads(step.value);
                break;
            case StepKind::kResourceClick:
                ClickResource(step.value);
                break;
        }
        Settle();
    }

    // The step the number makes, with the weights of a designer's session.
    Step MakeStep(std::mt19937& random) {
        const uint32_t number = random();
        const uint32_t roll = random() % 100;
        if (roll < 36) return {StepKind::kCommand, commands_[number % commands_.size()]};
        if (roll < 41) return {StepKind::kAddItem, number};
        if (roll < 48) return {StepKind::kSelect, number};
        if (roll < 51) return {StepKind::kToggleSelect, number};
        if (roll < 54) return {StepKind::kTreeDoubleClick, number};
        if (roll < 56) return {StepKind::kTreeClick, number};
        if (roll < 59) return {StepKind::kTreeDrag, number};
        if (roll < 61) return {StepKind::kSelectNone, 0};
        if (roll < 66) return {StepKind::kUndo, 0};
        if (roll < 76) return {StepKind::kKey, number};
        if (roll < 88) return {StepKind::kDrag, number};
        if (roll < 95) return {StepKind::kFieldEdit, number};
        if (roll < 97) return {StepKind::kWad, number};
        return {StepKind::kResourceClick, number};
    }

    // --- What a step may change.

    // Taken before each step: the objects' geometry, the objects the step
    // addresses (the selection, what a tree drag moves) and everything below
    // them, and the undo step an Undo would take.
    struct Before {
        app_test::ObjectShapes shapes;
        SerialSet addressed;
        SerialSet below;
        SerialSet undoNamed;
        const CUndoStep* undoHead = nullptr;
        const CUndoStep* undoNext = nullptr;
    };

    // The serial ids of the selection: the current object, the properties
    // object, the members of the multiple selection, and the object the
    // Object Properties window shows (it may stay after the selection).
    static SerialSet SelectionIds() {
        SerialSet ids;
        CObjectPropertiesWnd* window = GetObjectPropertiesWnd();
        for (const CLevelObj* o : {gLevelState.currentObject, gSelection.propertiesObject,
                                   window ? window->ShownObject() : nullptr})
            if (o) ids.insert(o->serial);
        for (const CLevelObj* o : gSelection.members) ids.insert(o->serial);
        return ids;
    }

    // The objects of the tree whose serial id is in the set, and everything
    // below them.
    static SerialSet WithSubtrees(const SerialSet& ids) {
        SerialSet all = ids;
        app_test::ForEachInTree(gLevelState.root, [&](CLevelObj* o) {
            if (ids.count(o->serial)) app_test::AddSubtree(o, all);
        });
        return all;
    }

    static Before TakeBefore(const Step& step) {
        Before before;
        before.shapes = app_test::TakeShapes();
        before.addressed = SelectionIds();
        if (step.kind == StepKind::kTreeDrag)
            if (const CLevelObj* dragged = Pick(step.value)) before.addressed.insert(dragged->serial);
        before.below = WithSubtrees(before.addressed);
        before.undoHead = GetUndoHead();
        before.undoNext = before.undoHead ? before.undoHead->next : nullptr;
        if (before.undoHead)
            for (const CUndoAction* action : before.undoHead->actions)
                if (action->objectId) before.undoNamed.insert(action->objectId);
        return before;
    }

    // Whether the newest undo step of before was undone: the one below it
    // heads the list now, or follows a step pushed since (a field's value
    // applied as the Undo takes the focus from it).
    static bool HeadUndone(const Before& before) {
        if (!before.undoHead) return false;
        const CUndoStep* above = nullptr;
        for (const CUndoStep* step = GetUndoHead(); step; above = step, step = step->next) {
            if (before.undoNext && step == before.undoNext) return above != before.undoHead;
            if (!before.undoNext && step == before.undoHead) return false;
        }
        return !before.undoNext;
    }

    // The objects whose rotation, scale or whole subtree the undo steps that
    // the step pushed record.
    static SerialSet RecordedWhole(const Before& before) {
        SerialSet ids;
        for (const CUndoStep* step = GetUndoHead();
             step && step != before.undoHead && step != before.undoNext; step = step->next)
            for (const CUndoAction* action : step->actions)
                if (action->objectId &&
                    (action->type == 0 || action->type == kEditRotate || action->type == kEditScale))
                    ids.insert(action->objectId);
        return ids;
    }

    // What the step did, for the failure message.
    void Note(const std::string& text) { note_ += (note_.empty() ? "" : "; ") + text; }

    // The commands the step sent: its own, and those chosen from popups.
    std::vector<unsigned> CommandsSent(const Step& step) const {
        std::vector<unsigned> ids = chosen_;
        if (step.kind == StepKind::kCommand) ids.push_back(step.value);
        if (step.kind == StepKind::kUndo) ids.push_back(kCmdEditUndo);
        return ids;
    }

    // What is wrong with the shapes after the step, or "". A step addresses
    // what it found addressed; a drag also what it held selected as it went
    // (what its press picked, a copy Insert made); an Undo that ran, where a
    // command, a key (one typed into a dialog too) or a field step may run
    // it, what the undone step names, with everything below it. What lies
    // below an addressed object moves with it, and takes new local
    // placements when Ungroup or Normalize ran.
    std::string ShapeFault(const Step& step, const Before& before) const {
        SerialSet addressed = before.addressed;
        if (step.kind == StepKind::kDrag) addressed.insert(held_.begin(), held_.end());
        const std::vector<unsigned> sent = CommandsSent(step);
        bool regrouping = false;
        for (unsigned id : sent) regrouping = regrouping || kRegroupingCommands.count(id);
        for (const SessionKey& key : typed_)
            regrouping = regrouping || (key.key == Qt::Key_G && key.modifiers == kAlt);
        if (regrouping) addressed.insert(before.below.begin(), before.below.end());
        // A rotation or scaling bakes into what lies below the object (the
        // undo step records a group whole for it).
        SerialSet reshaped;
        for (int32_t id : RecordedWhole(before))
            if (addressed.count(id)) reshaped.insert(id);
        for (int32_t id : WithSubtrees(reshaped)) addressed.insert(id);
        const bool mayUndo = step.kind == StepKind::kCommand || step.kind == StepKind::kKey ||
                             step.kind == StepKind::kFieldEdit || !typed_.empty() ||
                             std::count(sent.begin(), sent.end(), kCmdEditUndo) > 0;
        const bool undone = HeadUndone(before);
        if (mayUndo && undone) {
            const SerialSet named = WithSubtrees(before.undoNamed);
            addressed.insert(named.begin(), named.end());
        }
        SerialSet carried = WithSubtrees(addressed);
        carried.insert(before.below.begin(), before.below.end());
        return app_test::ShapeFault(before.shapes, addressed, carried);
    }

    // What is wrong with the level tree and the selection, or "".
    static std::string TreeFault() {
        CGroupObj* root = gLevelState.root;
        if (!root) return "no root";
        std::unordered_set<const CLevelObj*> seen;
        SerialSet serials;
        std::string fault;
        std::function<void(CLevelObj*)> visit = [&](CLevelObj* object) {
            if (!fault.empty()) return;
            if (!seen.insert(object).second) {
                fault = std::string("object twice in the tree: ") + object->name;
                return;
            }
            if (!serials.insert(object->serial).second) {
                fault = std::string("two objects share the serial id of ") + object->name;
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
    // tree. What is wrong, or "". A level never saved is saved when the
    // Save As dialog's answer gives it a name.
    std::string SaveFault() {
        const bool named = !OpenLevel().empty();
        Run({StepKind::kSave, 0});
        CZIVDoc* doc = ZivDocument();
        if (!doc) return "no document after Save";
        if (!named && OpenLevel().empty()) return "";
        if (!PumpUntil([doc] { return !doc->IsModified(); }, 5000)) return "Save left the level modified";
        const std::string path = OpenLevel();
        if (path.empty()) return "no level path after Save";
        CLvxReader reader;
        if (!reader.Open(path.c_str())) return "the saved level does not open";
        std::map<uint32_t, int> read;
        for (int n = 0; n < reader.GetObjectCount(); ++n) {
            ReaderItem item;
            if (!reader.ReadItem(item, n, 0)) {
                const char* const* errors = nullptr;
                int second = 0;
                const bool said = reader.GetErrors(errors, second) > 0;
                return "item " + std::to_string(n) + " of the saved level unreadable" +
                       (said ? std::string(": ") + errors[0] : std::string());
            }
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
        app_test::ForEachInTree(tree.get(), [&](CLevelObj* o) {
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

    // --- Answers to what the steps open.

    // Modal dialogs: now and then a key typed into them first; the WAD
    // Manager does what a WAD step asked; the question it asks before a
    // removal is confirmed; the rest Cancel mostly, OK now and then.
    int AnswerDialog(plat::DialogBase& dialog, std::mt19937& random) {
        if (auto* manager = dynamic_cast<CWadManagerDlg*>(&dialog); manager && wadAction_) {
            const int action = wadAction_;
            wadAction_ = 0;
            QWidget* list = manager->GetDlgItem(kWadManagerList);
            const int count = plat::ListBox_GetCount(list);
            if (action == 1 && count > 0) {
                plat::ListBox_SetCurSel(list, int(wadPick_ % uint32_t(count)));
                manager->ControlCommand(kWadManagerList, plat::LBN_SELCHANGE);
                confirmRemoval_ = true;
                plat::ClickDialogButton(manager, kWadManagerRemove);
                confirmRemoval_ = false;
            } else if (action == 2) {
                plat::ClickDialogButton(manager, kWadManagerAdd);
            }
            return plat::IDOK;
        }
        if (dialog.TemplateId() == kChoiceBoxDialogId && confirmRemoval_) {
            plat::ClickDialogButton(&dialog, kChoiceBoxButton1);
            return plat::IDCANCEL;
        }
        if (random() % 5 == 0) {
            QPointer<plat::DialogBase> guard(&dialog);
            QWidget* focus = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
            testing_support::FocusWidget(focus);
            Type(kKeys[random() % std::size(kKeys)]);
            if (!guard) return plat::IDCANCEL;
        }
        return random() % 4 == 0 ? plat::IDOK : plat::IDCANCEL;
    }

    // File dialogs: a save goes to a new file of the test's folder; an open
    // takes a file the session has (the level, its WAD, what it saved) that
    // the filter shows, or is cancelled.
    std::vector<std::string> AnswerFile(const plat::FileDialogRequest& request, std::mt19937& random) {
        if (random() % 3 == 0) return {};
        const std::vector<plat::FileFilter> filters = plat::ParseFileFilter(request.filter);
        std::vector<std::string> patterns;
        for (const plat::FileFilter& filter : filters)
            patterns.insert(patterns.end(), filter.patterns.begin(), filter.patterns.end());
        if (request.save) {
            std::string ext = "lvx";
            if (!patterns.empty() && patterns.front().size() > 2 && patterns.front().rfind("*.", 0) == 0)
                ext = patterns.front().substr(2);
            if (ext.find('*') != std::string::npos) ext = "dat";
            const std::string path = level("fuzz" + std::to_string(++files_) + "." + ext);
            (ext == "wad" ? wads_ : levels_).push_back(path);
            return {path};
        }
        std::vector<std::string> shown;
        const auto matches = [&](const std::string& path) {
            for (const std::string& pattern : patterns) {
                if (pattern == "*.*") return true;
                const std::string ext = pattern.substr(1);
                if (path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0)
                    return true;
            }
            return false;
        };
        for (const std::vector<std::string>* files : {&levels_, &wads_})
            for (const std::string& path : *files)
                if (matches(path) && std::filesystem::exists(path)) shown.push_back(path);
        if (shown.empty()) return {};
        return {shown[random() % shown.size()]};
    }

    // Popups: an enabled command of the menu now and then (none that the
    // session leaves out), else dismissed.
    int AnswerPopup(const plat::PopupMenuRequest& request, std::mt19937& random) {
        if (random() % 3 != 0 || !request.menu()) return -1;
        std::vector<unsigned> ids;
        for (const plat::MenuItem& item : request.menu()->Items())
            if (item.isCommand() && item.enabled && item.id && !LeftOut(item.id)) ids.push_back(item.id);
        if (ids.empty()) return -1;
        const unsigned chosen = ids[random() % ids.size()];
        chosen_.push_back(chosen);
        Note("popup command " + std::to_string(chosen));
        return int(chosen);
    }

    // Runs the session of the seed: the steps given, or kSteps made by its
    // generator. The first fault fails the test.
    void RunSession(unsigned seed, const std::vector<Step>* given) {
        std::mt19937 random(seed);
        std::mt19937 answers(seed * 7919u + 1u);
        plat::ScopedDialogAnswerer dialogs([&](plat::DialogBase& d) { return AnswerDialog(d, answers); });
        plat::ScopedFileDialogAnswerer files(
            [&](const plat::FileDialogRequest& r) { return AnswerFile(r, answers); });
        plat::ScopedColorDialogAnswerer colors([](uint32_t) { return std::optional<uint32_t>(); });
        plat::ScopedPopupMenuAnswerer popups(
            [&](const plat::PopupMenuRequest& r) { return AnswerPopup(r, answers); });
        plat::ScopedMessageBoxAnswerer boxes(
            [](const plat::MessageBoxRequest& r) { return plat::DefaultMessageBoxAnswer(r.style); });
        constexpr int kSteps = 300;
        constexpr int kSaveEvery = 25;
        // A crash ends the run before the failure message: with the trace
        // each step is told as it ends.
        const bool trace = std::getenv("ZIV_SESSION_TRACE") != nullptr;
        std::vector<Step> steps;
        const int count = given ? int(given->size()) : kSteps;
        for (int i = 1; i <= count; ++i) {
            const Step step = given ? (*given)[size_t(i - 1)] : MakeStep(random);
            steps.push_back(step);
            const Before before = TakeBefore(step);
            chosen_.clear();
            typed_.clear();
            held_.clear();
            note_.clear();
            std::string fault;
            if (step.kind == StepKind::kSave) {
                fault = SaveFault();
            } else {
                Run(step);
                fault = TreeFault();
                if (fault.empty()) fault = ShapeFault(step, before);
                if (fault.empty() && !given && i % kSaveEvery == 0) {
                    steps.push_back({StepKind::kSave, 0});
                    fault = SaveFault();
                }
            }
            if (trace) std::fprintf(stderr, "step %d: %s %s\n", i, StepText(step).c_str(), note_.c_str());
            ASSERT_TRUE(fault.empty()) << "seed " << seed << ", step " << i << ": " << fault
                                       << "\nthe step: " << note_ << "\nsteps:\n"
                                       << StepsText(steps);
        }
    }

    std::vector<unsigned> commands_;
    // What the file dialogs can offer: levels and WADs of the test's folder.
    std::vector<std::string> levels_;
    std::vector<std::string> wads_;
    int files_ = 0;
    // The WAD step's wish for the WAD Manager (1 remove, 2 add, 0 none), the
    // number that picks the WAD, and whether its question is answered Ok.
    int wadAction_ = 0;
    uint32_t wadPick_ = 0;
    bool confirmRemoval_ = false;
    // The commands chosen from popups and the keys typed in the step.
    std::vector<unsigned> chosen_;
    std::vector<SessionKey> typed_;
    // The objects a drag step held selected at some point.
    SerialSet held_;
    std::string note_;
};

TEST_P(CommandFuzzTest, RandomSession) {
    RunSession(GetParam(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(fuzz, CommandFuzzTest, testing::ValuesIn(SessionSeeds()));

}  // namespace
