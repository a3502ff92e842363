/*
 * Writes the editor side file through CLevelTextFile, and builds a comparison text from the same
 * document state. WriteEditorFile calls the section writers in a fixed order (materials,
 * bookmarks, browser panels, views, view sets, then objects) and commits only at the end; a failed
 * Open or Commit copies the file's failure out. The objects section comes either from the live
 * object tree (WriteObjectStates) or from the side file already on disk (ObjectsSectionOnDisk).
 * SideFileWork writes the materials, bookmarks, view sets and object flags as compact text with
 * %.9g reals, with no layout data, so two such texts can be compared directly.
 */
#include "level/files/side_file_writer.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "level/files/companion_files.h"
#include "level/files/level_text_file.h"
#include "level/files/level_text_format.h"
#include "level/objects/group_object.h"
#include "level/objects/level_object.h"
#include "level/services/level_document.h"
#include "level/services/level_file_services.h"
#include "level/services/level_state.h"
#include "level/services/settings_records.h"
#include "level/services/view_state.h"
#include "library/file.h"
#include "library/file_name.h"

namespace {

// Where the "objects" entries start a new line.
constexpr long kObjectsLineLength = 82;

// A material value: rounded to thousandths, then "%f".
std::string MaterialValue(float v) {
    return FormatLevelFixed6(RoundLevelValue(v, kRoundThousandths));
}

// Each vector is written as " (x y z)", in the order given, for example the eye, the target and
// the up vector of a view.
void WriteVectors(CLevelTextFile& file, const CVec3& a, const CVec3& b, const CVec3& c) {
    for (const CVec3* v : {&a, &b, &c}) file.Print(" (%s)", FormatLevelVector(*v).c_str());
}

void WriteMaterials(CLevelTextFile& file, const CLevelDocument& doc) {
    // An empty material list writes no "mtrl" section at all, not even its braces.
    if (doc.materials.empty()) return;
    file.Write("\nmtrl {\n");
    for (const CMaterialEntry& entry : doc.materials) {
        const CTextureApply& a = entry.apply;
        file.Print("\t%s", LevelTextureNameOrNoName(entry.key).c_str());
        // The double blanks split each entry into three groups: the texture name, then the
        // placement (offsets, scales, angle), then ambient, albedo and the flags. Every real is
        // first rounded to thousandths.
        file.Print(" (%s  %s %s %s %s %s  %s %s %u)\n", LevelTextureNameOrNoName(a.name).c_str(),
                   MaterialValue(a.xOffset).c_str(), MaterialValue(a.yOffset).c_str(),
                   MaterialValue(a.xScale).c_str(), MaterialValue(a.yScale).c_str(),
                   MaterialValue(a.angle).c_str(), MaterialValue(a.ambient).c_str(),
                   MaterialValue(a.albedo).c_str(), unsigned(a.flags));
    }
    file.Write("}\n");
}

void WriteBookmarks(CLevelTextFile& file, const CLevelDocument& doc) {
    const int count = doc.GetBookmarkCount();
    if (count <= 0) return;
    file.Write("\nbookmarks {\n");
    for (int i = 0; i < count; ++i)
        file.Print("\t%s\n", LevelTextureNameOrNoName(doc.GetBookmarkName(i)).c_str());
    file.Write("}\n");
}

void WriteBrowserPanels(CLevelTextFile& file, const CLevelDocument& doc) {
    const int count = doc.GetBrowserPanelCount();
    // The one section written even when it is empty. Its first line is five zeros and the panel
    // count. A panel whose state cannot be read gets no line, so there can be fewer lines than the
    // count says.
    file.Write("\ntexview {\n");
    file.Print("\t0 0 0 0 0 %d\n", count);
    for (int i = 0; i < count; ++i) {
        int expanded = 0, height1 = 0, height2 = 0;
        if (doc.GetBrowserPanelState(i, expanded, height1, height2))
            file.Print("\t%d %d %d\n", expanded, height1, height2);
    }
    file.Write("}\n");
}

// Gives each of the four known view kinds its own counter, 0 to 3; any other kind gives -1.
int ViewKindSlot(int32_t kind) {
    switch (kind) {
        case kViewTop:
            return 0;
        case kViewSide:
            return 1;
        case kViewFront:
            return 2;
        case kView3D:
            return 3;
        default:
            return -1;
    }
}

void WriteViews(CLevelTextFile& file) {
    if (!gSettings.general.saveWinPositions) return;
    OpenViewInfo views[kViewTableSlots];
    bool open[kViewTableSlots] = {};
    bool any = false;
    for (int slot = 0; slot < kViewTableSlots; ++slot)
        any |= open[slot] = GetOpenView(slot, views[slot]) != 0;
    if (!any) return;
    file.Write("\nview {\n");
    int numbers[4] = {};
    for (int slot = 0; slot < kViewTableSlots; ++slot) {
        if (!open[slot]) continue;
        const OpenViewInfo& v = views[slot];
        const int kindSlot = ViewKindSlot(v.kind);
        // A view of an unknown nonzero kind is left out; a view of kind 0 is written with the
        // number 0.
        if (kindSlot < 0 && v.kind != 0) continue;
        // Numbers count up per kind: for example, two top views and one side view are written as
        // :1, :2 and :1.
        const int number = kindSlot < 0 ? 0 : ++numbers[kindSlot];
        file.Print("\t\"%s\":%d", LevelQuotedText(v.caption.c_str()).c_str(), number);
        WriteVectors(file, v.eye, v.target, v.up);
        // The second pair is always written as zeros for open views; view sets write their stored
        // values in that place.
        file.Print(" %s (%d %d) (%d %d)", FormatLevelReal(v.zoom).c_str(), int(v.scrollX), int(v.scrollY), 0,
                   0);
        file.Print(" [%s]", FormatLevelReal(v.viewDepth).c_str());
        // The frame style (in hex) and the frame rectangle follow only when the frame style is
        // nonzero.
        if (v.frameStyle != 0)
            file.Print(" : %x (%d %d) (%d %d)", unsigned(v.frameStyle), int(v.left), int(v.top), int(v.right),
                       int(v.bottom));
        file.Write("\n");
    }
    file.Write("}\n");
}

void WriteViewSets(CLevelTextFile& file, const CLevelDocument& doc) {
    if (doc.savedViews.empty()) return;
    file.Write("\nvlist {\n");
    for (const SavedViewSetting& set : doc.savedViews) {
        // Only sets whose valid field is exactly 1 are written; SideFileWork applies the same
        // test, so the two agree on which sets exist.
        if (set.valid != 1) continue;
        file.Print("\t\"%s\" {\n", LevelQuotedText(set.name).c_str());
        for (const ViewState& s : set.states) {
            file.Print("\t\t%d:%d", int(s.viewKind), 1);
            WriteVectors(file, s.eye, s.target, s.up);
            // The stored scroll values are whole numbers kept as reals.
            file.Print(" %s (%d %d) (%d %d)", FormatLevelReal(s.zoom).c_str(),
                       int(LevelWholeNumber(s.scrollX)), int(LevelWholeNumber(s.scrollY)),
                       int(s.reserved1[0]), int(s.reserved1[1]));
            file.Print(" [%s]\n", FormatLevelReal(s.viewDepth).c_str());
        }
        file.Write("\t}\n");
    }
    file.Write("}\n");
}

// Carried through the ForEach callbacks: the file, and the byte offset where the current line of
// "objects" entries began.
struct ObjectEntriesState {
    CLevelTextFile* file;
    long lineStart;
};

int WriteObjectEntry(CLevelObj* object, void* user) {
    auto& st = *static_cast<ObjectEntriesState*>(user);
    // Only groups other than the root have items that open.
    const bool group = IsObjFamily(object->type, OBJ_GROUP);
    const int expanded = group && IsTreeItemExpanded(object) ? 1 : 0;
    // An object that is neither open nor flagged writes no entry.
    if (!expanded && object->flags == 0) return 1;
    // The wrap test runs before each entry, so a line can reach 82 bytes and then go one entry
    // past that before the next line begins.
    if (st.file->Written() - st.lineStart >= kObjectsLineLength) {
        st.file->Write("\n\t");
        st.lineStart = st.file->Written();
    }
    // Each entry is "index expanded flags ; ", for example "12 1 0 ; " for an open group with no
    // flags.
    st.file->Print("%d %d %d ; ", int(object->index), expanded, int(object->flags));
    return 1;
}

void WriteObjectStates(CLevelTextFile& file, const CLevelDocument& doc) {
    CLevelObj* root = gLevelState.root;
    if (!doc.IsObjectsTreeShown() || !root) return;
    // The tree is renumbered first, before the count and before the entries that print each
    // object's index.
    root->Renumber();
    const int count = root->CountKind(0, 0);
    if (count <= 0) return;
    file.Write("\nobjects {\n");
    file.Print("\t%d\n\t", count);
    // The offset starts at the current position, which is the start of the first entry line, just
    // after its tab.
    ObjectEntriesState st{&file, file.Written()};
    root->ForEach(WriteObjectEntry, &st);
    file.Write("\n}\n");
}

// The "objects" section of the side file at the path, from its opening
// line to its closing one, with "\n" line ends; empty when it has none.
std::string ObjectsSectionOnDisk(const char* sidePath) {
    file_t file;
    // A missing path or a file that does not open gives an empty section, and the writer then
    // writes no "objects" section.
    if (!sidePath || !*sidePath || !file.OpenRead(sidePath)) return {};
    unsigned char* bytes = nullptr;
    long length = 0;
    file.GetText(&bytes, length);
    file.Close();
    // Takes ownership of the buffer GetText handed back, so it is freed on every return below.
    const std::unique_ptr<unsigned char[]> owned(bytes);
    if (!bytes || length <= 0) return {};
    const std::string_view text(reinterpret_cast<const char*>(bytes), size_t(length));
    std::string section;
    bool inside = false;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A trailing carriage return is dropped, so files with CRLF line ends are read the same
        // way as files with LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        // The blanks the reader passes (level_line_scanner.h).
        constexpr const char* kBlanks = " \t\r\v\f";
        const size_t first = line.find_first_not_of(kBlanks);
        const std::string_view trimmed =
            first == std::string_view::npos ? std::string_view() : line.substr(first);
        if (!inside) {
            // The reader's test: the keyword in any case, blanks, then "{".
            if (trimmed.size() < 7 || strncasecmp(trimmed.data(), "objects", 7) != 0) continue;
            const size_t brace = trimmed.find_first_not_of(kBlanks, 7);
            if (brace == std::string_view::npos || brace == 7 || trimmed[brace] != '{') continue;
            inside = true;
        }
        // Lines are kept as they were read, without trimming. The first line after the opening one
        // that starts with "}" ends the section.
        section.append(line).append("\n");
        if (inside && !trimmed.empty() && trimmed[0] == '}') return section;
    }
    // A section cut short is no section.
    return {};
}

