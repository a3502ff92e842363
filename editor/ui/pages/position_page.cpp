/*
 * Implements the position page, a grid of nine float spin edits for position, rotation in degrees
 * and scale. The grid shows the object's transform and applies edits through the document's move,
 * rotate and scale calls. Spin notifications arrive in OnPageMessage, which brackets each change
 * with the row's phase call (0 opens, 1 closes), either once per held press from its begin code to
 * its end code or around a single change. dragControl_ remembers the spin of an open press,
 * initialising_ mutes notifications raised while the page fills itself, and applying_ holds
 * Refresh off during a change. The world/local mode is one flag for the whole program, and in
 * world mode only the position row is shown, as the world position.
 */
#include "editor/ui/pages/position_page.h"

#include <cmath>

#include "editor/ui/controls/custom_controls.h"
#include "editor/ui/controls/flat_button.h"
#include "editor/ui/controls/float_spin_edit.h"
#include "editor/ui/controls/shared_drawing.h"
#include "editor/ui/controls/subclass_control.h"
#include "editor/ui/pages/world_local_buttons.h"
#include "level/objects/level_object.h"
#include "level/services/level_document.h"
#include "platform/ui/dialog_controls.h"

namespace {

// Shared by every instance and kept when pages are made anew; the page starts in local mode.
bool gWorldMode = false;

// The value as a spin edit holds it (thousandths), so that a value shown
// unchanged compares equal.
float AsShown(float value) {
    // For example 1.23456 becomes 1.235, so a spin holding 1.235 is not taken for an edit of
    // 1.23456.
    return float(std::round(double(value) * 1000.0) / 1000.0);
}

// Edit kinds CanEdit is asked about.
constexpr int kCanRotate = 2;
constexpr int kCanScale = 3;
// Non-zero from CanEdit for this kind leaves only the X scale box enabled.
constexpr int kUniformScaleOnly = 12;

plat::DialogTemplate PositionPageTemplate() {
    using namespace plat;
    DialogTemplate t = ObjPropPageTemplate(CPositionPage::kTemplateId, 268, 185, false);
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t control = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    t.controls.push_back(
        {kButtonClass, CPositionPage::kWorldButton, "World positions", 4, 20, 70, 13, control, 0});
    t.controls.push_back(
        {kButtonClass, CPositionPage::kLocalButton, "Local positions", 78, 20, 70, 13, control, 0});
    t.controls.push_back({kStaticClass, -1, "Position", 4, 40, 60, 8, label, 0});
    t.controls.push_back({kStaticClass, CPositionPage::kRotateLabel, "Rotate", 4, 70, 60, 8, label, 0});
    t.controls.push_back({kStaticClass, CPositionPage::kScaleLabel, "Scale", 4, 100, 60, 8, label, 0});
    // Ids run from kPositionX to kPositionX + 8 in row order. The rest of the page treats
    // kRotationX and kScaleX as the first ids of the second and third rows.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            t.controls.push_back({kFloatSpinEditClass, CPositionPage::kPositionX + row * 3 + column, "",
                                  4 + column * 66, 50 + row * 30, 62, 14, control, 0});
    return t;
}

}  // namespace

CPositionPage::CPositionPage() : CObjPropPage(PositionPageTemplate(), "position") {
    // Registers the float spin edit class used by the template's spin controls.
    RegisterCustomControls(kFloatSpinEditClassBit);
}

bool CPositionPage::WorldMode() {
    return gWorldMode;
}

CFloatSpinEdit* CPositionPage::Spin(int id) const {
    return dynamic_cast<CFloatSpinEdit*>(GetDlgItem(id));
}

