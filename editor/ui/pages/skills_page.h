#pragma once
// The twenty skill values of a model (template 213), shown inside the
// model's "behaviour" page in a scrolled area. Its spins notify it with
// their skill index (0-19); it passes every such notice on to the page that
// holds it, which stores the values.

#include "editor/ui/pages/obj_prop_page.h"

class CFloatSpinEdit;

class CSkillsPage : public CObjPropPage {
public:
    static constexpr int kTemplateId = 213;
    static constexpr int kFirstSpin = 1228;   // 1228-1247
    static constexpr int kFirstLabel = 1430;  // 1430-1449
    static constexpr int kSkillCount = 20;

    CSkillsPage();

    void InitControls() override;
    bool OnPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override;

    // Skill n (0-19).
    CFloatSpinEdit* Spin(int n) const;
    // Where the spins' notices go.
    void SetOwner(QWidget* owner) { owner_ = owner; }

private:
    QWidget* owner_ = nullptr;
};
