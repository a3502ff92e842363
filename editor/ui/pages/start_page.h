#pragma once
// The start entity's "properties" page (template 196): its entity name and
// object name.

#include "editor/ui/pages/entity_name_page.h"

class CStartPage : public CEntityNamePage {
public:
    static constexpr int kTemplateId = 196;

    CStartPage();

    void Refresh() override;
    void InitControls() override;
};
