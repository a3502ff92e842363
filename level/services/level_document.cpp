/*
 * Defines the level model's own parts of the document: the single theDocument pointer, the
 * modified flag and the material table. It also defines defaults for the hooks the editor's
 * document overrides, which answer null, 0 or 0.0 and change nothing. Constructing a document
 * makes it theDocument, and the free functions at the end reach the document only through that
 * pointer. They answer 0, 0.0 or null with no effect while it is null, and they split packed
 * colours into channels.
 */
#include "level/services/level_document.h"

#include <strings.h>

CLevelDocument* theDocument = nullptr;

CLevelDocument::CLevelDocument() {
    // A document made later replaces an earlier one as theDocument.
    theDocument = this;
}

CLevelDocument::~CLevelDocument() {
    // The check keeps the destruction of an older document from clearing a newer one that has
    // since become theDocument.
    if (theDocument == this) theDocument = nullptr;
}

void CLevelDocument::SetModifiedFlag(int modified) {
    modifiedFlag_ = modified;
}

int CLevelDocument::IsModified() const {
    return modifiedFlag_;
}

CMaterialEntry* CLevelDocument::FindMaterial(const char* name) {
    if (!name) return nullptr;
    // A linear scan that returns the first key matching without regard to case, so "Wall" and
    // "WALL" find the same entry.
    for (CMaterialEntry& entry : materials)
        if (strcasecmp(entry.key, name) == 0) return &entry;
    return nullptr;
}

CMaterialEntry* CLevelDocument::SetMaterial(const CMaterialEntry& entry) {
    // Copied field by field so that both names stay terminated whatever the
    // caller put in them.
    CTextureApply apply = entry.apply;
    CopyNameField(apply.name, entry.apply.name, sizeof apply.name);
    // The lookup goes by key without regard to case, so an existing entry keeps its stored key's
    // spelling and only its apply record is replaced.
    CMaterialEntry* stored = FindMaterial(entry.key);
    if (!stored) {
        // emplace_back may reallocate the vector, which invalidates every pointer returned earlier
        // by FindMaterial or SetMaterial.
        materials.emplace_back();
        stored = &materials.back();
        CopyNameField(stored->key, entry.key, sizeof stored->key);
    }
    // This runs for both a found entry and a new one, so a new entry gets its key first and then
    // the copied record.
    stored->apply = apply;
    return stored;
}

// From here to the free forms are the default hooks: each answers nothing and has no effect until
// an override replaces it.
const fname_t* CLevelDocument::GetLevelPath() const {
    return nullptr;
}

void CLevelDocument::SetLevelPath(const char*) {}

const char* CLevelDocument::GetPaletteFileName() const {
    return nullptr;
}

const char* CLevelDocument::GetMainScriptName() const {
    return nullptr;
}

int CLevelDocument::GetNexus() const {
    return 0;
}

float CLevelDocument::GetSunAzimuth() const {
    return 0.0f;
}

float CLevelDocument::GetSunElevation() const {
    return 0.0f;
}

uint32_t CLevelDocument::GetFogColor(int) const {
    return 0;
}

uint32_t CLevelDocument::GetSunColor() const {
    return 0;
}

uint32_t CLevelDocument::GetAmbientColor() const {
    return 0;
}

int CLevelDocument::GetWadCount() const {
    return 0;
}

const fname_t* CLevelDocument::GetWadEntry(int) const {
    return nullptr;
}

int CLevelDocument::GetBookmarkCount() const {
    return 0;
}

const char* CLevelDocument::GetBookmarkName(int) const {
    return nullptr;
}

int CLevelDocument::GetBrowserPanelCount() const {
    return 0;
}

int CLevelDocument::GetBrowserPanelState(int, int&, int&, int&) const {
    return 0;
}

CResourceEntry* CLevelDocument::AddResource(const char*) {
    return nullptr;
}

void CLevelDocument::ReleaseResource(CResourceEntry*) {}

void CLevelDocument::ReleaseResourceByName(const char*) {}

int CLevelDocument::LoadResource(CResourceEntry*, int) {
    return 0;
}

