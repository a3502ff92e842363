#pragma once
// What the document's texture code needs of windows that live in the user
// interface: the Texture Bookmarks window, the texture browser page of the
// project bar, and the texture dialogs (WAD Manager, Enter Name, Texture
// Setting) and context menu. The user interface installs the hooks when it
// starts; an unset hook does nothing (and a question answers 0), as without
// a window.

#include <string>

class CBrowserTextureSet;
class CTexture;
struct CMaterialEntry;

struct TextureUiHookSet {
    // --- The Texture Bookmarks window.
    // Made (hidden) over the main window, showing the set.
    void (*createBookmarksWindow)(CBrowserTextureSet* set) = nullptr;
    void (*closeBookmarksWindow)() = nullptr;
    int (*isBookmarksWindowVisible)() = nullptr;
    void (*showBookmarksWindow)() = nullptr;
    // Its preview drawn again.
    void (*redrawBookmarksWindow)() = nullptr;

    // --- The texture browser page.
    // Makes the page under the tab "Textures" (or, when it exists, fills its
    // archive panels anew); painted at once when redraw is set.
    void (*createTextureBrowser)(int redraw) = nullptr;
    void (*destroyTextureBrowser)() = nullptr;
    // The page's panels, for the side file; -1 without a page (the side
    // file's own layout stands), a state 0 for a panel that does not exist.
    int (*browserPanelCount)() = nullptr;
    int (*browserPanelState)(int index, int& expanded, int& height1, int& height2) = nullptr;
    // The archive panels follow the WAD list and are painted again.
    void (*syncBrowserPanels)() = nullptr;
    // The archive panels drawn again.
    void (*redrawBrowserPanels)() = nullptr;
    // Stops the thumbnails' animation; 1 when it was running.
    int (*pauseBrowserAnimation)() = nullptr;
    void (*resumeBrowserAnimation)() = nullptr;
    // The Texture cell shows the texture (null: nothing).
    void (*showTextureCell)(const CTexture* texture) = nullptr;
    // The Object cell shows the object texture again.
    void (*refreshObjectCell)() = nullptr;
    // The texture is going away (null: all of them): the cells let go of it.
    void (*forgetCellTexture)(const CTexture* texture) = nullptr;

    // --- Dialogs and the context menu.
    // The WAD Manager, modal over the WAD list.
    void (*runWadManager)() = nullptr;
    // The Enter Name dialog on the text; 1 after OK (the text is the new name).
    int (*enterName)(std::string& text) = nullptr;
    // The Texture Setting dialog on the record; 1 after OK.
    int (*textureSettingDialog)(CMaterialEntry& record) = nullptr;
    // The texture context menu at the screen point; the command id chosen, 0
    // for none.
    int (*trackTextureMenu)(int x, int y) = nullptr;
};

extern TextureUiHookSet TextureUiHooks;

// The pause around a modal step: the animation resumes when it was running.
class BrowserAnimationPause {
public:
    BrowserAnimationPause();
    ~BrowserAnimationPause();
    BrowserAnimationPause(const BrowserAnimationPause&) = delete;
    BrowserAnimationPause& operator=(const BrowserAnimationPause&) = delete;

private:
    int wasRunning_ = 0;
};
