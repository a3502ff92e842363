#pragma once
// The selection beyond the single current object of the tree state: the
// members of a multiple selection with their saved colour indexes, the
// object shown in the Object Properties window and the texture of the
// selected object's faces. Process-wide, one document at a time. The
// document's selection operations (CLevelDocument, level_document.h) keep
// them and what the Objects tree, the Object Properties window, the preview
// cell and the status bar show in step.

#include <cstdint>
#include <vector>

class CLevelObj;
class ITextureEntry;

struct SelectionState {
    // The multiple selection in the order added; all share one parent.
    std::vector<CLevelObj*> members;
    // Each member's own colour index, put back when it leaves.
    std::vector<uint8_t> savedColors;
    // The object shown in the Object Properties window.
    CLevelObj* propertiesObject = nullptr;
    // The texture of the selected object's faces (preview cell).
    const ITextureEntry* currentTexture = nullptr;
};

extern SelectionState gSelection;

// Forgets the member list, the properties object and the current texture
// without touching the objects (their tree is going away).
void ForgetSelectionLists();

// Makes the face the object's selected face and redraws the document's
// views when that changed; 0 for no object.
int SelectObjectFace(CLevelObj* object, int face);

// The current object's surface texture taken again and shown in the preview
// cell: the selected face's, else the one all faces share; none for mixed or
// unknown textures, objects without faces or no current object. Every path
// that changes the current object, its selected face or its face textures
// ends here.
void RefreshSelectedTexture();

// The editor colour table's palette index of a colour record, or -1 for a
// record outside the table.
int EditorColorIndex(int record);
