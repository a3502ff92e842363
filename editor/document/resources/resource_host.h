#pragma once
// What the resource list and the script scanner need of the document that
// owns them: the level's name, the project tree, the modified flag, the
// status bar, message boxes and level loading's importers. The document
// overrides what it has; the defaults serve without windows (the level's path
// and modified flag through theDocument, messages through the window layer's
// message box, no tree, no importers).

#include <memory>
#include <string>

class CLevelObj;
class CResourceEntry;

class IResourceHost {
public:
    virtual ~IResourceHost() = default;

    // The open level's full path; null while it has none.
    virtual const char* LevelPath() const;
    // The game's main script, the only one a level may name ("rizodo.skr").
    virtual const char* DefaultScriptName() const;

    // The project tree's items follow the list, and the tree is rebuilt
    // after the main script was scanned.
    virtual void ResourceAdded(CResourceEntry* entry);
    virtual void ResourceRemoved(CResourceEntry* entry);
    virtual void BuildProjectTree(bool redraw);

    virtual void SetModified();
    virtual void SetStatusText(int paneId, const char* text);
    // The string id's text with "%1" replaced by the argument.
    virtual int MessageBoxId(int id, const char* argument);
    // A question with two string-id buttons; the id of the pressed one, 0 for
    // none.
    virtual int ButtonMessageBox(const std::string& text, int firstButton, int secondButton);

    // A mesh object made from a model or terrain file, and the group of a
    // level source read whole; null when the file gives none.
    virtual std::unique_ptr<CLevelObj> ImportModel(const char* path);
    virtual std::unique_ptr<CLevelObj> LoadLevelGroup(const char* path);
};

// The defaults, for owners that bring no host.
IResourceHost& DefaultResourceHost();
