/*
 * Maps framework menu ids to editor commands, both for running an item and for updating its state.
 * Most ids go through the constant kRoutes table, where each entry names a command slot and a rule
 * for that slot's parameter. The remaining ids (object-mode filter items, view-setting list items,
 * Add-popup entries, project-bar items and texture-browser options) are handled by ExecuteDirect
 * and UpdateDirect. DocumentMenuCommand is the entry point: a null ui means run, a probe ui only
 * asks whether the id is handled, and any other ui is an update.
 */
#include "editor/document/commands/menu_handlers.h"

#include <string>

#include "editor/document/command_ui.h"
#include "editor/document/commands/catalogue.h"
#include "editor/document/commands/command_helpers.h"
#include "editor/document/commands/command_services.h"
#include "editor/document/commands/editor_command.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/object_mode_menu.h"
#include "editor/document/resources/program_associations.h"
#include "editor/document/textures/browser_options.h"
#include "editor/document/textures/texture_menu.h"
#include "editor/document/ziv_doc.h"
#include "level/editing/selection.h"
#include "level/objects/level_object.h"
#include "level/services/editor_services.h"
#include "level/services/level_state.h"

namespace {

using P = RouteParameter;

// With update false, DocumentMenuCommand returns false for an update request on this id and sets
// no state for it.
constexpr MenuRoute Plain(unsigned id, int command, bool update = true) {
    return MenuRoute{id, command, update, P::kKeep, 0};
}
// The value is stored before both the update and the execute, and it stays there afterwards. For
// example, ids 32876 and 32877 both reach command 72, with parameters 1 and 4.
constexpr MenuRoute Set(unsigned id, int command, intptr_t value) {
    return MenuRoute{id, command, true, P::kSet, value};
}
// The parameter is 1 for the call and goes back to 0 afterwards, so later uses of the record see
// 0.
constexpr MenuRoute Group(unsigned id, int command) {
    return MenuRoute{id, command, true, P::kReset, 1};
}

// FindMenuRoute searches this table linearly and returns the first match. Ids may share a command,
// as 32872 and 32937 both reach command 46 with parameters 0 and 1.
constexpr MenuRoute kRoutes[] = {
    // File.
    Plain(32795, 4, false),
    Plain(32796, 5),
    Plain(32797, 6),
    Plain(32798, 7),
    Plain(32799, 8),
    Plain(32800, 9),
    Plain(32888, 10, false),
    // Edit.
    Plain(57643, 11),
    Plain(57644, 12, false),
    Set(57635, 13, 0),
    Set(57634, 14, 0),
    Plain(57637, 15),
    Plain(33000, 29),
    Set(32811, 16, 0),
    Plain(32812, 17),
    Plain(32813, 20),
    Plain(32814, 21),
    Plain(32815, 22),
    Plain(32816, 23),
    // Mode.
    Plain(32817, 33),
    Plain(32818, 34),
    Plain(32819, 35),
    Plain(32820, 36),
    Plain(32821, 37),
    Plain(32822, 38),
    Plain(32823, 39),
    Plain(32824, 40),
    Plain(32825, 43),
    Plain(32826, 44),
    Plain(32827, 45),
    Plain(32931, 107, false),
    // Object.
    Plain(32867, 62),
    Plain(32868, 63),
    Set(32869, 64, 0),
    Plain(32870, 65),
    Plain(32871, 66),
    Set(32872, 46, 0),
    Set(32873, 47, 0),
    Set(32874, 48, 0),
    Set(32937, 46, 1),
    Set(32938, 47, 1),
    Set(32939, 48, 1),
    Plain(32833, 49),
    Plain(32835, 50),
    Plain(32875, 51),
    Plain(32839, 58),
    Plain(32840, 59),
    Plain(32841, 60),
    Plain(32842, 61),
    Plain(32784, 18, false),
    // Texture.
    Plain(32843, 67),
    Plain(32846, 68),
    Plain(32847, 69, false),
    Plain(32848, 70, false),
    Plain(32851, 71),
    // View.
    Set(32876, 72, 1),
    Set(32877, 72, 4),
    Set(32878, 72, 2),
    Set(32879, 72, 8),
    Plain(32880, 84),
    Plain(32881, 85),
    Plain(32882, 86),
    Plain(32883, 87, false),
    Plain(32884, 88, false),
    Plain(32885, 89, false),
    Plain(32886, 90, false),
    Plain(32891, 77, false),
    Plain(32892, 78, false),
    Plain(32893, 79, false),
    Plain(32894, 80, false),
    Plain(32895, 81, false),
    Plain(32896, 82, false),
    Plain(32897, 83, false),
    Plain(32898, 91, false),
    Plain(32899, 92, false),
    Plain(32854, 93),
    Plain(32855, 94),
    Plain(32856, 95),
    Plain(32857, 96),
    Plain(32858, 97),
    Plain(32790, 76),
    Plain(32862, 98, false),
    Plain(32864, 100, false),
    Plain(32865, 101, false),
    // Properties, groups, restriction.
    Plain(32806, 102),
    Plain(32929, 103, false),
    Plain(32804, 104, false),
    Plain(32786, 28, false),
    Plain(32787, 105, false),
    Plain(32788, 106, false),
    // Renderer properties and scope.
    Plain(32909, 114),
    Set(32972, 114, 1),
    Set(32971, 114, 2),
    Set(32910, 115, 0),
    Group(32948, 115),
    // The objects tree's Group menu: on the properties object.
    Group(32944, 16),
    Group(32945, 13),
    Group(32946, 14),
    Group(32947, 64),
    Set(32912, 116, 2),
    Set(32954, 116, 1),
    Set(32955, 116, 0x20000),
    Set(32956, 116, 0x100000),
    Set(32957, 116, 0x10000),
    Set(32958, 116, 32958),
    // The texture browser's menu.
    Plain(32932, 117),
    Plain(32933, 108),
    Plain(32934, 109),
    Plain(32940, 110),
    Plain(32941, 111),
    Plain(32960, 118),
    Plain(32963, 119),
};

// The rest: handlers of their own.
constexpr unsigned kCmdPrjFileOpen = 32903;
constexpr unsigned kCmdPrjFileProperties = 32905;
constexpr unsigned kCmdPrjActionSource = 32906;
constexpr unsigned kCmdPrjActionProperties = 32907;
constexpr unsigned kCmdGoToObject = 32915;
constexpr unsigned kCmdAddViewSetting = 32964;
constexpr unsigned kCmdDeleteViewSetting = 32966;
constexpr unsigned kCmdSaveViewSetting = 32967;
constexpr unsigned kCmdAllObjects = 32974;
constexpr unsigned kCmdPreview64 = 32995;
constexpr unsigned kCmdPreviewActual = 32996;
constexpr unsigned kCmdPreview32 = 32997;
constexpr unsigned kCmdTextureName = 32998;
constexpr unsigned kCmdTextureNameOnly = 32999;
constexpr unsigned kCmdAddPrimitiveEntry = 32830;
constexpr unsigned kCmdAddPrefabEntry = 32832;
// Each of these ids is an Add-entity popup entry, and AddFromPopup sends all of them to command
// 113.
constexpr unsigned kEntityEntryIds[] = {32834, 32836, 32837, 32838, 32925};
constexpr int kAddPrimitiveCommand = 52;
constexpr int kAddPrefabCommand = 112;
constexpr int kAddEntityCommand = 113;

// The parameter is written to whichever record occupies the slot at call time. With a ui, the
// slot's state goes to UpdateCommandUI; without one, the command runs with press 1 and count 0.
void Route(const MenuRoute& route, plat::CmdUI* ui) {
    EditorCommand* record = CommandTable[size_t(route.command)];
    if (route.parameterRule != P::kKeep) record->parameter = route.parameter;
    if (ui)
        UpdateCommandUI(*ui, route.command);
    else
        ExecuteCommand(route.command);
    // The record may have been re-bound by its own execute.
    if (route.parameterRule == P::kReset) CommandTable[size_t(route.command)]->parameter = 0;
}

bool IsEntityEntry(unsigned id) {
    for (unsigned entry : kEntityEntryIds)
        if (entry == id) return true;
    return false;
}

// The chosen entry of an Add popup goes to its command through the
// parameter; the texts live until the command has run.
void AddFromPopup(unsigned id) {
    // Both texts are filled in by addMenuEntry. If that service is unset or answers false, nothing
    // runs.
    std::string first, second;
    if (!CommandServices.addMenuEntry || !CommandServices.addMenuEntry(id, first, second)) return;
    if (id == kCmdAddPrimitiveEntry) {
        // The primitive command receives a pointer to this stack object, holding second and then
        // first. That pointer is valid only during ExecuteCommand, which is why the parameter is
        // zeroed straight after.
        const AddPrimitiveTexts texts{second.c_str(), first.c_str()};
        CommandTable[kAddPrimitiveCommand]->parameter = reinterpret_cast<intptr_t>(&texts);
        ExecuteCommand(kAddPrimitiveCommand);
        CommandTable[kAddPrimitiveCommand]->parameter = 0;
        return;
    }
    // The prefab entry goes to command 112 and every entity entry goes to 113, each with first's
    // characters as the parameter.
    const int command = id == kCmdAddPrefabEntry ? kAddPrefabCommand : kAddEntityCommand;
    CommandTable[size_t(command)]->parameter = reinterpret_cast<intptr_t>(first.c_str());
    ExecuteCommand(command);
    CommandTable[size_t(command)]->parameter = 0;
}

// Executes a handler of its own; false when the id has none.
bool ExecuteDirect(unsigned id) {
    // The item's index is its id minus kCmdObjectModeBase, so the base id selects index 0.
    if (id >= kCmdObjectModeBase && id <= kCmdObjectModeLast) {
        SetObjectModeFilter(int(id - kCmdObjectModeBase));
        return true;
    }
    // Ids 32964..32967 pass operations 0 to 3, so kCmdDeleteViewSetting, for example, gives 2. The
    // id counts as handled even when the service is unset.
    if (id >= kCmdAddViewSetting && id <= kCmdSaveViewSetting) {
        if (CommandServices.viewListOperation)
            CommandServices.viewListOperation(int(id - kCmdAddViewSetting));
        return true;
    }
    if (id == kCmdAddPrimitiveEntry || id == kCmdAddPrefabEntry || IsEntityEntry(id)) {
        AddFromPopup(id);
        return true;
    }
    switch (id) {
        case kCmdPrjFileOpen:
            if (CZIVDoc* doc = ZivDocument(); doc && doc->selectedResource)
                OpenWithAssociatedProgram(doc->selectedResource);
            return true;
        case kCmdPrjFileProperties:
            if (CZIVDoc* doc = ZivDocument()) ShowFileProperties(doc->selectedResource);
            return true;
        case kCmdPrjActionSource:
            if (CZIVDoc* doc = ZivDocument()) ShowActionSource(doc->selectedAction);
            return true;
        case kCmdPrjActionProperties:
            return true;
        case kCmdGoToObject:
            if (gSelection.propertiesObject) CenterViewsOnObject(gSelection.propertiesObject, 1);
            return true;
        case kCmdAllObjects:
            // -1 means no type filter, and UpdateDirect checks the All Objects item for that same
            // value.
            gLevelState.objectModeFilter = -1;
            ShowModeStatus();
            return true;
        case kCmdPreview64:
        case kCmdPreview32:
        case kCmdPreviewActual:
        case kCmdTextureName:
        case kCmdTextureNameOnly:
            // All five browser ids go to RunTextureCommand with the id itself. Their check marks
            // are read from gBrowserOptions in UpdateDirect.
            RunTextureCommand(id);
            return true;
        default:
            return false;
    }
}

// Updates a handler of its own; false when the id has no update handler.
bool UpdateDirect(unsigned id, plat::CmdUI& ui) {
    // Covers only the mode items, go-to and the browser options. View-setting, Add-popup and
    // project ids fall to the default and return false.
    if (id >= kCmdObjectModeBase && id <= kCmdObjectModeLast) {
        UpdateObjectModeItem(ui, int(id - kCmdObjectModeBase));
        return true;
    }
    switch (id) {
        case kCmdGoToObject:
            ui.Enable(gSelection.propertiesObject != nullptr);
            return true;
        case kCmdAllObjects:
            ui.SetCheck(gLevelState.objectModeFilter == -1 ? 1 : 0);
            return true;
        case kCmdPreview64:
            // previewSize 64, 32 and 0 each check a different item, so at most one of the three
            // preview items is checked.
            ui.SetCheck(gBrowserOptions.previewSize == 64 ? 1 : 0);
            return true;
        case kCmdPreviewActual:
            ui.SetCheck(gBrowserOptions.previewSize == 0 ? 1 : 0);
            return true;
        case kCmdPreview32:
            ui.SetCheck(gBrowserOptions.previewSize == 32 ? 1 : 0);
            return true;
        case kCmdTextureName:
            ui.SetCheck(gBrowserOptions.showTextureName ? 1 : 0);
            return true;
        case kCmdTextureNameOnly:
            ui.SetCheck(gBrowserOptions.textureNameOnly ? 1 : 0);
            return true;
        default:
            return false;
    }
}

}  // namespace

