#pragma once
// ModelCallbacks: the four services through which the level objects reach
// the document's resources and textures without knowing the document. The
// editor part sets them once at start-up; until then they are null.
//
// The level model calls the free functions below, never the pointers: they
// give null or 0 while a pointer is unset or no document is open, so the
// editor's implementations only run with a document. (The editor installs
// its own functions under other names; these names belong to the callers.)

#include <cstdint>

class CLevelObj;

// What the level objects read of one of the document's textures; the
// editor's texture class implements it.
class ITextureEntry {
public:
    virtual int32_t GetTextureWidth() const = 0;
    virtual int32_t GetTextureHeight() const = 0;
    // Eight palette indices of the texture's average colour at eight
    // brightness levels (flat drawing).
    virtual const uint8_t* GetDisplayBytes() const = 0;
    // The handle the 3-D renderer gave the texture, 0 for none.
    virtual uint32_t GetRendererHandle() const = 0;

protected:
    ~ITextureEntry() = default;
};

struct ModelCallbackSet {
    // The loaded object of the first model, terrain, picture or compiled-level
    // resource of that file name, or null.
    CLevelObj* (*FindLoadedResource)(const char* fileName) = nullptr;
    // 1 when the object is the loaded object of such a resource.
    int (*IsLoadedResource)(const CLevelObj* object) = nullptr;
    // The texture of that name (compared without case) in the document's WAD
    // list, then in its default WAD; null for none.
    const ITextureEntry* (*FindTexture)(const char* name) = nullptr;
    // 1 with the texture's renderer handle and display bytes, 0 when it is
    // not found; the outputs are cleared first.
    int (*GetTextureRenderInfo)(const char* name, uint32_t* outHandle, const uint8_t** outDisplay) = nullptr;
};

extern ModelCallbackSet ModelCallbacks;

// Null without a document or a name.
CLevelObj* FindLoadedResource(const char* fileName);
// 0 without a document or an object.
int IsLoadedResource(const CLevelObj* object);
// Null for a null or empty name or without a document.
const ITextureEntry* FindTexture(const char* name);
// Clears the outputs that are given; 0 without a document or a name.
int GetTextureRenderInfo(const char* name, uint32_t* outHandle, const uint8_t** outDisplay);
