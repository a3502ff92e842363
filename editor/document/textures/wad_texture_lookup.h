#pragma once
// Texture names resolved against the open document's archives, and textures
// copied between sets.

class CTexture;
class CTextureSet;

// The first top-level texture of that name (without case) in the WAD list's
// sets in list order, then in the default set; never the bookmark set. Null
// for a null or empty name or without a document.
CTexture* FindWadTexture(const char* name);

// Deep copies of every frame of the texture added to the set with each
// frame's type letter, so an animated texture is animated again and cycling
// and sky textures keep their kind. The texture the set returned last; null
// for a null texture.
CTexture* CopyTextureInto(CTexture* texture, CTextureSet& set);

// The level model's FindTexture and GetTextureRenderInfo become these.
void InstallTextureModelCallbacks();
