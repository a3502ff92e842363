#pragma once
// The base of the surface page's two sub-pages: the face they show is the
// value given with the binding. Their edits act on the block's selected
// face (index -1 of the block's face operations), which is made the face on
// display before each edit, and are one undo step of the face records.

#include "editor/ui/pages/obj_prop_page.h"

class CBlockObj;
class CSurface;

class CSurfaceSubPage : public CObjPropPage {
public:
    using CObjPropPage::CObjPropPage;

    void SetObject(CLevelObj** binding, int value) override;

    int FaceIndex() const { return face_; }
    // The block shown, or null.
    CBlockObj* Block() const;
    // The face's surface record, or null (no block, no such face).
    CSurface* GetFace() const;
    // The face's surface when it has a texture, else null.
    CSurface* TexturedFace() const;

protected:
    // The face on display becomes the block's selected face.
    void SelectShownFace() const;

private:
    int face_ = 0;
};
