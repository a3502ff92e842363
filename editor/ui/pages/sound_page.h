#pragma once
// The sound's "properties" page (template 197): its file (chosen with a
// button, at most 12 characters), volume and range; pitch and time shown
// only.

#include "editor/ui/pages/obj_prop_page.h"

class CSoundEntity;
class CSpinEdit;

class CSoundPage : public CObjPropPage {
public:
    static constexpr int kTemplateId = 197;
    static constexpr int kChooseFileButton = 1223;
    static constexpr int kFileEdit = 1094;
    static constexpr int kVolumeSpin = 1240;
    static constexpr int kPitchSpin = 1241;
    static constexpr int kTimeSpin = 1242;
    static constexpr int kRangeSpin = 1238;

    CSoundPage();

    void Refresh() override;
    void InitControls() override;
    void Release() override;
    void OnEnter() override;
    bool OnPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override;
    void OnShow(bool show) override;

    CSpinEdit* Spin(int id) const;

protected:
    bool OnCommand(int id, int code) override;

private:
    CSoundEntity* Sound() const;
    // The spin's value into its field of the sound, as one undo step.
    void Store(int spinId);
    void ApplyTyped();

    bool filling_ = false;
};