void CPositionPage::InitControls() {
    // Set while binding, so any notification the setup raises is dropped by OnPageMessage.
    initialising_ = true;
    BindWorldLocalButtons(this, kWorldButton, kLocalButton, gWorldMode, world_, local_);
    for (int id = kPositionX; id < kScaleX + 3; ++id) {
        CFloatSpinEdit* spin = Spin(id);
        if (!spin) continue;
        // Each spin posts kPageSpinNotify with its own id as the argument, from which
        // OnPageMessage finds the row.
        spin->SetNotify(kPageSpinNotify, uintptr_t(id));
        // Scale spins run from 0.1 to 100 in steps of 0.1 and rotation spins from 0 to 360 in
        // steps of 5; position spins keep their default range.
        if (id >= kScaleX)
            spin->SetRange(0.1f, 100.0f, 0.0f, 0.1f, false);
        else if (id >= kRotationX)
            spin->SetRange(0.0f, 360.0f, 0.0f, 5.0f, true);
    }
    initialising_ = false;
}

void CPositionPage::Release() {}

bool CPositionPage::OnCommand(int id, int code) {
    if ((id == kWorldButton || id == kLocalButton) && code == plat::BN_CLICKED) {
        SetMode(id == kWorldButton);
        return true;
    }
    return CObjPropPage::OnCommand(id, code);
}

void CPositionPage::SetMode(bool world) {
    // Choosing the current mode again neither changes nor refreshes anything.
    if (world == gWorldMode) return;
    gWorldMode = world;
    if (world_) world_->SetActive(world);
    if (local_) local_->SetActive(!world);
    UpdateModeControls();
    Refresh();
}

void CPositionPage::UpdateModeControls() {
    const int rotation[] = {kRotateLabel, kRotationX, kRotationX + 1, kRotationX + 2};
    const int scale[] = {kScaleLabel, kScaleX, kScaleX + 1, kScaleX + 2};
    if (gWorldMode) {
        // World mode hides both rows and also disables their spins, but not their labels.
        for (const int* ids : {rotation, scale})
            for (int i = 0; i < 4; ++i) {
                if (i > 0) plat::EnableDlgItem(this, ids[i], false);
                plat::ShowDlgItem(this, ids[i], false);
            }
        return;
    }
    for (const int* ids : {rotation, scale})
        for (int i = 0; i < 4; ++i) plat::ShowDlgItem(this, ids[i], true);
    // Without an object the rows are shown but keep whatever enabled state they had.
    CLevelObj* object = Object();
    if (!object) return;
    const bool rotate = object->CanEdit(kCanRotate) != 0;
    const bool scaleAny = object->CanEdit(kCanScale) != 0;
    const bool uniform = object->CanEdit(kUniformScaleOnly) != 0;
    for (int id : rotation) plat::EnableDlgItem(this, id, rotate);
    plat::EnableDlgItem(this, kScaleLabel, scaleAny);
    plat::EnableDlgItem(this, kScaleX, scaleAny);
    // With uniform-only scaling, only the X scale box stays enabled.
    plat::EnableDlgItem(this, kScaleX + 1, scaleAny && !uniform);
    plat::EnableDlgItem(this, kScaleX + 2, scaleAny && !uniform);
}

CVec3 CPositionPage::RowValues(int first) const {
    float v[3] = {};
    for (int i = 0; i < 3; ++i)
        if (CFloatSpinEdit* spin = Spin(first + i)) v[i] = float(spin->Value());
    return CVec3(v[0], v[1], v[2]);
}

// Takes a value only from spins flagged as edited and keeps the object's own value elsewhere. For
// example, with a position of (1.23456, 2, 3) and only Y typed as 5, the result is (1.23456, 5,
// 3), not (1.235, 5, 3).
CVec3 CPositionPage::EditedOnly(int first, const CVec3& row, const CVec3& current) const {
    const float typed[3] = {row.x, row.y, row.z};
    float v[3] = {current.x, current.y, current.z};
    for (int i = 0; i < 3; ++i)
        if (CFloatSpinEdit* spin = Spin(first + i); spin && spin->IsEdited()) v[i] = typed[i];
    return CVec3(v[0], v[1], v[2]);
}

void CPositionPage::SetRow(int first, const CVec3& values) {
    const float v[3] = {values.x, values.y, values.z};
    for (int i = 0; i < 3; ++i)
        if (CFloatSpinEdit* spin = Spin(first + i)) spin->SetValue(v[i]);
}

