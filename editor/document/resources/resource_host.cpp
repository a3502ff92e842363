/*
 * Gives IResourceHost's default behaviour for owners without windows. The level path comes through
 * theDocument, and the modified flag, status text and message boxes go through free functions. The
 * project tree and the importers do nothing.
 */
#include "editor/document/resources/resource_host.h"

#include "editor/document/resources/resource_messages.h"
#include "level/objects/level_object.h"
#include "level/services/level_document.h"
#include "library/file_name.h"

const char* IResourceHost::LevelPath() const {
    // Null when no document is open or when the open one has no level path yet.
    const fname_t* path = theDocument ? theDocument->GetLevelPath() : nullptr;
    return path ? path->GetFullPath() : nullptr;
}

const char* IResourceHost::DefaultScriptName() const {
    return "rizodo.skr";
}

void IResourceHost::ResourceAdded(CResourceEntry*) {}

void IResourceHost::ResourceRemoved(CResourceEntry*) {}

void IResourceHost::BuildProjectTree(bool) {}

void IResourceHost::SetModified() {
    SetDocumentModified();
}

void IResourceHost::SetStatusText(int paneId, const char* text) {
    SetStatusPaneText(paneId, text);
}

int IResourceHost::MessageBoxId(int id, const char* argument) {
    return ResourceMessageBox(id, argument);
}

int IResourceHost::ButtonMessageBox(const std::string& text, int firstButton, int secondButton) {
    return ResourceQuestionBox(text, firstButton, secondButton);
}

// The default imports nothing, so with this host LoadResource loads no model, terrain or compiled
// level.
std::unique_ptr<CLevelObj> IResourceHost::ImportModel(const char*) {
    return nullptr;
}

std::unique_ptr<CLevelObj> IResourceHost::LoadLevelGroup(const char*) {
    return nullptr;
}

IResourceHost& DefaultResourceHost() {
    // One shared instance, made on first use, serves every list built without a host.
    static IResourceHost host;
    return host;
}
