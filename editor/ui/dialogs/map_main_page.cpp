/*
 * The Main page shows the level's palette, main script and nexus without editing them.
 * OnInitDialog dresses the four flat buttons from kButtons, sets up the nexus spin, reads the
 * names into palette_ and script_, and runs the base initialisation. It then greys out every
 * control. New and Remove script clicks only re-read the script name into its edit, and OnMessage
 * swallows nexus notifications.
 */
#include "editor/ui/dialogs/map_main_page.h"

#include "editor/document/map_properties.h"
#include "editor/document/resources/project_scripts.h"
#include "editor/document/string_ids.h"
#include "editor/ui/controls/custom_controls.h"
#include "editor/ui/controls/flat_button.h"
#include "editor/ui/controls/icon_resources.h"
#include "editor/ui/controls/spin_edit.h"
#include "editor/ui/preferences/prefs_page.h"
#include "level/services/level_document.h"
#include "library/file_name.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/wait_cursor.h"

namespace {

// One flat button: its control id, icon set and tooltip string id.
struct ButtonEntry {
    int id;
    int icon;
    int tooltip;
};

constexpr ButtonEntry kButtons[] = {
    {CMapMainPage::kChoosePalette, kIconChooseFile, kStrChoosePalette},
    {CMapMainPage::kChooseScript, kIconChooseFile, kStrChooseScript},
    {CMapMainPage::kNewScript, kIconNew, kStrNewScript},
    {CMapMainPage::kRemoveScript, kIconRemove, kStrRemoveScript},
};

// True only when a document is open, it has a level path, and IsLevelNamed accepts that path's
// full form.
bool LevelIsNamed() {
    const fname_t* path = theDocument ? theDocument->GetLevelPath() : nullptr;
    return path && IsLevelNamed(path->GetFullPath());
}

}  // namespace

plat::DialogTemplate MapMainPageTemplate() {
    using namespace plat;
    DialogTemplate t = MapPropsPageTemplate(CMapMainPage::kDialogId, 210, 82);
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;
    const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    t.controls = {
        {kStaticClass, -1, "Palette", 7, 9, 40, 8, label, 0},
        {kEditClass, CMapMainPage::kPaletteEdit, "", 50, 7, 120, 14, edit, 0},
        {kButtonClass, CMapMainPage::kChoosePalette, "", 173, 7, 14, 14, button, 0},
        {kStaticClass, -1, "Script", 7, 29, 40, 8, label, 0},
        {kEditClass, CMapMainPage::kScriptEdit, "", 50, 27, 120, 14, edit, 0},
        {kButtonClass, CMapMainPage::kChooseScript, "", 173, 27, 14, 14, button, 0},
        {kButtonClass, CMapMainPage::kNewScript, "", 189, 27, 14, 14, button, 0},
        {kButtonClass, CMapMainPage::kRemoveScript, "", 173, 43, 14, 14, button, 0},
        {kStaticClass, -1, "Nexus", 7, 63, 40, 8, label, 0},
        {kSpinEditClass, CMapMainPage::kNexusSpin, "", 50, 61, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0},
    };
    return t;
}

CMapMainPage::CMapMainPage() : CMapPropsPage(MapMainPageTemplate()) {}

void CMapMainPage::DoDataExchange(plat::DataExchange& dx) {
    plat::DDX_Text(dx, kPaletteEdit, palette_);
    // Each name is limited to 255 characters during the exchange.
    plat::DDV_MaxChars(dx, palette_, 255);
    plat::DDX_Text(dx, kScriptEdit, script_);
    plat::DDV_MaxChars(dx, script_, 255);
}

bool CMapMainPage::OnInitDialog() {
    const bool named = LevelIsNamed();
    for (const ButtonEntry& entry : kButtons) {
        // Entries whose button does not bind are skipped.
        auto* button = BindDialogButton<CFlatButton>(this, entry.id);
        if (!button) continue;
        button->LoadIcons(entry.icon);
        button->SetHoverBackColor(palette().color(QPalette::Light), 0);
        button->SetHoverFrame(true);
        button->SetFlat(false);
        button->SetTooltipById(entry.tooltip, true);
        // Without a named level, every button except Choose Palette is disabled here.
        if (!named && entry.id != kChoosePalette) button->setEnabled(false);
    }
    auto* nexus = dynamic_cast<CSpinEdit*>(GetDlgItem(kNexusSpin));
    if (nexus) {
        // The spin starts at the stored nexus and reports with kMapNexusCode, which OnMessage
        // drops.
        nexus->Setup(GetNexus(), 0, 200, 0);
        nexus->SetNotify(kMapPropsNotify, kMapNexusCode);
    }
    // Null names become empty strings. Both are read before the base's OnInitDialog runs, and
    // DoDataExchange ties the two fields to the two edits.
    const char* palette = GetPaletteFileName();
    palette_ = palette ? palette : "";
    const char* script = GetMainScriptName();
    script_ = script ? script : "";
    CMapPropsPage::OnInitDialog();

    // The page only shows the values: they are chosen elsewhere.
    for (const ButtonEntry& entry : kButtons) plat::EnableDlgItem(this, entry.id, false);
    plat::EnableDlgItem(this, kPaletteEdit, false);
    plat::EnableDlgItem(this, kScriptEdit, false);
    if (nexus) nexus->EnableWindow(false);
    return true;
}

// Refreshes both script_ and its edit from the document's current main script name.
void CMapMainPage::ReadScriptName() {
    const char* script = GetMainScriptName();
    script_ = script ? script : "";
    plat::SetDlgItemText(this, kScriptEdit, script_);
}

bool CMapMainPage::OnCommand(int id, int code) {
    if (code != plat::BN_CLICKED) return CMapPropsPage::OnCommand(id, code);
    switch (id) {
        // Choose clicks are consumed here and never reach the base.
        case kChoosePalette:
        case kChooseScript:
            return true;
        case kNewScript:
            if (theDocument) {
                // The wait cursor lasts only while the name is re-read.
                plat::WaitCursor wait;
                ReadScriptName();
            }
            return true;
        case kRemoveScript:
            // Remove re-reads the name without a wait cursor.
            if (theDocument) ReadScriptName();
            return true;
        default:
            return CMapPropsPage::OnCommand(id, code);
    }
}

void CMapMainPage::OnMessage(const plat::Message& message) {
    // The nexus is not changed here.
    if (message.id == kMapPropsNotify) return;
    CMapPropsPage::OnMessage(message);
}
