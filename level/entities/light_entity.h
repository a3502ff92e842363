#pragma once
// CLightEntity (type 0x80400): a point light with a colour, a range and a
// flags word (bit 0 "HiRes"). A light can only be moved: it ignores rotation
// and scale.

#include "level/entities/entity_object.h"

inline constexpr uint32_t kLightHiRes = 0x1;

class CLightEntity : public CEntityObj {
public:
    uint8_t red = 128;
    uint8_t green = 128;
    uint8_t blue = 128;
    float range = 300.0f;
    uint32_t lightFlags = 0;

    static int32_t liveCount;
    static PropertyPageRef lightPage;

    CLightEntity();
    ~CLightEntity() override;

    void SetColor(uint8_t r, uint8_t g, uint8_t b);
    // Packed 0x00BBGGRR.
    void SetColorRGB(uint32_t packed);
    // Packed 0x00BBGGRR; the channels also go where a pointer is given.
    uint32_t GetColor(int* outRed = nullptr, int* outGreen = nullptr, int* outBlue = nullptr) const;
    void SetRange(float value) { range = value; }

    int CanEdit(int kind) override;
    CLevelObj* Clone() override;
    int CopyFrom(const CLevelObj* source) override;
    // Ignored: returns 0.
    int SetRotation(const CVec3& v, int rebuild) override;

protected:
    int AppendClassPages(PropertyPageList& list) override;
};
