#pragma once
// The "object" page (template 150): the object's position, rotation (in
// radians), scale, bounding box and matrix, read only, in local or world
// terms.
#include "editor/ui/pages/obj_prop_page.h"

class CFlatButton;

class CObjectPage : public CObjPropPage {
public:
    static constexpr int kTemplateId = 150;
    static constexpr int kWorldButton = 1281;
    static constexpr int kLocalButton = 1282;
    // Rows of x, y, z labels.
    static constexpr int kPositionLabels[3] = {1304, 1305, 1306};
    static constexpr int kRotationLabels[3] = {1308, 1309, 1310};
    static constexpr int kScaleLabels[3] = {1311, 1312, 1313};
    static constexpr int kBoundMaxLabels[3] = {1339, 1340, 1341};
    static constexpr int kBoundMinLabels[3] = {1336, 1337, 1338};
    // The sixteen matrix elements in storage order.
    static constexpr int kMatrixLabels[16] = {1317, 1314, 1315, 1316, 1307, 1318, 1319, 1320,
                                              1321, 1322, 1323, 1324, 1325, 1326, 1327, 1328};

    CObjectPage();

    void Refresh() override;
    void InitControls() override;

    static bool WorldMode();

protected:
    bool OnCommand(int id, int code) override;

private:
    CFlatButton* world_ = nullptr;
    CFlatButton* local_ = nullptr;
};
