#pragma once
// The model's "behaviour" page (template 194): its action (typed, chosen
// from the scripts' actions or removed), the eight action flags and the
// twenty skills. The skill labels and flag captions follow the names the
// chosen action's script gives them; skills 9 to 20 take values only while
// the model has an action or an albedo other than 50.

#include "editor/ui/pages/obj_prop_page.h"

class CModelEntity;
class CSkillsPage;
class QScrollArea;

class CActionPage : public CObjPropPage {
public:
    static constexpr int kTemplateId = 194;
    static constexpr int kActionEdit = 1221;
    static constexpr int kChooseActionButton = 1224;
    static constexpr int kRemoveActionButton = 1225;
    static constexpr int kSkillsPlace = 1405;

    CActionPage();
    // The skills page leaves the scrolled area; the page table destroys it.
    ~CActionPage() override;

    void Refresh() override;
    void InitControls() override;
    void Release() override;
    void OnEnter() override;
    bool OnPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override;
    void OnShow(bool show) override;

    CSkillsPage* Skills() const { return skills_; }
    CModelEntity* Model() const;
    void EnableSkills(const CModelEntity* model);
    // The labels of the action's script; default labels for none.
    void UpdateSkillLabels(const char* actionName);

protected:
    bool OnCommand(int id, int code) override;

private:
    // The model takes the action as one undo step; typed (the action edit):
    // one step for the whole text typed while the edit keeps the focus.
    void SetAction(const char* name, bool typed = false);
    // Skill n from its spin, as one undo step.
    void StoreSkill(int n);
    void ApplyTyped();

    CSkillsPage* skills_ = nullptr;
    QScrollArea* area_ = nullptr;
    bool filling_ = false;
};
