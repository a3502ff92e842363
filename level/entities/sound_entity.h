#pragma once
// CSoundEntity (type 0x81000): a sound source naming its sound file, with a
// flags word and volume, pitch, time and range. A sound can only be moved:
// it ignores rotation and scale. The flags are stored, copied and written
// with the entity, not interpreted here.

#include <string>

#include "level/entities/entity_object.h"

class CSoundEntity : public CEntityObj {
public:
    std::string fileName = "ndef";  // "ndef" for none
    uint32_t soundFlags = 0;
    int32_t volume = 50;
    int32_t pitch = 0;
    int32_t time = 1;
    int32_t range = 2000;

    static int32_t liveCount;
    static PropertyPageRef soundPage;

    CSoundEntity();
    ~CSoundEntity() override;

    // None or empty gives "ndef".
    void SetFileName(const char* name) override;
    const char* GetFileName() const override { return fileName.c_str(); }

    int CanEdit(int kind) override;
    CLevelObj* Clone() override;
    int CopyFrom(const CLevelObj* source) override;
    // Ignored: returns 0.
    int SetRotation(const CVec3& v, int rebuild) override;

protected:
    int AppendClassPages(PropertyPageList& list) override;
};
