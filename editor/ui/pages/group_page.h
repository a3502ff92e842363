#pragma once
// The "properties" page of groups and the level root (template 199): the
// name, position and box, how many blocks, groups and entities the group
// holds, and one texture lock for all its members.
#include <string>

#include "editor/ui/pages/obj_prop_page.h"

class CGroupPage : public CObjPropPage {
public:
    static constexpr int kTemplateId = 199;
    static constexpr int kPositionLabels[3] = {1304, 1305, 1306};
    static constexpr int kMaxLabels[3] = {1383, 1384, 1385};
    static constexpr int kMinLabels[3] = {1380, 1381, 1382};
    static constexpr int kGroupsLabel = 1307;
    static constexpr int kBlocksLabel = 1308;
    static constexpr int kEntitiesLabel = 1309;

    CGroupPage();

    void Refresh() override;

protected:
    bool OnCommand(int id, int code) override;

private:
    // The bound object when it is a group or the root.
    CLevelObj* Group() const;

    bool refreshing_ = false;
    std::string name_;
};
