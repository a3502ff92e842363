#pragma once
// The "flags" sub-page of the surface page (template 206): the face's
// shading kind (five radio buttons) and its flags "Flag 1" to "Flag 8",
// "Smooth" and "Mirror". A click writes the flags word through the
// document's material operation as one undo step.

#include "editor/ui/pages/surface_sub_page.h"

class CSurfaceFlagsPage : public CSurfaceSubPage {
public:
    static constexpr int kTemplateId = 206;

    CSurfaceFlagsPage();

    void Refresh() override;

protected:
    bool OnCommand(int id, int code) override;

private:
    bool filling_ = false;
};