bool CPositionPage::RowDiffers(int first, const CVec3& values) const {
    const float v[3] = {values.x, values.y, values.z};
    for (int i = 0; i < 3; ++i) {
        const CFloatSpinEdit* spin = Spin(first + i);
        // Only edited spins count, and each is compared with the value rounded as shown, so an
        // untouched 1.235 against 1.23456 is not a difference.
        if (spin && spin->IsEdited() && float(spin->Value()) != AsShown(v[i])) return true;
    }
    return false;
}

int CPositionPage::RowStart(int control) {
    // For example, the third rotation spin (kRotationX + 2) gives kRotationX.
    return control < kRotationX ? kPositionX : control < kScaleX ? kRotationX : kScaleX;
}

CVec3 CPositionPage::CurrentRow(CLevelObj* object, int first) {
    CVec3 values;
    if (first == kPositionX) {
        // In world mode the position row stands for the world position, filled through the out
        // argument.
        if (gWorldMode) return object->GetWorldPosition(values);
        return *object->GetPosition();
    }
    if (first == kRotationX) {
        values = *object->GetRotation();
        // Converts a copy from radians to degrees, leaving the object's stored rotation as it is.
        return values.RadToDeg();
    }
    return *object->GetScale();
}

void CPositionPage::Refresh() {
    CLevelObj* object = Object();
    // Skipped while ApplyRow is running, so the spins are not rewritten in the middle of a change;
    // OnPageMessage refreshes once applying_ is cleared.
    if (applying_ || !object) return;
    initialising_ = true;
    dragControl_ = 0;
    ShowObjectKind(object);
    plat::SetDlgItemText(this, kPageNameControl, object->name);
    // In world mode only the position row is written; the hidden rotation and scale spins keep
    // their earlier values.
    if (gWorldMode) {
        CVec3 world;
        SetRow(kPositionX, object->GetWorldPosition(world));
    } else {
        SetRow(kPositionX, *object->GetPosition());
        CVec3 degrees = *object->GetRotation();
        SetRow(kRotationX, degrees.RadToDeg());
        SetRow(kScaleX, *object->GetScale());
    }
    UpdateModeControls();
    initialising_ = false;
}

void CPositionPage::ApplyRow(int control) {
    // OnPageMessage calls this only after checking that there is an object.
    CLevelObj* object = Object();
    // The spins of the row left as shown give the object's own values, not
    // their rounded (and, for an angle, folded) picture of them.
    if (control >= kPositionX && control < kRotationX) {
        if (gWorldMode) {
            CVec3 world;
            object->GetWorldPosition(world);
            // MoveObject takes the world position. Local mode sets the position directly and then
            // updates the selection status.
            theDocument->MoveObject(object, EditedOnly(kPositionX, RowValues(kPositionX), world));
        } else {
            theDocument->SetObjectPosition(
                object, EditedOnly(kPositionX, RowValues(kPositionX), *object->GetPosition()));
            theDocument->ShowSelectionStatus(object, 1);
        }
    } else if (control >= kRotationX && control < kScaleX) {
        CVec3 radians = RowValues(kRotationX);
        // Typed degrees are turned into radians before being merged, so unedited components keep
        // their exact radians.
        theDocument->RotateObject(object, EditedOnly(kRotationX, radians.DegToRad(), *object->GetRotation()));
    } else {
        theDocument->ScaleObject(object, EditedOnly(kScaleX, RowValues(kScaleX), *object->GetScale()));
        // A scale the object refused is shown as the scale it took.
        const CVec3 taken = *object->GetScale();
        const float v[3] = {taken.x, taken.y, taken.z};
        for (int i = 0; i < 3; ++i) {
            CFloatSpinEdit* spin = Spin(kScaleX + i);
            // Only spins whose value differs from the scale the object took are rewritten.
            if (spin && float(spin->Value()) != v[i]) spin->SetValue(v[i]);
        }
    }
}

