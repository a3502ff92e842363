/*
 * Chooses, loads and switches the renderer plug-ins, both at startup and while the program runs.
 * LoadRendererPlugins tries the names stored in the settings and falls back to
 * ChooseAndLoadRenderers, which shows the chooser dialog; it then hands stored configs to the
 * plug-ins and installs both objects as defaults. SwitchRendererPlugins replaces one or both kinds
 * through SwitchKind. SwitchKind saves the old config, sets the old slot aside, shares or loads
 * the new library and installs the new object; if that fails, it forces the previous object back
 * and restores the slot. Objects are deleted before the library they came from is freed.
 */
#include "editor/ui/views/renderer_startup.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "editor/document/renderer_caps.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/view_globals.h"
#include "editor/ui/views/choose_renderer_dialog.h"
#include "editor/ui/views/plugin_files.h"
#include "editor/ui/views/renderer_plugins.h"
#include "level/services/settings_records.h"

namespace {

void CopyName(char* buffer, const std::string& name) {
    // The name is cut to kRendererNameSize-1 characters and always terminated.
    std::snprintf(buffer, kRendererNameSize, "%s", name.c_str());
}

void DeleteObject(IViewRenderer* object) {
    // The caps record is dropped before the object is deleted, and an exception from the plug-in's
    // destructor is swallowed.
    if (!object) return;
    ForgetRendererCaps(object);
    try {
        delete object;
    } catch (...) {
    }
}

// A name the switch accepts: a file name of at most 63 characters.
bool IsGivenName(const char* name) {
    // A name that is null, empty, too long or contains any folder separator is refused, so a
    // switch can only name a library of the plug-in folder.
    return name && *name && std::strlen(name) < size_t(kRendererNameSize) && !std::strchr(name, '\\') &&
           !std::strchr(name, '/');
}

bool SamePath(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// One kind's part of SwitchRendererPlugins.
void SwitchKind(bool threeD, const char* newName, const std::string& otherPath) {
    RendererPluginSlot& slot = threeD ? gRenderer3DSlot : gRenderer2DSlot;
    const RendererPluginSlot& other = threeD ? gRenderer2DSlot : gRenderer3DSlot;
    char* settingsName = threeD ? theSettings.render.renderer3DName : theSettings.render.renderer2DName;
    int32_t& settingsCaps = threeD ? gSettings.editor.renderCaps3D : gSettings.editor.renderCaps2D;
    int (*install)(IViewRenderer*, int) = threeD ? SetRenderer3D : SetRenderer2D;
    const std::string folder = RendererFolder();
    const std::string newPath = RendererLibraryPath(newName, folder);
    // Resolved paths are compared without case, so a stored "byxbase.DLL" and a new "BYXBase.so"
    // count as the same and nothing is switched.
    if (SamePath(newPath, RendererLibraryPath(settingsName, folder))) return;

    // The current plug-in's config is saved first, because PullRendererConfig reads the slot's
    // module and name, which are cleared next.
    PullRendererConfig(!threeD, threeD);
    // The old record is kept in aside so the slot can be filled from scratch and put back if the
    // switch fails.
    const RendererPluginSlot aside = slot;
    slot = RendererPluginSlot();
    bool loaded = false;
    // When the other kind already uses a library at the same path, its record is copied instead of
    // loading the library again.
    if (other.module && SamePath(newPath, otherPath)) {
        slot = other;
        loaded = true;
    } else {
        loaded = (threeD ? LoadRenderer3D(newPath.c_str()) : LoadRenderer2D(newPath.c_str())) != 0;
    }
    IViewRenderer* object = loaded ? CreateRendererObject(gRendererProgramInstance, slot) : nullptr;
    IViewRenderer* const previous = threeD ? gViews.defaultRenderer3D : gViews.defaultRenderer2D;
    bool installed = false, restored = true;
    if (object) {
        PushRendererConfig(!threeD, threeD);
        gViews.installingRendererName = slot.fileName;
        installed = install(object, 0) != 0;
        gViews.installingRendererName = nullptr;
        // If any view refused the new object, the previous default is forced back into every view
        // of the kind.
        if (!installed) restored = install(previous, 1) != 0;
    }
    if (installed) {
        CopySettingsText(settingsName, kRendererNameSize, slot.fileName);
        settingsCaps = slot.caps;
        // Nothing uses the previous default object any more; it goes before
        // its library may.
        const IViewRenderer* otherDefault = threeD ? gViews.defaultRenderer2D : gViews.defaultRenderer3D;
        // The previous object is kept when it is also the other kind's default, which is the case
        // when one object served both kinds.
        if (previous != object && previous != otherDefault) DeleteObject(previous);
        // The old library is freed only when neither slot still holds it.
        if (aside.module && aside.module != slot.module && aside.module != other.module)
            plat::FreeLibrary(aside.module);
        return;
    }
    // Views that could not be given the previous object back may still hold
    // objects of the new library: then it stays loaded.
    if (!restored) return;
    // This is also reached when no object was created (object is null). The new library is freed
    // unless the old record or the other slot shares it, and the old record returns.
    DeleteObject(object);
    if (slot.module && slot.module != aside.module && slot.module != other.module)
        plat::FreeLibrary(slot.module);
    slot = aside;
}

}  // namespace

int ChooseRendererPlugins(char* name2D, char* name3D, const char* folder) {
    if (!name2D || !name3D) return 0;
    CChooseRendererDlg dialog(name2D, name3D, folder && *folder ? folder : RendererFolder());
    if (dialog.DoModal() != plat::IDOK) return 0;
    CopyName(name2D, dialog.Chosen2D());
    CopyName(name3D, dialog.Chosen3D());
    return 1;
}

int ChooseAndLoadRenderers(void* programInstance, char* name2D, char* name3D, IViewRenderer** object3D,
                           IViewRenderer** object2D, int ask) {
    if (!name2D || !name3D || !object3D || !object2D) return 0;
    *object2D = *object3D = nullptr;
    // With ask set, a cancelled dialog returns 0 before anything is unloaded.
    if (ask && !ChooseRendererPlugins(name2D, name3D, nullptr)) return 0;
    UnloadRenderers();
    if (!LoadRenderers(name2D, name3D)) return 0;
    *object2D = CreateRendererObject(programInstance, gRenderer2DSlot);
    // The 3-D object is created only once the 2-D one exists. On any failure, both objects are
    // deleted, both slots emptied and the outputs left null.
    if (*object2D) *object3D = CreateRendererObject(programInstance, gRenderer3DSlot);
    if (*object2D && *object3D) return 1;
    DeleteObject(*object2D);
    DeleteObject(*object3D);
    *object2D = *object3D = nullptr;
    UnloadRenderers();
    return 0;
}

int LoadRendererPlugins() {
    CRenderPrefs& names = theSettings.render;
    IViewRenderer* object2D = nullptr;
    IViewRenderer* object3D = nullptr;
    bool ready = false;
    // The stored names are used only when both are set and both libraries exist; otherwise the
    // chooser is shown.
    if (names.renderer2DName[0] && names.renderer3DName[0] && RendererLibraryExists(names.renderer2DName) &&
        RendererLibraryExists(names.renderer3DName)) {
        if (LoadRenderers(names.renderer2DName, names.renderer3DName)) {
            object2D = CreateRendererObject(gRendererProgramInstance, gRenderer2DSlot);
            if (object2D) object3D = CreateRendererObject(gRendererProgramInstance, gRenderer3DSlot);
            ready = object2D && object3D;
        }
        if (!ready) {
            DeleteObject(object2D);
            DeleteObject(object3D);
            UnloadRenderers();
        }
    }
    if (!ready && !ChooseAndLoadRenderers(gRendererProgramInstance, names.renderer2DName,
                                          names.renderer3DName, &object3D, &object2D, 1))
        return 0;
    // Caps are recorded and stored configs are handed to both plug-ins before their objects are
    // installed.
    gSettings.editor.renderCaps2D = gRenderer2DSlot.caps;
    gSettings.editor.renderCaps3D = gRenderer3DSlot.caps;
    PushRendererConfig(1, 1);
    // With force 0, an object that is already the current default is left as it is.
    SetRenderer2D(object2D, 0);
    SetRenderer3D(object3D, 0);
    return 1;
}

int SwitchRendererPlugins(const char* new2D, const char* new3D) {
    const bool given2D = IsGivenName(new2D), given3D = IsGivenName(new3D);
    if (!given2D && !given3D) return 0;
    const std::string folder = RendererFolder();
    // Each kind receives the other kind's stored library path so it can share a library that kind
    // already holds. The 3-D switch runs second and reads the 2-D name, which the first switch may
    // just have changed.
    if (given2D) SwitchKind(false, new2D, RendererLibraryPath(theSettings.render.renderer3DName, folder));
    if (given3D) SwitchKind(true, new3D, RendererLibraryPath(theSettings.render.renderer2DName, folder));
    return 1;
}
