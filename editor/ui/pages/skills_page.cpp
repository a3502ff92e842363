/*
 * Builds the skills property page from a generated template: each skill gets a label and a float
 * spin edit, ten to a column. InitControls gives every spin found a step of 1 and a notification
 * carrying its skill index. OnPageMessage forwards those notifications to the page's owner. Spins
 * are found by control id from kFirstSpin, and any spin not found is skipped.
 */
#include "editor/ui/pages/skills_page.h"

#include <string>

#include "editor/ui/controls/custom_controls.h"
#include "editor/ui/controls/float_spin_edit.h"
#include "platform/ui/window_messages.h"

namespace {

plat::DialogTemplate SkillsPageTemplate() {
    using namespace plat;
    DialogTemplate t;
    t.id = CSkillsPage::kTemplateId;
    t.cx = 200;
    // The height holds ten rows 16 units apart plus a 4-unit margin.
    t.cy = 4 + 10 * 16;
    t.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    const uint32_t control = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    for (int n = 0; n < CSkillsPage::kSkillCount; ++n) {
        // Skill n sits in column n/10 and row n%10. For example, n 12 ("SKILL13") goes at x 4+98 =
        // 102 and y 4+2*16 = 36, with its spin at x 148.
        const int x = 4 + (n / 10) * 98;
        const int y = 4 + (n % 10) * 16;
        t.controls.push_back({kStaticClass, CSkillsPage::kFirstLabel + n, "SKILL" + std::to_string(n + 1), x,
                              y + 3, 44, 8, WS_CHILD | WS_VISIBLE | SS_LEFT, 0});
        t.controls.push_back(
            {kFloatSpinEditClass, CSkillsPage::kFirstSpin + n, "", x + 46, y, 46, 14, control, 0});
    }
    return t;
}

}  // namespace

CSkillsPage::CSkillsPage() : CObjPropPage(SkillsPageTemplate(), "skills") {
    RegisterCustomControls(kFloatSpinEditClassBit);
}

CFloatSpinEdit* CSkillsPage::Spin(int n) const {
    // An out-of-range n and a control of another type both give null.
    if (n < 0 || n >= kSkillCount) return nullptr;
    return dynamic_cast<CFloatSpinEdit*>(GetDlgItem(kFirstSpin + n));
}

void CSkillsPage::InitControls() {
    for (int n = 0; n < kSkillCount; ++n) {
        CFloatSpinEdit* spin = Spin(n);
        if (!spin) continue;
        // No limits (an empty range), step 1.
        spin->SetRange(0, 0, 0, 1, false);
        // The skill index is the notification's data, so the receiver can tell which skill
        // changed.
        spin->SetNotify(kPageSpinNotify, uintptr_t(n));
    }
}

bool CSkillsPage::OnPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    if (message != kPageSpinNotify) return false;
    // The message counts as handled even without an owner, so it goes no further.
    if (owner_) plat::PostToWindow(owner_, message, wParam, lParam);
    return true;
}
