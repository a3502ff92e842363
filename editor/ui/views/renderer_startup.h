#pragma once
// Choosing, loading and switching the renderer plug-ins of the 2-D and the
// 3-D views. The application calls LoadRendererPlugins at start-up, after
// the settings and the resource folders are ready (0 ends the start-up); the
// Preferences page calls ChooseRendererPlugins and SwitchRendererPlugins;
// the main frame's close calls PullRendererConfig (1, 1) and, once the views
// are closed, ReleaseRendererPlugins (renderer_plugins.h).

#include <cstdint>

class IViewRenderer;

inline constexpr int kRendererNameSize = 64;

// Dialog 153 on the folder (null: the program folder) with the names of the
// buffers checked; 1 and the checked names written into the buffers when
// the user confirmed with OK.
int ChooseRendererPlugins(char* name2D, char* name3D, const char* folder);

// With ask, the chooser first (not confirmed: 0). Then both slots are
// loaded afresh from the buffers' names and an object is created for each;
// 0, the slots emptied, when anything failed.
int ChooseAndLoadRenderers(void* programInstance, char* name2D, char* name3D, IViewRenderer** object3D,
                           IViewRenderer** object2D, int ask);

// Start-up: the plug-ins named by CRenderPrefs when both exist and load,
// else the chooser (its choice is stored). Then the capability words, the
// stored configurations and the two default renderers. 0 when no plug-ins
// could be set up.
int LoadRendererPlugins();

// A new plug-in for the 2-D views, the 3-D views or both (null or "": not
// changed; a name of 64 characters or more, or with a folder, counts as not
// given). Each change takes effect only when the new plug-in loads and
// every view of its kind takes its object; otherwise the previous plug-in
// stays. 0 when no name was given.
int SwitchRendererPlugins(const char* new2D, const char* new3D);
