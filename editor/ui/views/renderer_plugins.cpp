/*
 * Manages the two global plug-in slots and the default renderer objects built from them. LoadSlot
 * names a slot from the path, then either copies the other slot's record when the canonical names
 * match or loads the library through LoadRendererLibrary. UnloadSlot frees a library only when the
 * other slot does not hold the same handle. CreateRendererObject turns a loaded slot into an
 * IViewRenderer, and the config functions move settings blobs, keyed by the slot's file name, to
 * and from the plug-ins. SetDefaultRenderer gives an object to every view of its kind before
 * recording it as that kind's default.
 */
#include "editor/ui/views/renderer_plugins.h"

#include <cstdio>
#include <string>

#include "editor/document/renderer_caps.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/string_ids.h"
#include "editor/document/view_globals.h"
#include "editor/document/view_table.h"
#include "editor/document/ziv_messages.h"
#include "editor/document/ziv_view.h"
#include "editor/ui/views/plugin_files.h"
#include "level/services/view_state.h"

RendererPluginSlot gRenderer2DSlot;
RendererPluginSlot gRenderer3DSlot;
void* gRendererProgramInstance = nullptr;

namespace {

void SetSlotName(RendererPluginSlot& slot, const char* path) {
    // Only the file part is kept, made canonical and cut to the 64-byte field; a null path gives
    // an empty name.
    const std::string name = CanonicalRendererName(RendererFilePart(path ? path : ""));
    std::snprintf(slot.fileName, sizeof slot.fileName, "%s", name.c_str());
}

int LoadSlot(RendererPluginSlot& slot, const RendererPluginSlot& other, const char* path, void (*unload)()) {
    SetSlotName(slot, path);
    ByxGetInfoFn getInfo = nullptr;
    // Sharing copies the module, getObject and caps along with the name, so both slots then hold
    // one handle and UnloadSlot keeps it loaded until both slots are emptied.
    if (other.module && SameRendererName(other.fileName, slot.fileName)) {
        slot = other;
    } else if (LoadRendererLibrary(path, &slot.module, &slot.getObject, &getInfo)) {
        int32_t info = 0, version = 0;
        // Caps are cleared before the call so that a throwing plug-in leaves 0 rather than the
        // slot's old caps; the version was already tested by LoadRendererLibrary.
        slot.caps = 0;
        try {
            getInfo(&info, &version, &slot.caps);
        } catch (...) {
            slot.caps = 0;
        }
    }
    // getObject is set only by a successful share or load; otherwise the message is shown and the
    // slot's own unload function empties it, without freeing a library the other slot holds.
    if (slot.getObject) return 1;
    MessageBoxId(kStrCantLoadByx, path ? path : "");
    unload();
    return 0;
}

void UnloadSlot(RendererPluginSlot& slot, const RendererPluginSlot& other) {
    if (slot.module && slot.module != other.module) plat::FreeLibrary(slot.module);
    slot = RendererPluginSlot();
}

int SetDefaultRenderer(IViewRenderer* object, int force, bool threeD) {
    // current refers into gViews, so the assignment below updates the matching global default.
    IViewRenderer*& current = threeD ? gViews.defaultRenderer3D : gViews.defaultRenderer2D;
    if (!object) return 1;
    if (!force && object == current) return 1;
    for (int next = 0; next >= 0;) {
        // GetView returns the next index through its second argument, and the loop ends on a null
        // view or a negative index. At the first view that refuses, the call returns 0 with the
        // default unchanged, while earlier views have already replaced their renderer.
        CZIVView* view = GetView(next, &next);
        if (!view) break;
        if ((view->kind == kView3D) != threeD) continue;
        if (!view->ReplaceRenderer(object)) return 0;
    }
    // The object becomes the default and gets the notify callback only after every view of the
    // kind has accepted it.
    current = object;
    try {
        object->SetNotify(RendererNotify);
    } catch (...) {
    }
    return 1;
}

}  // namespace

int LoadRendererLibrary(const char* path, plat::LibraryHandle* module, ByxGetObjectFn* getObject,
                        ByxGetInfoFn* getInfo) {
    // A null or empty path loads nothing, and the function returns 0 with null outputs.
    plat::LibraryHandle library = path && *path ? plat::LoadLibrary(RendererLibraryPath(path)) : nullptr;
    ByxGetObjectFn object = nullptr;
    ByxGetInfoFn info = nullptr;
    if (library) {
        object = plat::GetProcAs<ByxGetObjectFn>(library, kByxGetObjectName);
        info = plat::GetProcAs<ByxGetInfoFn>(library, kByxGetInfoName);
        if (object && info) {
            int32_t word = 0, version = 0, caps = 0;
            try {
                info(&word, &version, &caps);
            } catch (...) {
                // A throwing info call is treated as version 0 and then goes through the same
                // version test as any other answer.
                version = 0;
            }
            if (!IsByxVersionAccepted(version)) {
                object = nullptr;
                info = nullptr;
            }
        }
        // This covers both a missing export and a refused version: the library is freed so the
        // caller never gets a library without both functions.
        if (!object || !info) {
            plat::FreeLibrary(library);
            library = nullptr;
            object = nullptr;
            info = nullptr;
        }
    }
    if (module) *module = library;
    if (getObject) *getObject = object;
    if (getInfo) *getInfo = info;
    return library ? 1 : 0;
}

