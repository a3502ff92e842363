#pragma once
// The texture windows the document asks for through TextureUiHooks: the
// Textures page of the project bar, the Texture Bookmarks window, and the
// WAD Manager, Texture Setting and Enter Name dialogs. Installed by the main
// frame while it exists.
class CProjectBar;
class QWidget;
class CTextureBookmarksWnd;

void InstallTextureWindows(QWidget* frame, CProjectBar* bar);
void RemoveTextureWindows();

// The bookmarks window of the open document, or null.
CTextureBookmarksWnd* GetTextureBookmarksWindow();