// Lets the compiler check the format string against the arguments, as it does for printf.
void AppendWork(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendWork(std::string& text, const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length it would have needed, so longer output is cut to what the
    // buffer holds: n = 300 appends 255 bytes. n of zero or less appends nothing.
    if (n > 0) text.append(buffer, size_t(std::min<int>(n, int(sizeof buffer) - 1)));
}

void AppendWorkVector(std::string& text, const CVec3& v) {
    AppendWork(text, " %.9g %.9g %.9g", double(v.x), double(v.y), double(v.z));
}

// number counts every object the walk visits, flagged or not, so each entry names the object's
// position in the walk order.
struct ObjectFlagsWork {
    std::string* text;
    int number;
};

int AppendObjectFlags(CLevelObj* object, void* user) {
    auto& st = *static_cast<ObjectFlagsWork*>(user);
    // For example, the third object visited, with flags 5, appends "2:5;".
    if (object->flags != 0) AppendWork(*st.text, "%d:%u;", st.number, unsigned(object->flags));
    ++st.number;
    return 1;
}

}  // namespace

std::string SideFileWork(SideFileObjects objects) {
    std::string text;
    if (!theDocument) return text;
    const CLevelDocument& doc = *theDocument;
    // Each section name is written even when the section is empty, so an item cannot be read as
    // belonging to the section next to it.
    text += "mtrl\n";
    for (const CMaterialEntry& entry : doc.materials) {
        const CTextureApply& a = entry.apply;
        // The key is bounded by its array size and followed by a NUL byte. That separates it from
        // the texture name, so "ab" then "c" differs from "a" then "bc".
        text.append(entry.key, strnlen(entry.key, sizeof entry.key)).append(1, '\0');
        text.append(a.name, strnlen(a.name, sizeof a.name));
        AppendWork(text, " %.9g %.9g %.9g %.9g %.9g %.9g %.9g %d\n", double(a.xOffset), double(a.yOffset),
                   double(a.xScale), double(a.yScale), double(a.angle), double(a.ambient), double(a.albedo),
                   int(a.flags));
    }
    text += "bookmarks\n";
    const int bookmarks = doc.GetBookmarkCount();
    for (int i = 0; i < bookmarks; ++i) {
        const char* name = doc.GetBookmarkName(i);
        // A null bookmark name still takes its line, as an empty one.
        text.append(name ? name : "").append("\n");
    }
    text += "vlist\n";
    for (const SavedViewSetting& set : doc.savedViews) {
        if (set.valid != 1) continue;
        text.append(set.name, strnlen(set.name, sizeof set.name)).append("\n");
        for (const ViewState& s : set.states) {
            AppendWork(text, "%d", int(s.viewKind));
            for (const CVec3* v : {&s.eye, &s.target, &s.up}) AppendWorkVector(text, *v);
            AppendWork(text, " %.9g %.9g %.9g %d %d %.9g\n", double(s.zoom), double(s.scrollX),
                       double(s.scrollY), int(s.reserved1[0]), int(s.reserved1[1]), double(s.viewDepth));
        }
    }
    // Object flags count as work only when they are read from the level, there is a root, and the
    // tree is shown.
    if (objects == SideFileObjects::FromLevel && gLevelState.root && doc.IsObjectsTreeShown()) {
        text += "objects\n";
        ObjectFlagsWork st{&text, 0};
        gLevelState.root->ForEach(AppendObjectFlags, &st);
    }
    return text;
}

