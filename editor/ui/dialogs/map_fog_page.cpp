/*
 * The Fog page. Its template stacks four label and colour-edit rows. OnInitDialog loads each edit
 * from the document and points its notifications at the page. Both a notification and Apply store
 * a colour through MapPropertiesEdit::Apply.
 */
#include "editor/ui/dialogs/map_fog_page.h"

#include "editor/document/map_properties.h"
#include "editor/document/properties/map_property_edit.h"
#include "editor/ui/controls/custom_controls.h"
#include "editor/ui/controls/rgb_edit.h"
#include "level/services/level_document.h"

plat::DialogTemplate MapFogPageTemplate() {
    using namespace plat;
    DialogTemplate t = MapPropsPageTemplate(CMapFogPage::kDialogId, 210, 82);
    const char* labels[CMapFogPage::kFogCount] = {"Fog 1:", "Fog 2:", "Fog 3:", "Fog 4:"};
    for (int i = 0; i < CMapFogPage::kFogCount; ++i) {
        // Rows are 18 dialog units apart, with fog 0 at y 7 and fog 3 at y 61; each label sits 3
        // units lower to line up with its edit's text.
        const int y = 7 + 18 * i;
        t.controls.push_back(
            {kStaticClass, -1, labels[i], 7, y + 3, 30, 8, WS_CHILD | WS_VISIBLE | SS_LEFT, 0});
        t.controls.push_back({kRgbEditClass, CMapFogPage::kFirstFogEdit + i, "", 40, y, 164, 14,
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0});
    }
    return t;
}

CMapFogPage::CMapFogPage() : CMapPropsPage(MapFogPageTemplate()) {}

CRgbEdit* CMapFogPage::FogEdit(int index) const {
    return dynamic_cast<CRgbEdit*>(GetDlgItem(kFirstFogEdit + index));
}

bool CMapFogPage::OnInitDialog() {
    CMapPropsPage::OnInitDialog();
    for (int i = 0; i < kFogCount; ++i) {
        CRgbEdit* edit = FogEdit(i);
        if (!edit) continue;
        edit->SetColor(GetFogColor(i));
        edit->SetChannelParam(0);
        // Fog i reports with code kMapFogCode + i; fog 2, for example, reports with 12781.
        edit->SetNotify(kMapPropsNotify, kMapFogCode + static_cast<uintptr_t>(i));
    }
    return true;
}

void CMapFogPage::OnMessage(const plat::Message& message) {
    if (message.id != kMapPropsNotify) return CMapPropsPage::OnMessage(message);
    // Codes outside the four fog codes are ignored; lParam carries the new colour.
    if (message.wParam < kMapFogCode || message.wParam >= kMapFogCode + kFogCount) return;
    const int index = static_cast<int>(message.wParam - kMapFogCode);
    MapPropertiesEdit::Apply([&] { SetFogColorRef(index, static_cast<uint32_t>(message.lParam)); });
}

void CMapFogPage::Apply() {
    for (int i = 0; i < kFogCount; ++i) {
        CRgbEdit* edit = FogEdit(i);
        if (!edit) continue;
        edit->ApplyText();
        // Every edit is stored, whether or not it changed.
        MapPropertiesEdit::Apply([&] { SetFogColorRef(i, edit->Color()); });
    }
}
