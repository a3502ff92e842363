#pragma once
// Level loading: a level reader's items become the document's level tree.
// The tree builder reads an item with its block, its entity and its
// children; the entities' editor blocks (and the level's own, which carries
// the WAD list, the palette and the map properties) are read as they come.
// The document members that drive it (InitNewLevel, LoadLevel and
// OnLevelLoaded) are CZIVDoc's; the pieces below serve them and the tests.

#include <memory>

#include "editor/document/files/editor_section.h"

class CLevelObj;
class CLevelReader;

// Load modes: the level itself; an import into the open level (a prefab:
// no start positions, no unknown entity kinds, no world or sun block); a
// resource shown in views (no entities, no editor blocks).
inline constexpr int kLoadLevel = 0;
inline constexpr int kLoadImport = 1;
inline constexpr int kLoadResource = 2;

// The state of the load in progress, reset at the start of every load:
// abort (Cancel in an error box: every further item is passed over), quiet
// ("Yes to all": no further error boxes), and the loading flag.
struct LoadState {
    int abort = 0;
    int errorsQuiet = 0;
    int loading = 0;
    // The objects the file says it holds (its reader's count), 0 when it
    // does not say.
    int fileObjects = 0;
};
extern LoadState gLoadState;

// The reader of a level file, chosen by its extension (any letter case):
// ".$$m" and ".map" brush maps and compiler exports, ".lvx" level sources,
// ".qle" text dumps; null for any other file.
std::unique_ptr<CLevelReader> MakeLevelReader(const char* path);

// Opens the file with the reader and builds what it holds: the top object
// (in kLoadLevel the root group, type 0x10000 and named "Root"); never a
// non-group (a single object is wrapped into a group); null only when the
// reader could not open the file. In kLoadLevel the file's palette and WAD
// list go to the document.
CLevelObj* LoadLevelFromReader(const char* path, CLevelReader& reader, int mode);

// The object of item index with everything below it, or null.
CLevelObj* BuildObjectTree(CLevelReader& reader, int index, int mode);

// The "Load error" box for the item (-1: the file itself): false when the
// user cancelled the load.
bool ReportReaderError(CLevelReader& reader, int index);
