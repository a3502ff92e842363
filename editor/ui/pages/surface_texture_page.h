#pragma once
// The "texture" sub-page of the surface page (template 205): the face's
// texture with a preview, and its offsets, scales, angle, ambient and
// albedo in seven spin edits. Every change applies at once through the
// document's material operations; a held arrow is one undo step.

#include "editor/ui/pages/surface_sub_page.h"

class CImageViewerCtrl;
class CSpinEditBase;

class CSurfaceTexturePage : public CSurfaceSubPage {
public:
    static constexpr int kTemplateId = 205;
    static constexpr int kTextureLabel = 1418;
    static constexpr int kPreviewPlace = 1398;
    static constexpr int kPreview = 1357;
    // Spin codes 1-7 (their first notification parameter) and control ids.
    static constexpr int kSpinIds[7] = {1279, 1280, 1281, 1282, 1283, 1228, 1361};

    CSurfaceTexturePage();

    void Refresh() override;
    void InitControls() override;
    void Release() override;
    bool OnPageMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override;
    void OnShow(bool show) override;
    // Enter applies what was typed.
    void OnEnter() override;

    // The spin of code 1 to 7, or null.
    CSpinEditBase* Spin(int code) const;
    CImageViewerCtrl* Preview() const { return preview_; }

private:
    double SpinValue(int code) const;
    // Code 1-5: the mapping from spins 1-5; 6-7: ambient and albedo.
    void ApplyCode(int code);
    void ApplyTyped();

    CImageViewerCtrl* preview_ = nullptr;
};
