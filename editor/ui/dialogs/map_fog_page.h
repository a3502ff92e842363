#pragma once
// The Map Properties dialog's Fog page (dialog 139): the level's four fog
// colours, each stored as soon as it is changed.
#include "editor/ui/dialogs/map_props_page.h"

class CRgbEdit;

class CMapFogPage : public CMapPropsPage {
public:
    static constexpr int kDialogId = 139;
    static constexpr int kFirstFogEdit = 1218;  // fog i: 1218 + i
    static constexpr int kFogCount = 4;

    CMapFogPage();

    // Every fog edit's colour (typed text taken over) into the document.
    void Apply() override;

protected:
    bool OnInitDialog() override;
    void OnMessage(const plat::Message& message) override;

private:
    CRgbEdit* FogEdit(int index) const;
};

plat::DialogTemplate MapFogPageTemplate();