int LoadRenderer2D(const char* path) {
    return LoadSlot(gRenderer2DSlot, gRenderer3DSlot, path, UnloadRenderer2D);
}

int LoadRenderer3D(const char* path) {
    return LoadSlot(gRenderer3DSlot, gRenderer2DSlot, path, UnloadRenderer3D);
}

void UnloadRenderer2D() {
    UnloadSlot(gRenderer2DSlot, gRenderer3DSlot);
}

void UnloadRenderer3D() {
    UnloadSlot(gRenderer3DSlot, gRenderer2DSlot);
}

void UnloadRenderers() {
    UnloadRenderer2D();
    UnloadRenderer3D();
}

int LoadRenderers(const char* path2D, const char* path3D) {
    // If the 3-D slot already has a module, the call succeeds without touching either slot. The
    // 2-D slot loads first, so a 3-D failure empties the 2-D slot as well.
    if (gRenderer3DSlot.module) return 1;
    if (LoadRenderer2D(path2D) && LoadRenderer3D(path3D)) return 1;
    UnloadRenderers();
    return 0;
}

IViewRenderer* CreateRendererObject(void* programInstance, const RendererPluginSlot& slot) {
    IViewRenderer* object = nullptr;
    try {
        object = slot.getObject ? slot.getObject() : nullptr;
    } catch (...) {
        object = nullptr;
    }
    if (!object) {
        MessageBoxId(kStrGetByxObjectFailed, slot.fileName);
        return nullptr;
    }
    int accepted = 0;
    try {
        // As with a null object, an exception from the plug-in's factory or from SetInstance
        // counts as failure.
        accepted = object->SetInstance(programInstance);
    } catch (...) {
        accepted = 0;
    }
    if (!accepted) {
        MessageBoxId(kStrSetInstanceFailed, slot.fileName);
        try {
            // An object that refused the instance is deleted here, so the caller never receives
            // it.
            delete object;
        } catch (...) {
        }
        return nullptr;
    }
    SetRendererCaps(object, slot.caps);
    return object;
}

void PushPluginConfig(plat::LibraryHandle module, const char* name) {
    if (!module || !name) return;
    auto setConfig = plat::GetProcAs<ByxSetConfigFn>(module, kByxSetConfigName);
    // A plug-in without BYX_SetConfig has its stored blob cleared.
    if (!setConfig) {
        theSettings.blobs.Set(name, nullptr, 0);
        return;
    }
    const void* data = nullptr;
    int32_t length = 0;
    if (theSettings.blobs.Get(name, &data, &length)) {
        try {
            setConfig(data, length);
        } catch (...) {
        }
    }
}

void PullPluginConfig(plat::LibraryHandle module, const char* name) {
    if (!module || !name) return;
    auto getConfig = plat::GetProcAs<ByxGetConfigFn>(module, kByxGetConfigName);
    const void* data = nullptr;
    int32_t length = 0;
    int gave = 0;
    if (getConfig) {
        try {
            gave = getConfig(&data, &length);
        } catch (...) {
            gave = 0;
        }
    }
    // A failed call, null data or a non-positive length clears the stored blob rather than keeping
    // the old one.
    if (gave && data && length > 0)
        theSettings.blobs.Set(name, data, length);
    else
        theSettings.blobs.Set(name, nullptr, 0);
}

void PushRendererConfig(int twoD, int threeD) {
    if (twoD) PushPluginConfig(gRenderer2DSlot.module, gRenderer2DSlot.fileName);
    if (threeD) PushPluginConfig(gRenderer3DSlot.module, gRenderer3DSlot.fileName);
}

void PullRendererConfig(int twoD, int threeD) {
    if (twoD) PullPluginConfig(gRenderer2DSlot.module, gRenderer2DSlot.fileName);
    if (threeD) PullPluginConfig(gRenderer3DSlot.module, gRenderer3DSlot.fileName);
}

int SetRenderer2D(IViewRenderer* object, int force) {
    return SetDefaultRenderer(object, force, false);
}

int SetRenderer3D(IViewRenderer* object, int force) {
    return SetDefaultRenderer(object, force, true);
}

void ReleaseRendererPlugins() {
    IViewRenderer* const objects[2] = {gViews.defaultRenderer2D, gViews.defaultRenderer3D};
    // Both defaults are cleared before deletion. When one object serves both kinds, it is deleted
    // only once, at i == 0.
    gViews.defaultRenderer2D = gViews.defaultRenderer3D = nullptr;
    for (int i = 0; i < 2; ++i) {
        if (!objects[i] || (i == 1 && objects[1] == objects[0])) continue;
        ForgetRendererCaps(objects[i]);
        try {
            delete objects[i];
        } catch (...) {
        }
    }
    // Libraries are unloaded only after the objects made from them have been deleted.
    UnloadRenderers();
}
