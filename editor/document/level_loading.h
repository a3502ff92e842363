#pragma once
// Level loading: a level reader's items become the document's level tree.
// The tree builder reads an item with its block, its entity and its
// children; the entities' editor blocks (and the level's own, which carries
// the WAD list, the palette and the map properties) are read as they come.
// The document members that drive it (InitNewLevel, LoadLevel and
// OnLevelLoaded) are CZIVDoc's; the pieces below serve them and the tests.

class CLevelObj;
class CLevelReader;
class CVec3;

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
};
extern LoadState gLoadState;

// Opens the file with the reader and builds what it holds: the top object
// (in kLoadLevel the root group, type 0x10000 and named "Root"); never a
// non-group (a single object is wrapped into a group); null only when the
// reader could not open the file. In kLoadLevel the file's palette and WAD
// list go to the document.
CLevelObj* LoadLevelFromReader(const char* path, CLevelReader& reader, int mode);

// The object of item index with everything below it, or null.
CLevelObj* BuildObjectTree(CLevelReader& reader, int index, int mode);

// Reads an editor block of an entity of the kind (0 the world, 1 start,
// 2 light, 3 and 7 model, 4 sound, 5 sun, 6 path; above 7 and -1 the text is
// kept as the entity's own); the block comes braced ("{", the kind's number,
// the body) or plain ("light 3 {", the body). position, rotation and scale
// are the placement of the item (a braced path moves position to its first
// node). 1 when the block was understood, 0 when it ended early.
int ParseEditorSection(int kind, const char* text, int length, CLevelObj* entity, int mode, CVec3* position,
                       CVec3* rotation, CVec3* scale, CLevelReader* reader);

// The "Load error" box for the item (-1: the file itself): false when the
// user cancelled the load.
bool ReportReaderError(CLevelReader& reader, int index);

// A percentage as a byte: the product with 2.55 rounded to hundredths, then
// raised to the next whole number (0 gives 0, 50 gives 128, 100 gives 255).
int PercentToByte(float percent);
// Three percentages of a text; false when it holds fewer than three numbers.
bool PercentToByte(const char* text, int* red, int* green, int* blue);
