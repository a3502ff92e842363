#pragma once
// The texture windows the document asks for through TextureUiHooks: the
// Textures page of the project bar, the Texture Bookmarks window, and the
// WAD Manager, Texture Setting and Enter Name dialogs. Installed by the main
// frame while it exists.
#include "platform/ui/menu_model.h"

class CProjectBar;
class QWidget;
class CTextureBookmarksWnd;

namespace plat {
class CommandTarget;
}

// route: what the texture context menu asks about its items' states (the
// main frame).
void InstallTextureWindows(QWidget* frame, CProjectBar* bar, plat::CommandTarget* route);
void RemoveTextureWindows();

// The bookmarks window of the open document, or null.
CTextureBookmarksWnd* GetTextureBookmarksWindow();

// The texture context menu ("TextuteContext").
plat::MenuPtr MakeTextureContextMenu();
