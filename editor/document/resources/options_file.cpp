/*
 * Applies the keyword lines of a file such as options.scr to the settings objects, gViewInput and
 * gStartupOptions. kKeys pairs each keyword with a function that parses the value text and stores
 * it. ReadScrFile hashes the first token of each line and calls the first row whose precomputed
 * hash matches; it ignores unknown keys and lines starting with ';'. The keyword and hash arrays
 * are built once from kKeys on first use, so index i means the same key in all three. A key given
 * twice takes the value of its later line.
 */
#include "editor/document/resources/options_file.h"

#include <array>

#include "editor/document/commands/shortcut_table.h"
#include "editor/document/modes/view_input.h"
#include "editor/document/resources/resource_path.h"
#include "editor/document/resources/scr_values.h"
#include "editor/document/settings/settings_store.h"
#include "level/services/settings_records.h"
#include "library/lex.h"

StartupOptions gStartupOptions;

namespace {

// Bits outside this mask are cleared from every recompute value read.
constexpr int32_t kRecomputeMask = 0xEE00EE;

template <int N>
void Folder(const char* text, char (&folder)[N], int32_t* setFlag) {
    ScrString(text, folder, N);
    // Even a value that could not be read marks a derived folder as given.
    if (setFlag) *setFlag = 1;
}

// A value that ScrBits rejects leaves the word unchanged, so the default or an earlier line's
// value stays.
void Recompute(const char* text, int32_t& word) {
    int32_t value = 0;
    if (ScrBits(text, value)) word = value & kRecomputeMask;
}

// Yes sets the modifier and turns the plain-drag switch off; no only turns the switch on and keeps
// the modifier. Both keys write the same fields, so the later line wins: CopyDragCtrl yes, then
// CopyDragShift no, leaves the Ctrl modifier with the switch at 1.
void CopyDrag(const char* text, int32_t modifier) {
    if (ScrBool(text)) {
        gStartupOptions.copyDragModifier = modifier;
        gStartupOptions.plainDragSwitch = 0;
    } else {
        gStartupOptions.plainDragSwitch = 1;
    }
}

// The apply functions are captureless lambdas, which convert to this plain function pointer.
struct KeyRow {
    ScrKeyword keyword;
    void (*apply)(const char* text);
};

// Return the folder and session preferences of the two settings objects that the table's functions
// write.
CFolderPrefs& F() {
    return theSettings.folders;
}
CSessionPrefs& S() {
    return gSettings.session;
}

// The keywords are matched by hash only, and the row order here is the order ScrKeywords reports.
const KeyRow kKeys[] = {
    {{"ModelsFolder", ScrValueKind::kString},
     [](const char* t) { Folder(t, F().modelsFolder, &F().modelsValid); }},
    {{"CompiledLevelsFolder", ScrValueKind::kString},
     [](const char* t) { Folder(t, F().lvcsFolder, &F().lvcsValid); }},
    {{"TerrainsFolder", ScrValueKind::kString},
     [](const char* t) { Folder(t, F().terrainsFolder, &F().terrainsValid); }},
    {{"SpritesFolder", ScrValueKind::kString},
     [](const char* t) { Folder(t, F().spritesFolder, &F().spritesValid); }},
    {{"SoundsFolder", ScrValueKind::kString},
     [](const char* t) { Folder(t, F().soundsFolder, &F().soundsValid); }},
    {{"PrefabsFolder", ScrValueKind::kString}, [](const char* t) { Folder(t, F().prefabsFolder, nullptr); }},
    {{"WadsFolder", ScrValueKind::kString}, [](const char* t) { Folder(t, F().wadsFolder, nullptr); }},
    {{"CompilerOptions", ScrValueKind::kString},
     [](const char* t) {
         // The copy is bounded by the buffer's size.
         ScrString(t, theSettings.build.compilerOptions, sizeof theSettings.build.compilerOptions);
     }},
    {{"WriteSourceVersion", ScrValueKind::kBool}, [](const char* t) { S().writeSourceVersion = ScrBool(t); }},
    {{"WriteSourceExtras", ScrValueKind::kBool}, [](const char* t) { S().writeSourceExtras = ScrBool(t); }},
    {{"WadListing", ScrValueKind::kBool}, [](const char* t) { S().wadListing = ScrBool(t); }},
    {{"ExtractMipLevels", ScrValueKind::kBool}, [](const char* t) { S().extractMipLevels = ScrBool(t); }},
    {{"MoveRecompute", ScrValueKind::kBits}, [](const char* t) { Recompute(t, S().moveRecompute); }},
    {{"RotateRecompute", ScrValueKind::kBits}, [](const char* t) { Recompute(t, S().rotateRecompute); }},
    {{"ScaleRecompute", ScrValueKind::kBits}, [](const char* t) { Recompute(t, S().scaleRecompute); }},
    {{"GroupMoveRecompute", ScrValueKind::kBits},
     [](const char* t) { Recompute(t, S().groupMoveRecompute); }},
    {{"GroupRotateRecompute", ScrValueKind::kBits},
     [](const char* t) { Recompute(t, S().groupRotateRecompute); }},
    {{"GroupScaleRecompute", ScrValueKind::kBits},
     [](const char* t) { Recompute(t, S().groupScaleRecompute); }},
    {{"VertexRecompute", ScrValueKind::kBits}, [](const char* t) { Recompute(t, S().vertexRecompute); }},
    {{"ScopeRecompute", ScrValueKind::kBits}, [](const char* t) { Recompute(t, S().scopeRecompute); }},
    {{"ProjectBarOption", ScrValueKind::kBool}, [](const char* t) { S().projectBarOption = ScrBool(t); }},
    {{"ViewList", ScrValueKind::kBool}, [](const char* t) { S().viewListEnabled = ScrBool(t); }},
    {{"UndoDepth", ScrValueKind::kInt},
     [](const char* t) {
         // A depth outside 1 to 16 becomes 1 rather than the nearer limit, so both 0 and 20 give
         // 1.
         const int32_t depth = ScrInt(t);
         S().undoDepth = depth < 1 || depth > 16 ? 1 : depth;
     }},
    {{"SortTextures", ScrValueKind::kBool}, [](const char* t) { S().sortTextures = ScrBool(t); }},
    {{"KeepNamedBlobs", ScrValueKind::kBool}, [](const char* t) { S().keepNamedBlobs = ScrBool(t); }},
    {{"KeepWindowPlacement", ScrValueKind::kBool},
     [](const char* t) { S().keepWindowPlacement = ScrBool(t); }},
    {{"KeepBarStates", ScrValueKind::kBool}, [](const char* t) { S().keepBarStates = ScrBool(t); }},
    {{"ThinScrollBarWidth", ScrValueKind::kInt},
     [](const char* t) {
         // A width outside 4 to 16 is ignored and keeps the previous value; an odd width in range
         // is rounded down to even, so 7 gives 6.
         const int32_t width = ScrInt(t);
         if (width >= 4 && width <= 16) gStartupOptions.thinScrollBarWidth = width & ~1;
     }},
    {{"PickSameType", ScrValueKind::kInt}, [](const char* t) { gViewInput.pickSameType = ScrInt(t); }},
    {{"CopyDragCtrl", ScrValueKind::kBool}, [](const char* t) { CopyDrag(t, kKeyCtrl); }},
    {{"CopyDragShift", ScrValueKind::kBool}, [](const char* t) { CopyDrag(t, kKeyShift); }},
};
constexpr size_t kKeyCount = std::size(kKeys);

const std::array<ScrKeyword, kKeyCount>& Keywords() {
    // Built on the first call; C++ guarantees that a function-local static is initialised once.
    static const std::array<ScrKeyword, kKeyCount> words = [] {
        std::array<ScrKeyword, kKeyCount> out{};
        for (size_t i = 0; i < kKeyCount; ++i) out[i] = kKeys[i].keyword;
        return out;
    }();
    return words;
}

const std::array<uint32_t, kKeyCount>& KeyHashes() {
    static const std::array<uint32_t, kKeyCount> hashes = [] {
        std::array<uint32_t, kKeyCount> out{};
        for (size_t i = 0; i < kKeyCount; ++i) {
            const char* word = kKeys[i].keyword.word;
            // Only the first token is hashed, in the same way ReadScrFile hashes a line's key, so
            // the two hashes agree for the same word.
            out[i] = ScrKeyHash(word, CLex::GetFirstTokenSize(word, nullptr));
        }
        return out;
    }();
    return hashes;
}

}  // namespace

