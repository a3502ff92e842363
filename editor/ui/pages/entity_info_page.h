#pragma once
// The "properties" page of entities of no particular kind (template 201):
// the entity's source record as the level gave it, read-only.

#include "editor/ui/pages/obj_prop_page.h"

class CEntityInfoPage : public CObjPropPage {
public:
    static constexpr int kTemplateId = 201;
    static constexpr int kTextBox = 1088;
    static constexpr int kNameLabel = 1304;

    CEntityInfoPage();

    void Refresh() override;
    void InitControls() override;
    void OnResize(int width, int height) override;
};
