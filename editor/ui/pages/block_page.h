#pragma once
// The block's "properties" page (template 198): the property flags
// passable, invisible and detail, the texture lock, the name, and the
// position and bounds shown read-only.

#include "editor/ui/pages/obj_prop_page.h"

class CBlockObj;

class CBlockPage : public CObjPropPage {
public:
    static constexpr int kTemplateId = 198;
    static constexpr int kPassableBox = 1238;
    static constexpr int kInvisibleBox = 1239;
    static constexpr int kDetailBox = 1241;
    static constexpr int kPositionX = 1304;  // 1304-1306
    static constexpr int kMaxX = 1383;       // 1383-1385
    static constexpr int kMinX = 1380;       // 1380-1382
    static constexpr int kNameLimit = 15;

    CBlockPage();

    void Refresh() override;
    void InitControls() override;

protected:
    bool OnCommand(int id, int code) override;

private:
    CBlockObj* Block() const;

    bool filling_ = false;
};
