#pragma once
// The block's "surface" page (template 203): steps through the block's
// faces with two flat buttons (wrapping at both ends) and holds the
// "texture" and "flags" sub-pages in a tab control of its own. While the
// page is shown, the face on display is the block's selected face, so the
// sub-pages' edits reach exactly that face.

#include <vector>

#include "editor/ui/pages/obj_prop_page.h"

class CBlockObj;
class CFlatButton;
class CPageTabCtrl;

class CSurfacesPage : public CObjPropPage {
public:
    static constexpr int kTemplateId = 203;
    static constexpr int kPreviousButton = 1358;
    static constexpr int kNextButton = 1287;
    static constexpr int kFaceLabel = 1359;
    static constexpr int kSubTabs = 1220;

    CSurfacesPage();
    // The sub-pages leave the tab control; the page table destroys them.
    ~CSurfacesPage() override;

    void SetObject(CLevelObj** binding, int value) override;
    void Refresh() override;
    void InitControls() override;
    void Release() override;
    void OnResize(int width, int height) override;
    void OnShow(bool show) override;

    int FaceIndex() const { return face_; }
    CPageTabCtrl* SubTabs() const { return tabs_; }
    // Steps to the previous (-1) or next (+1) face and refreshes.
    void StepFace(int step);

protected:
    bool OnCommand(int id, int code) override;
    bool OnNotify(int id, int code, const plat::NotifyInfo& info) override;

private:
    CBlockObj* Block() const;
    // The sub-pages of the record's list, in the tab control once.
    void AddSubPages();
    CObjPropPage* VisibleSubPage() const;

    CPageTabCtrl* tabs_ = nullptr;
    std::vector<CObjPropPage*> subPages_;
    int face_ = 0;
    bool shown_ = false;
};
