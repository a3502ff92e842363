#pragma once
// The Map Properties dialog's Main page (dialog 138): the level's palette,
// main script and nexus, shown but not edited here.
#include <string>

#include "editor/ui/dialogs/map_props_page.h"

class CMapMainPage : public CMapPropsPage {
public:
    static constexpr int kDialogId = 138;
    static constexpr int kNexusSpin = 1219;
    static constexpr int kPaletteEdit = 1044;
    static constexpr int kChoosePalette = 1045;
    static constexpr int kScriptEdit = 1046;
    static constexpr int kChooseScript = 1047;
    static constexpr int kNewScript = 1048;
    static constexpr int kRemoveScript = 1049;

    CMapMainPage();

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnMessage(const plat::Message& message) override;
    void DoDataExchange(plat::DataExchange& dx) override;

private:
    void ReadScriptName();

    std::string palette_;
    std::string script_;
};

plat::DialogTemplate MapMainPageTemplate();
