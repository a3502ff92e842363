#pragma once
// The "<blocks>" page (template 217) of a group or a multiple selection:
// the property flags and face flags of all its blocks at once, in tri-state
// boxes (none, all, or some). A click sets or clears the flag everywhere
// (faces without a texture take no part) as one undo step. The list of
// blocks is the level's page record, filled while the window collects the
// pages the members share.

#include <vector>

#include "editor/ui/pages/obj_prop_page.h"

class CBlockObj;
class MultiBlockPageRef;

class CMultiBlockPage : public CObjPropPage {
public:
    static constexpr int kTemplateId = 217;
    static constexpr int kCountLabel = 1453;

    CMultiBlockPage();

    void AddObject(CLevelObj* object) override;
    void SetObject(CLevelObj** binding, int value) override;
    void Refresh() override;
    void InitControls() override;
    void Release() override;
    void OnShow(bool show) override;
    bool KeepForDeletedObject(CLevelObj* object) override;

    const std::vector<CBlockObj*>& Blocks() const;

protected:
    bool OnCommand(int id, int code) override;

private:
    MultiBlockPageRef& List() const;

    bool filling_ = false;
};
