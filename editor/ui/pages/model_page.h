#pragma once
// The model's "properties" page (template 191): its file (chosen with a
// button, at most 32 characters), entity name, the eleven render flags of
// the mask 0x779700, ambient and albedo.

#include "editor/ui/pages/entity_name_page.h"

class CFloatSpinEdit;
class CModelEntity;

class CModelPage : public CEntityNamePage {
public:
    static constexpr int kTemplateId = 191;
    static constexpr int kChooseFileButton = 1223;
    static constexpr int kFileEdit = 1094;
    static constexpr int kAmbientSpin = 1228;
    static constexpr int kAlbedoSpin = 1361;

    CModelPage();

    void Refresh() override;
    void InitControls() override;
    void Release() override;
    void OnEnter() override;
    bool OnPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override;
    void OnShow(bool show) override;

    CFloatSpinEdit* Spin(int id) const;
    CModelEntity* Model() const;

protected:
    bool OnCommand(int id, int code) override;

private:
    void Store(int spinId);
    void ApplyTyped();
};
