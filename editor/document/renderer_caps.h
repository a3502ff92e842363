#pragma once
// The capability word of the plug-in library each renderer object came
// from. Operations that later libraries added (kept scenes) may only be
// called on objects whose library reports them; a view asks here when it
// takes its object.

#include <cstdint>

class IViewRenderer;

// The object was made by a library with these capabilities.
void SetRendererCaps(const IViewRenderer* object, int32_t caps);
// The object is going away.
void ForgetRendererCaps(const IViewRenderer* object);
// 0 for an object no library made (the editor's own, or one unknown).
int32_t GetRendererCaps(const IViewRenderer* object);