std::span<const ScrKeyword> ScrKeywords() {
    return Keywords();
}

// A missing or empty file returns false and changes nothing.
bool ReadScrFile(const char* name) {
    long size = 0;
    const std::unique_ptr<unsigned char[]> text = ReadResourceFile(name, &size);
    if (!text || size <= 0) return false;
    CLex lex(reinterpret_cast<const char*>(text.get()), size);
    const auto& hashes = KeyHashes();
    while (const char* line = lex.getNextLine()) {
        // Token 0 is the key; a line without one, or one starting with ';', is skipped.
        const char* key = CLex::GetTokenPos(line, 0, static_cast<const char*>(nullptr));
        if (!key || *key == ';') continue;
        const uint32_t hash = ScrKeyHash(key, CLex::GetFirstTokenSize(key, nullptr));
        // The second token may be null for a line that has only a key; it is passed on as it
        // stands.
        const char* value = CLex::GetTokenPos(key, 1, static_cast<const char*>(nullptr));
        for (size_t i = 0; i < kKeyCount; ++i) {
            // The loop stops at the first row with an equal hash, so if two keywords hashed alike,
            // only the earlier row would ever apply.
            if (hashes[i] == hash) {
                kKeys[i].apply(value);
                break;
            }
        }
    }
    // True once the file was read, even if no line matched a key.
    return true;
}
