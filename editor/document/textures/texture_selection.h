#pragma once
// The texture the user works with: the current texture (what Apply lays on
// faces), the texture under the pointer in the browser (hover), the set whose
// panel was right-clicked (clicked set) and the texture of the selected
// object's surface. All point into the document's sets; one document at a
// time, user-interface thread only.

struct CMaterialEntry;
class CTexture;
class CTextureSet;

struct TextureSelection {
    CTexture* current = nullptr;
    CTexture* hover = nullptr;
    CTextureSet* clickedSet = nullptr;
    CTexture* objectTexture = nullptr;
};

extern TextureSelection gTextureSelection;

// Current := texture, shown in the Texture cell; the clicked set cleared.
void SelectTexture(CTexture* texture);
void ShowHoverTexture(CTexture* texture);
void ShowCurrentTextureName();
void ClearTextureSelection();
void ClearClickedSet();
// Clears the object, current and hover texture where they are the texture
// (all three for null); the browser's cells let go of it.
void ForgetTexture(const CTexture* texture);

// The record Apply lays on faces: key and name the texture's, the material
// table's values for it, else the defaults of its name.
CMaterialEntry BuildMaterialRecord(const CTexture& texture);

// Lays the texture on the current object (one undo step), else on every
// member of a multiple selection (one step for all), then redraws. A group
// is applied to without an undo record.
void ApplyTexture(CTexture* texture);
