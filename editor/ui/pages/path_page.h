#pragma once
// The path's "properties" page (template 200): its entity name, object name
// and the number of its points.

#include "editor/ui/pages/entity_name_page.h"

class CPathPage : public CEntityNamePage {
public:
    static constexpr int kTemplateId = 200;
    static constexpr int kPointsLabel = 1401;

    CPathPage();

    void Refresh() override;
    void InitControls() override;
};
