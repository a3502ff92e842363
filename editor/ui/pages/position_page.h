#pragma once
// The "position" page (template 211): the object's position, rotation (in
// degrees) and scale in nine spin edits, in local terms (relative to the
// object's group) or world terms (position only). Changes go through the
// document's transform operations: a held arrow is one undo step from its
// first step to its release, and a typed change or Enter one step for the
// whole row.
#include "editor/ui/pages/obj_prop_page.h"

class CFloatSpinEdit;
class CFlatButton;
class CLevelObj;
class CVec3;

class CPositionPage : public CObjPropPage {
public:
    static constexpr int kTemplateId = 211;
    static constexpr int kWorldButton = 1281;
    static constexpr int kLocalButton = 1282;
    static constexpr int kPositionX = 1366;  // 1366-1368
    static constexpr int kRotationX = 1369;  // 1369-1371
    static constexpr int kScaleX = 1372;     // 1372-1374
    static constexpr int kRotateLabel = 1399;
    static constexpr int kScaleLabel = 1400;

    CPositionPage();

    void Refresh() override;
    void OnEnter() override;
    void InitControls() override;
    void Release() override;
    bool OnPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override;
    void OnShow(bool show) override;

    // The mode stays with the page class until the program ends, through
    // window rebuilds.
    static bool WorldMode();
    CFloatSpinEdit* Spin(int id) const;
    int DragControl() const { return dragControl_; }

protected:
    bool OnCommand(int id, int code) override;

private:
    void SetMode(bool world);
    void UpdateModeControls();
    // The three spins of the row starting at first.
    CVec3 RowValues(int first) const;
    // The row's values, but current's for each spin not edited since it was
    // set.
    CVec3 EditedOnly(int first, const CVec3& row, const CVec3& current) const;
    void SetRow(int first, const CVec3& values);
    // A row with an edited spin that differs from the values.
    bool RowDiffers(int first, const CVec3& values) const;
    void ApplyRow(int control);
    // The first control of the control's row.
    static int RowStart(int control);
    // The object's values of the row as the spins show them (degrees for
    // the rotation; world position in world mode).
    static CVec3 CurrentRow(CLevelObj* object, int first);

    CFlatButton* world_ = nullptr;
    CFlatButton* local_ = nullptr;
    bool initialising_ = false;
    bool applying_ = false;
    int dragControl_ = 0;
};
