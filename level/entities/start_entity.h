#pragma once
// CStartEntity (type 0x80200): a player start position. It carries a name of
// its own, "pos_000", "pos_001", ... by default, and can be moved and turned
// but not scaled.

#include <string>

#include "level/entities/entity_object.h"

class CStartEntity : public CEntityObj {
public:
    // At most kNameLength characters.
    std::string entityName;

    static constexpr size_t kNameLength = 20;
    static int32_t liveCount;
    static PropertyPageRef startPage;

    // The next default name; the start-name counter moves on.
    CStartEntity();
    ~CStartEntity() override;

    // Ignores a null or empty name. A "pos_<number>" in the name raises the
    // start-name counter; the object name takes the first 19 characters.
    void SetEntityName(const char* name) override;
    const char* GetEntityName() const override { return entityName.c_str(); }

    CLevelObj* Clone() override;
    int CopyFrom(const CLevelObj* source) override;

protected:
    int AppendClassPages(PropertyPageList& list) override;
};