int CLevelDocument::IsObjectsTreeShown() const {
    return 0;
}

void CLevelDocument::AddObjectTreeItems(CLevelObj*, CLevelObj*) {}

void CLevelDocument::RemoveObjectTreeItems(CLevelObj*, CLevelObj*) {}

void CLevelDocument::UpdateObjectTreeMarks(CLevelObj*) {}

void CLevelDocument::SelectTreeItem(TreeItemRecord*, int) {}

void CLevelDocument::SetTreeItemBold(TreeItemRecord*, int, int) {}

void CLevelDocument::SetTreeItemImage(TreeItemRecord*, int) {}

void CLevelDocument::RestoreTreeItemImage(TreeItemRecord*) {}

void CLevelDocument::SetTreeItemText(TreeItemRecord*, const char*) {}

void CLevelDocument::SetStatusPaneText(int, const char*) {}

void CLevelDocument::CreatePropertiesWindow(CLevelObj**) {}

int CLevelDocument::IsPropertiesWindowVisible() const {
    return 0;
}

void CLevelDocument::ShowPropertyPages() {}

void CLevelDocument::RefreshPropertyPage() {}

void CLevelDocument::DropObjectPages(CLevelObj*) {}

void CLevelDocument::ReleaseHeldObjects(CLevelObj*) {}

int CLevelDocument::HasPreviewCell() const {
    return 0;
}

void CLevelDocument::ShowPreviewTexture(const ITextureEntry*) {}

// --- Free forms.

namespace {

// Red is the low byte, green bits 8–15 and blue bits 16–23, as in 0x00BBGGRR. For 0x12345678: red
// 0x78, green 0x56, blue 0x34, and the result is 0x345678 with the top byte dropped. A null
// channel pointer is skipped.
uint32_t Unpack(uint32_t packed, int* red, int* green, int* blue) {
    if (red) *red = int(packed & 0xFF);
    if (green) *green = int(packed >> 8 & 0xFF);
    if (blue) *blue = int(packed >> 16 & 0xFF);
    return packed & 0xFFFFFF;
}

}  // namespace

int GetNexus() {
    return theDocument ? theDocument->GetNexus() : 0;
}

float GetSunAzimuth() {
    return theDocument ? theDocument->GetSunAzimuth() : 0.0f;
}

float GetSunElevation() {
    return theDocument ? theDocument->GetSunElevation() : 0.0f;
}

uint32_t GetFogColor(int index, int* red, int* green, int* blue) {
    // With no document, or an index outside 0 to 3, it returns 0 before Unpack, so the caller's
    // channel variables keep their values.
    if (!theDocument || index < 0 || index > 3) return 0;
    return Unpack(theDocument->GetFogColor(index), red, green, blue);
}

uint32_t GetSunColor(int* red, int* green, int* blue) {
    if (!theDocument) return 0;
    return Unpack(theDocument->GetSunColor(), red, green, blue);
}

uint32_t GetAmbientColor(int* red, int* green, int* blue) {
    if (!theDocument) return 0;
    return Unpack(theDocument->GetAmbientColor(), red, green, blue);
}

const char* GetMainScriptName() {
    return theDocument ? theDocument->GetMainScriptName() : nullptr;
}

const char* GetPaletteFileName() {
    return theDocument ? theDocument->GetPaletteFileName() : nullptr;
}

CResourceEntry* AddResource(const char* fileName) {
    // A null file name never reaches the hook; the result is null as with no document.
    return theDocument && fileName ? theDocument->AddResource(fileName) : nullptr;
}

void ReleaseResource(CResourceEntry* entry) {
    if (theDocument && entry) theDocument->ReleaseResource(entry);
}

void ReleaseResourceByName(const char* fileName) {
    if (theDocument && fileName) theDocument->ReleaseResourceByName(fileName);
}

void SetStatusPaneText(int paneId, const char* text) {
    // A null text reaches the document as "".
    if (theDocument) theDocument->SetStatusPaneText(paneId, text ? text : "");
}

void SetDocumentModified() {
    // Without an open document nothing is marked.
    if (theDocument) theDocument->SetModifiedFlag(1);
}
