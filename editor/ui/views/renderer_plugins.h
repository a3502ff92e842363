#pragma once
// The two renderer plug-in slots, one for the 2-D views and one for the 3-D
// views: loading and freeing their libraries, creating renderer objects,
// handing each plug-in its stored configuration, and installing an object
// as the default renderer of a kind of view.
//
// Both slots may hold the same library: the second then copies the first's
// record, and the library is freed only when neither slot holds it. Paths
// are resolved by RendererLibraryPath (plugin_files.h): a bare name is a
// library of the program folder, never of the current folder.

#include <cstdint>

#include "level/objects/view_renderer.h"
#include "platform/os/dynamic_library.h"

struct RendererPluginSlot {
    static constexpr int kNameSize = 64;
    char fileName[kNameSize] = {};         // canonical name of the library, at most 63 characters
    plat::LibraryHandle module = nullptr;  // null: the slot is empty
    ByxGetObjectFn getObject = nullptr;
    int32_t caps = 0;
};

extern RendererPluginSlot gRenderer2DSlot;
extern RendererPluginSlot gRenderer3DSlot;

// The program instance handed to new renderer objects (SetInstance).
extern void* gRendererProgramInstance;

// Loads the library, looks up BYX_GetObject and BYX_GetInfo and runs the
// version test; 1 with all three outputs, else 0 with all three null (the
// library freed).
int LoadRendererLibrary(const char* path, plat::LibraryHandle* module, ByxGetObjectFn* getObject,
                        ByxGetInfoFn* getInfo);
// Fills the slot from the path (sharing the other slot's library when it has
// the same name); 0 after message 61216 with the slot emptied.
int LoadRenderer2D(const char* path);
int LoadRenderer3D(const char* path);
// Frees the slot's library unless the other slot holds it; the slot emptied.
void UnloadRenderer2D();
void UnloadRenderer3D();
void UnloadRenderers();
// 1 when both slots are loaded (at once when the 3-D slot is loaded
// already); on a failure both slots are emptied.
int LoadRenderers(const char* path2D, const char* path3D);
// A new object from the slot's library, given the program instance; null
// after message 61217 or 61218.
IViewRenderer* CreateRendererObject(void* programInstance, const RendererPluginSlot& slot);

// The stored configuration blob of each flagged slot's plug-in to the
// plug-in, or the plug-in's blob into the store.
void PushRendererConfig(int twoD, int threeD);
void PullRendererConfig(int twoD, int threeD);
void PushPluginConfig(plat::LibraryHandle module, const char* name);
void PullPluginConfig(plat::LibraryHandle module, const char* name);

// Every view of the kind takes the object (ReplaceRenderer); when all did,
// it becomes the kind's default and gets the notify callback. A null object,
// or (without force) the current default, does nothing. 0 at the first view
// that failed.
int SetRenderer2D(IViewRenderer* object, int force);
int SetRenderer3D(IViewRenderer* object, int force);

// At exit, after the views have closed: the default objects are deleted and
// both slots unloaded.
void ReleaseRendererPlugins();
