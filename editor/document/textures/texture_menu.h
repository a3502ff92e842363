#pragma once
// The texture context menu of the browser and the bookmarks window, and its
// commands on the hover texture, the current texture and the clicked set.
// The command table's texture commands reach the same functions.

// Menu ids.
inline constexpr unsigned kCmdApplyTexture = 32843;
inline constexpr unsigned kCmdTextureBookmarks = 32848;
inline constexpr unsigned kCmdTextureManager = 32851;
inline constexpr unsigned kCmdTextureSettings = 32932;
inline constexpr unsigned kCmdAddTexture = 32933;
inline constexpr unsigned kCmdRemoveTexture = 32934;
inline constexpr unsigned kCmdRenameTexture = 32940;
inline constexpr unsigned kCmdExtractTexture = 32941;
inline constexpr unsigned kCmdAddToBookmarks = 32960;
inline constexpr unsigned kCmdSaveWad = 32963;
inline constexpr unsigned kCmdBrowser64 = 32995;
inline constexpr unsigned kCmdBrowserActualSize = 32996;
inline constexpr unsigned kCmdBrowser32 = 32997;
inline constexpr unsigned kCmdBrowserTextureName = 32998;
inline constexpr unsigned kCmdBrowserTextureNameOnly = 32999;

class CTexture;
class CTextureSet;

// With the animation paused: the texture becomes the hover texture and the
// set the clicked set, the menu is shown at (x, y + 1) and the command chosen
// runs. The id chosen, 0 for none.
unsigned ShowTextureMenu(int x, int y, CTextureSet* set, CTexture* texture);
// Runs one of the menu's commands; false for another id.
bool RunTextureCommand(unsigned id);

// The commands.
void ApplyTextureCommand();
void TextureSettingsCommand();
void AddTexturesCommand();
void RemoveTextureCommand();
void RenameTextureCommand();
void ExtractTextureCommand();
void AddToBookmarksCommand();
void SaveWadCommand();

// What the enable rules ask: the clicked set's kind (0 none, 1 the default
// set, 2 the bookmark set, 3 an archive of the list), whether it holds
// textures, whether there is a hover and a current texture.
int ClickedSetKind();
int ClickedSetHasTextures();
int HasHoverTexture();
int HasCurrentTexture();