bool WriteEditorFile(const char* levelPath, SideFileObjects objects, FileFailure* failure) {
    if (failure) *failure = FileFailure{};
    if (!theDocument || !levelPath || !*levelPath) {
        if (failure) failure->step = FileStep::kNotReady;
        return false;
    }
    // A level opened from its export or a brush map beside its level source
    // has no side file of its own to write.
    if (SideFileIsALevelSources(levelPath)) return true;
    // With AsOnDisk, the section is read before the new file is opened; with FromLevel, nothing is
    // read.
    const std::string path = SideFilePath(levelPath);
    // Another level's side file is never read as this one's.
    const std::string onDisk = objects == SideFileObjects::AsOnDisk
                                   ? ObjectsSectionOnDisk(SideFileToRead(levelPath).c_str())
                                   : std::string();
    // Nothing reaches the path before Commit succeeds, so a failed Open or a failed Commit leaves
    // the previous side file in place.
    CLevelTextFile file;
    if (!file.Open(path.c_str())) {
        if (failure) *failure = file.Failure();
        return false;
    }
    const CLevelDocument& doc = *theDocument;
    WriteMaterials(file, doc);
    WriteBookmarks(file, doc);
    WriteBrowserPanels(file, doc);
    WriteViews(file);
    WriteViewSets(file, doc);
    // The copy from disk gets the same leading blank line as every other section; when there is
    // none on disk, no "objects" section is written.
    if (objects == SideFileObjects::FromLevel)
        WriteObjectStates(file, doc);
    else if (!onDisk.empty())
        file.Write("\n" + onDisk);
    file.Write("\n");
    if (file.Commit()) return true;
    if (failure) *failure = file.Failure();
    return false;
}