// The span covers the constant table, which lives for the whole program.
std::span<const MenuRoute> MenuRoutes() {
    return kRoutes;
}

const MenuRoute* FindMenuRoute(unsigned id) {
    for (const MenuRoute& route : kRoutes)
        if (route.id == id) return &route;
    return nullptr;
}

bool DocumentMenuCommand(unsigned id, plat::CmdUI* ui) {
    if (const MenuRoute* route = FindMenuRoute(id)) {
        // A probe answers true for every routed id, including those whose route has update false.
        if (ui && ui->IsProbe()) return true;
        // This request is refused without touching the record's parameter.
        if (ui && !route->update) return false;
        Route(*route, ui);
        return true;
    }
    if (!ui) return ExecuteDirect(id);
    if (ui->IsProbe()) {
        // Whether a handler of its own exists, without running it.
        switch (id) {
            case kCmdPrjFileOpen:
            case kCmdPrjFileProperties:
            case kCmdPrjActionSource:
            case kCmdPrjActionProperties:
            case kCmdGoToObject:
            case kCmdAllObjects:
            case kCmdPreview64:
            case kCmdPreviewActual:
            case kCmdPreview32:
            case kCmdTextureName:
            case kCmdTextureNameOnly:
            case kCmdAddPrimitiveEntry:
            case kCmdAddPrefabEntry:
                return true;
            default:
                return (id >= kCmdObjectModeBase && id <= kCmdObjectModeLast) ||
                       (id >= kCmdAddViewSetting && id <= kCmdSaveViewSetting) || IsEntityEntry(id);
        }
    }
    return UpdateDirect(id, *ui);
}

// If TypeNameByIndex fails, the filter stays as it was, but the status is still refreshed.
void SetObjectModeFilter(int index) {
    uint32_t code = 0;
    if (CLevelObj::TypeNameByIndex(index, &code)) gLevelState.objectModeFilter = int(code);
    ShowModeStatus();
}

void UpdateObjectModeItem(plat::CmdUI& ui, int index) {
    uint32_t code = 0;
    // The item is checked only when its index names a type and that type's code equals the current
    // filter.
    const bool named = CLevelObj::TypeNameByIndex(index, &code) != nullptr;
    ui.SetCheck(named && gLevelState.objectModeFilter == int(code) ? 1 : 0);
}
