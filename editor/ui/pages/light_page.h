#pragma once
// The light's "properties" page (template 195): colour, range and "HiRes".
// Every change applies at once and redraws the views; a held range arrow is
// one undo step.

#include "editor/ui/pages/obj_prop_page.h"

class CLightEntity;
class CRgbEdit;
class CSpinEdit;

class CLightPage : public CObjPropPage {
public:
    static constexpr int kTemplateId = 195;
    static constexpr int kColorEdit = 1239;
    static constexpr int kRangeSpin = 1238;
    static constexpr int kHiResBox = 1454;
    // The first parameters the two controls notify with.
    static constexpr uintptr_t kColorCode = 1;
    static constexpr uintptr_t kRangeCode = 2;

    CLightPage();

    void Refresh() override;
    void InitControls() override;
    void Release() override;
    bool OnPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override;
    void OnShow(bool show) override;
    // Enter applies what was typed.
    void OnEnter() override;

    CRgbEdit* ColorEdit() const;
    CSpinEdit* RangeSpin() const;

protected:
    bool OnCommand(int id, int code) override;

private:
    CLightEntity* Light() const;
    void ApplyColor();
    void ApplyRange();
    // Typed text taken over, then colour and range applied.
    void ApplyTyped();

    bool filling_ = false;
};