bool CPositionPage::OnPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    // Any other message, or any message with no document, is left unhandled (false).
    if (!theDocument || message != kPageSpinNotify) return false;
    const int control = int(wParam);
    CLevelObj* object = Object();
    // With no object, or while the page fills itself, the notification is swallowed and any open
    // press is forgotten.
    if (!object || initialising_) {
        dragControl_ = 0;
        return true;
    }
    // A notification from another spin while a press is open first closes that press with an end
    // code, so two phases never overlap.
    if (dragControl_ != 0 && dragControl_ != control) {
        OnPageMessage(kPageSpinNotify, uintptr_t(dragControl_), CSpinEditBase::kEndCode);
        dragControl_ = 0;
    }
    // Ids outside the grid are treated as handled and change nothing.
    if (control < kPositionX || control >= kScaleX + 3) return true;
    const bool position = control < kRotationX;
    // In world mode only the position row can be edited, so rotation and scale notifications are
    // ignored.
    if (gWorldMode && !position) return true;
    applying_ = true;
    int (CLevelDocument::*phase)(CLevelObj*, int) = position            ? &CLevelDocument::MovePhase
                                                    : control < kScaleX ? &CLevelDocument::RotatePhase
                                                                        : &CLevelDocument::ScalePhase;
    bool refresh = false;
    // A begin code opens the phase and records the press. The matching end code closes it and
    // refreshes, and an end code with no open press does nothing.
    if (lParam == CSpinEditBase::kBeginCode) {
        (theDocument->*phase)(object, 0);
        dragControl_ = control;
    } else if (lParam == CSpinEditBase::kEndCode) {
        if (dragControl_ != 0) {
            (theDocument->*phase)(object, 1);
            dragControl_ = 0;
            refresh = true;
        }
    } else if (dragControl_ != 0 || RowDiffers(RowStart(control), CurrentRow(object, RowStart(control)))) {
        // A change that leaves the object as it is (the same values posted
        // again after Enter applied them) records no step.
        const bool dragging = dragControl_ != 0;
        if (!dragging) (theDocument->*phase)(object, 0);
        ApplyRow(control);
        if (!dragging) {
            (theDocument->*phase)(object, 1);
            refresh = true;
        }
    }
    applying_ = false;
    // Runs after applying_ is cleared, because Refresh returns early while it is set.
    if (refresh) Refresh();
    return true;
}

void CPositionPage::OnEnter() {
    // Enter during a press only closes that press.
    if (dragControl_ != 0) {
        OnPageMessage(kPageSpinNotify, uintptr_t(dragControl_), CSpinEditBase::kEndCode);
        dragControl_ = 0;
        return;
    }
    CLevelObj* object = Object();
    if (!object) return;
    // What is still typed counts.
    for (int id = kPositionX; id < kScaleX + 3; ++id)
        if (CFloatSpinEdit* spin = Spin(id)) spin->ApplyText();
    // Sends the same begin, change and end that a press would. After the begin, dragControl_ is
    // set, so the change is applied without a second difference check.
    auto applyTriple = [this](int control) {
        OnPageMessage(kPageSpinNotify, uintptr_t(control), CSpinEditBase::kBeginCode);
        OnPageMessage(kPageSpinNotify, uintptr_t(control), 0);
        OnPageMessage(kPageSpinNotify, uintptr_t(control), CSpinEditBase::kEndCode);
    };
    if (RowDiffers(kPositionX, CurrentRow(object, kPositionX))) applyTriple(kPositionX);
    // Rotation and scale are applied only in local mode, and only for rows whose first spin is
    // enabled and whose values differ.
    if (gWorldMode || !Object()) return;
    const QWidget* rotation = GetDlgItem(kRotationX);
    if (rotation && rotation->isEnabled() && RowDiffers(kRotationX, CurrentRow(object, kRotationX)))
        applyTriple(kRotationX);
    const QWidget* scale = GetDlgItem(kScaleX);
    if (scale && scale->isEnabled() && RowDiffers(kScaleX, CurrentRow(object, kScaleX))) applyTriple(kScaleX);
}

void CPositionPage::OnShow(bool show) {
    // Hiding the page applies what is still typed, as Enter would.
    if (!show) OnEnter();
    // Any press still open is forgotten whether the page is shown or hidden.
    dragControl_ = 0;
}
