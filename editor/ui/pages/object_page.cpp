/*
 * Builds and runs the read-only object page: a template holding world and local buttons plus rows
 * of number labels, and a Refresh that fills those labels from the bound object. The world/local
 * choice lives in one file-level flag, so every object page and WorldMode() share it and it
 * outlasts any single page. OnCommand flips the flag, updates both buttons and re-reads the
 * object, and Refresh then picks world or local values by it and writes each one through
 * FormatPageNumber.
 */
#include "editor/ui/pages/object_page.h"

#include "editor/ui/controls/flat_button.h"
#include "editor/ui/controls/shared_drawing.h"
#include "editor/ui/controls/subclass_control.h"
#include "editor/ui/pages/world_local_buttons.h"
#include "level/objects/level_object.h"
#include "platform/ui/dialog_controls.h"

namespace {

// Starts false, so until a button changes it the page shows local values.
bool gWorldMode = false;

plat::DialogTemplate ObjectPageTemplate() {
    using namespace plat;
    DialogTemplate t = ObjPropPageTemplate(CObjectPage::kTemplateId, 267, 159, false);
    const uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const uint32_t control = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    t.controls.push_back(
        {kButtonClass, CObjectPage::kWorldButton, "World positions", 4, 20, 70, 13, control, 0});
    t.controls.push_back(
        {kButtonClass, CObjectPage::kLocalButton, "Local positions", 78, 20, 70, 13, control, 0});
    // Each row is a caption and its label ids; an empty caption continues the row above, as with
    // the second bound row and the last three matrix rows.
    struct Row {
        const char* caption;
        const int* ids;
        int count;
    };
    const Row rows[] = {
        {"Position", CObjectPage::kPositionLabels, 3}, {"Rotate", CObjectPage::kRotationLabels, 3},
        {"Scale", CObjectPage::kScaleLabels, 3},       {"Bound", CObjectPage::kBoundMaxLabels, 3},
        {"", CObjectPage::kBoundMinLabels, 3},         {"Matrix", CObjectPage::kMatrixLabels, 4},
        {"", CObjectPage::kMatrixLabels + 4, 4},       {"", CObjectPage::kMatrixLabels + 8, 4},
        {"", CObjectPage::kMatrixLabels + 12, 4},
    };
    // Rows start below the buttons and step 12 units, and labels sit 54 apart from x 46. Example:
    // the fourth row, "Bound", starts at y 38 + 3*12 = 74.
    int y = 38;
    for (const Row& row : rows) {
        // Captions get id -1, since nothing addresses them later.
        if (row.caption[0]) t.controls.push_back({kStaticClass, -1, row.caption, 4, y, 40, 8, label, 0});
        for (int i = 0; i < row.count; ++i)
            t.controls.push_back({kStaticClass, row.ids[i], "0.000", 46 + i * 54, y, 50, 8, label, 0});
        y += 12;
    }
    return t;
}

// Only x, y and z are shown, so ids must hold three label ids.
void ShowRow(QWidget* page, const int* ids, const CVec3& v) {
    plat::SetDlgItemText(page, ids[0], FormatPageNumber(v.x));
    plat::SetDlgItemText(page, ids[1], FormatPageNumber(v.y));
    plat::SetDlgItemText(page, ids[2], FormatPageNumber(v.z));
}

}  // namespace

CObjectPage::CObjectPage() : CObjPropPage(ObjectPageTemplate(), "object") {}

bool CObjectPage::WorldMode() {
    return gWorldMode;
}

void CObjectPage::InitControls() {
    // The shared flag is passed in so the buttons start out matching the mode any earlier page
    // chose.
    BindWorldLocalButtons(this, kWorldButton, kLocalButton, gWorldMode, world_, local_);
}

bool CObjectPage::OnCommand(int id, int code) {
    if ((id == kWorldButton || id == kLocalButton) && code == plat::BN_CLICKED) {
        const bool world = id == kWorldButton;
        // A click on the mode already shown is still consumed, but it changes nothing and skips
        // the Refresh.
        if (world != gWorldMode) {
            gWorldMode = world;
            if (world_) world_->SetActive(world);
            if (local_) local_->SetActive(!world);
            Refresh();
        }
        return true;
    }
    return CObjPropPage::OnCommand(id, code);
}

void CObjectPage::Refresh() {
    CLevelObj* object = Object();
    // With no object bound, the labels keep whatever they last showed.
    if (!object) return;
    CVec3 position, rotation, scale, boxMax, boxMin;
    const CMat4* matrix = nullptr;
    // World values come from getters that fill the vectors; local ones are read straight from the
    // object's stored position, rotation, scale, box and matrix.
    if (gWorldMode) {
        object->GetWorldPosition(position);
        object->GetWorldRotation(rotation);
        object->GetWorldScale(scale);
        object->GetWorldBoxMax(boxMax);
        object->GetWorldBoxMin(boxMin);
        matrix = &object->worldMatrix;
    } else {
        position = *object->GetPosition();
        rotation = *object->GetRotation();
        scale = *object->GetScale();
        boxMin = object->boxMin;
        boxMax = object->boxMax;
        matrix = &object->localMatrix;
    }
    ShowObjectKind(object);
    plat::SetDlgItemText(this, kPageNameControl, object->name);
    ShowRow(this, kPositionLabels, position);
    ShowRow(this, kRotationLabels, rotation);
    ShowRow(this, kScaleLabels, scale);
    ShowRow(this, kBoundMaxLabels, boxMax);
    ShowRow(this, kBoundMinLabels, boxMin);
    // i/4 picks the matrix row and i%4 the column. Example: i = 6 shows m[1][2] in label 1319.
    for (int i = 0; i < 16; ++i)
        plat::SetDlgItemText(this, kMatrixLabels[i], FormatPageNumber(matrix->m[i / 4][i % 4]));
}
