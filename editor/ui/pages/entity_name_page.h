#pragma once
// The base of the entity pages that edit names: the start, path and model
// pages. Typing in the entity-name edit (1222) sets the entity's name, shows
// it in the object-name edit (1303) and gives the object that name; typing
// in 1303 renames the object. Each keystroke that changes something is one
// undo step; an empty text leaves the old names.

#include <cstdint>

#include "editor/ui/pages/obj_prop_page.h"

class CEntityObj;

class CEntityNamePage : public CObjPropPage {
public:
    static constexpr int kEntityNameEdit = 1222;

    // kind: the type code the page shows; mask: the bits compared.
    CEntityNamePage(plat::DialogTemplate dialogTemplate, const char* caption, uint32_t kind, uint32_t mask);

    // The entity shown when it is of the page's kind, else null.
    CEntityObj* Entity() const;

protected:
    bool OnCommand(int id, int code) override;
    // Sets the control's text without taking it as typed.
    void Fill(int id, const char* text);
    // Runs the page's own filling of its controls without taking it as typed.
    template <class F>
    void Filling(F fill) {
        const bool was = filling_;
        filling_ = true;
        fill();
        filling_ = was;
    }
    bool IsFilling() const { return filling_; }
    // The entity's name from 1222, as one undo step.
    virtual void ApplyEntityName();

private:
    uint32_t kind_;
    uint32_t mask_;
    bool filling_ = false;
};

// A name field (1222 or 1094) at x, y in a page template.
void AddEntityTextField(plat::DialogTemplate& t, int id, const char* caption, int y, bool readOnly);
