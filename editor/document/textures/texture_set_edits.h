#pragma once
// Textures added to, removed from and renamed in the document's sets, with
// the selection state and the 3-D renderer kept in step.

class CTexImage;
class CTexture;
class CTextureSet;

// The file name without folder and extension, cut to 15 characters, must be
// no texture's or frame's name in the set (without case); else "Double name"
// is shown and 0 returned.
int CheckTextureNameFree(const char* pathOrName, CTextureSet* set);

// 0 when the image object itself is in the set. Else the set takes the
// image's levels as a texture of the letter at the index (-1: the set
// chooses); the texture the set returned gets its thumbnail and, unless it
// has one, a renderer handle. 1.
int AddTextureToSet(CTexImage* image, int letter, CTextureSet* set, int index);

// 0 when the texture is not in the set. Else it is forgotten by the
// selection, gives its renderer handle back, leaves the set and goes to
// *removed (when given) or is destroyed. 1.
int RemoveTextureFromSet(CTexture* texture, CTextureSet* set, CTexture** removed);

// 0 when the texture is not in the set or the name is taken. A texture whose
// new name asks for another kind (a '*', "sky" or frame name) is rebuilt at
// its list position. 1.
int RenameTexture(CTexture* texture, CTextureSet* set, const char* newName);
