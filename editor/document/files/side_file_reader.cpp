#include "editor/document/files/side_file_reader.h"

#include <strings.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/document/project_pages.h"
#include "editor/document/textures/texture_ui_hooks.h"
#include "editor/document/ziv_doc.h"
#include "level/files/companion_files.h"
#include "level/files/level_line_scanner.h"
#include "level/files/level_text_format.h"
#include "level/objects/level_object.h"
#include "level/services/settings_records.h"
#include "level/services/view_state.h"
#include "library/file.h"
#include "library/file_name.h"

namespace {

// The texture browser's panels as the last side file gave them.
struct PanelLayout {
    int expanded = 0;
    int size1 = 0;
    int size2 = 0;
};
std::vector<PanelLayout> gPanelLayout;

constexpr int kMinPanels = 2;
constexpr int kMaxPanels = 31;
constexpr int kNameField = 32;  // material, texture and saved-view names: 31 characters

// The side file's lines, with a cursor that the section searches move.
class SideFileText {
public:
    // False when the file cannot be opened or is empty.
    bool Load(const char* levelPath) {
        if (!levelPath || !*levelPath) return false;
        const std::string path = SideFileToRead(levelPath);
        file_t file;
        if (path.empty() || !file.OpenRead(path.c_str())) return false;
        unsigned char* text = nullptr;
        long length = 0;
        file.GetText(&text, length);
        file.Close();
        const std::unique_ptr<unsigned char[]> owned(text);
        if (!text || length <= 0) return false;
        text_.assign(reinterpret_cast<const char*>(text), size_t(length));
        // One line per line end; a '\r' before it belongs to the end.
        size_t start = 0;
        while (start < text_.size()) {
            size_t end = text_.find('\n', start);
            if (end == std::string::npos) end = text_.size();
            size_t stop = end;
            if (stop > start && text_[stop - 1] == '\r') --stop;
            text_[stop] = '\0';  // end (or the '\r') is overwritten: lines are C texts
            lines_.push_back(text_.data() + start);
            start = end + 1;
        }
        return true;
    }

    // The line after the next one that opens the section (its keyword in any
    // case, blanks, then "{"; blanks before it ignored), from the cursor on
    // and wrapping once to the top; false when there is none. The names the
    // sections hold are written without blanks, so that none of them, not
    // even "objects{", opens a section.
    bool FindSection(const char* keyword) {
        const size_t count = lines_.size();
        const size_t length = std::strlen(keyword);
        for (size_t k = 0; k < count; ++k) {
            const size_t i = (next_ + k) % count;
            const char* p = SkipBlanks(lines_[i]);
            if (strncasecmp(p, keyword, length) != 0) continue;
            const char* brace = SkipBlanks(p + length);
            if (brace == p + length || *brace != '{') continue;
            next_ = i + 1;
            return true;
        }
        return false;
    }

    // The next line of the section; null at its end (a line whose first
    // token begins with "}") or at the end of the text.
    const char* NextSectionLine() {
        const char* line = NextLine();
        if (!line || *SkipBlanks(line) == '}') return nullptr;
        return line;
    }
    const char* NextLine() { return next_ < lines_.size() ? lines_[next_++] : nullptr; }

    // The blanks the lines' fields are read past, so that a line a name
    // could be read from never ends its section, nor the other way round.
    static const char* SkipBlanks(const char* p) {
        LevelLineScanner s(p);
        s.SkipBlanks();
        return s.Position();
    }

private:
    std::string text_;
    std::vector<const char*> lines_;
    size_t next_ = 0;
};

// A whole unsigned word in decimal, as "%u" reads it; the text may go on
// right after the digits.
bool ReadUnsigned(LevelLineScanner& s, uint32_t& out) {
    s.SkipBlanks();
    const char* p = s.Position();
    const char* end = p + std::strlen(p);
    uint64_t value = 0;
    const auto [stop, error] = std::from_chars(p, end, value);
    if (error != std::errc() || value > 0xFFFFFFFFull) return false;
    out = uint32_t(value);
    s.SetPosition(stop);
    return true;
}

// A word up to a blank or any of the stop characters, copied bounded.
bool ReadToken(LevelLineScanner& s, char* out, size_t size, const char* stops) {
    s.SkipBlanks();
    const char* p = s.Position();
    size_t n = 0;
    while (p[n] && p[n] != ' ' && p[n] != '\t' && !std::strchr(stops, p[n])) ++n;
    if (n == 0) return false;
    CopyLevelField(out, size, p, long(n));
    s.SetPosition(p + n);
    return true;
}

// "ndef" stands for no name.
void StoreName(char* field, const char* name) {
    CopyNameField(field, std::strcmp(name, kLevelNoName) == 0 ? "" : name, kNameField);
}

// name (texture  x y xs ys angle  ambient albedo flags)
bool ReadMaterialLine(const char* line, CMaterialEntry& entry) {
    entry = CMaterialEntry();
    CTextureApply& a = entry.apply;
    a = CTextureApply();
    LevelLineScanner s(line);
    char name[kNameField] = {};
    if (!s.Word(name, sizeof name)) return false;
    StoreName(entry.key, name);
    if (!s.Literal('(')) return false;
    char texture[kNameField] = {};
    if (!ReadToken(s, texture, sizeof texture, ")")) return false;
    StoreName(a.name, texture);
    for (float* v : {&a.xOffset, &a.yOffset, &a.xScale, &a.yScale, &a.angle, &a.ambient, &a.albedo})
        if (!s.Real(*v)) return false;
    uint32_t flags = 0;
    if (!ReadUnsigned(s, flags) || !s.Literal(')')) return false;
    a.flags = int32_t(flags);
    return true;
}

void ReadMaterials(SideFileText& text, CZIVDoc& doc) {
    if (!text.FindSection("mtrl")) return;
    CMaterialEntry entry;
    while (const char* line = text.NextSectionLine()) {
        // Only an unfinished material line ends the section.
        if (!ReadMaterialLine(line, entry)) break;
        doc.SetMaterial(entry);
    }
}

void ReadBookmarks(SideFileText& text, CZIVDoc& doc) {
    if (!text.FindSection("bookmarks")) return;
    while (const char* line = text.NextSectionLine()) {
        LevelLineScanner s(line);
        const char* word;
        size_t length;
        if (s.Word(word, length)) doc.bookmarkNames.emplace_back(word, length);
    }
}

bool ReadInts(LevelLineScanner& s, int32_t* out, int count) {
    for (int i = 0; i < count; ++i)
        if (!s.Int(out[i])) return false;
    return true;
}

void ReadBrowserPanels(SideFileText& text) {
    if (!text.FindSection("texview")) return;
    const char* first = text.NextSectionLine();
    if (!first) return;
    LevelLineScanner head(first);
    int32_t values[6];
    if (!ReadInts(head, values, 6)) return;
    const int count = values[5];
    if (count < kMinPanels || count > kMaxPanels) return;
    std::vector<PanelLayout> table;
    table.reserve(size_t(count));
    while (int(table.size()) < count) {
        const char* line = text.NextSectionLine();
        if (!line) break;
        LevelLineScanner s(line);
        int32_t v[3];
        if (!ReadInts(s, v, 3) || v[2] <= 10 || v[2] >= 1024) continue;
        table.push_back({v[0] ? 1 : 0, v[1], v[2]});
    }
    // The table has the announced number of entries; those no line filled
    // stay zero.
    table.resize(size_t(count));
    gPanelLayout = std::move(table);
}

// The view kind of a caption.
int32_t CaptionKind(std::string caption) {
    for (char& c : caption) c = char(std::tolower(static_cast<unsigned char>(c)));
    const auto has = [&](const char* word) { return caption.find(word) != std::string::npos; };
    if (has("top") || has("xy")) return kViewTop;
    if (has("side") || has("yz")) return kViewSide;
    if (has("back") || has("front") || has("xz")) return kViewFront;
    return kView3D;
}

// "(a b c)"; false when any is missing.
bool ReadVector(LevelLineScanner& s, CVec3& v) {
    return s.Literal('(') && s.Real(v.x) && s.Real(v.y) && s.Real(v.z) && s.Literal(')');
}

// "(a b)".
bool ReadPair(LevelLineScanner& s, float& a, float& b) {
    return s.Literal('(') && s.Real(a) && s.Real(b) && s.Literal(')');
}

// The 15 values after the view id: eye, target, up, zoom, scroll x and y,
// two reserved values.
bool ReadCamera(LevelLineScanner& s, ViewState& state) {
    float reserved[2];
    if (!ReadVector(s, state.eye) || !ReadVector(s, state.target) || !ReadVector(s, state.up) ||
        !s.Real(state.zoom) || !ReadPair(s, state.scrollX, state.scrollY) ||
        !ReadPair(s, reserved[0], reserved[1]))
        return false;
    state.reserved1[0] = LevelWholeNumber(reserved[0]);
    state.reserved1[1] = LevelWholeNumber(reserved[1]);
    return true;
}

struct ViewLine {
    int32_t kind = 0;
    ViewState state;
    uint32_t style = 0;
    int32_t rect[4] = {};
};

// "caption":id camera [depth] : style (left top) (right bottom)
bool ReadViewLine(const char* line, ViewLine& out) {
    const char* p = SideFileText::SkipBlanks(line);
    if (*p != '"') return false;
    const char* close = std::strchr(p + 1, '"');
    if (!close) return false;
    out = ViewLine();
    out.kind = CaptionKind(std::string(p + 1, close));
    if (close[1] != ':') return false;
    LevelLineScanner s(close + 2);
    if (!s.Int(out.state.viewId) || !ReadCamera(s, out.state)) return false;
    out.state.viewKind = out.kind;
    if (s.Literal('[')) {
        if (!s.Real(out.state.viewDepth) || !s.Literal(']')) out.state.viewDepth = 0.0f;
        if (s.Literal(':')) {
            int32_t corners[4];
            uint32_t style = 0;
            if (s.Hex(style) && s.Literal('(') && s.Int(corners[0]) && s.Int(corners[1]) && s.Literal(')') &&
                s.Literal('(') && s.Int(corners[2]) && s.Int(corners[3]) && s.Literal(')')) {
                out.style = style;
                std::memcpy(out.rect, corners, sizeof corners);
            }
        }
    }
    return true;
}

void ReadViews(SideFileText& text) {
    if (!gSettings.general.saveWinPositions || !text.FindSection("view")) return;
    CViewStatePrefs& prefs = gSettings.viewState;
    bool taken[CViewStatePrefs::kSlotCount] = {};
    int lastSlot = -1;
    while (const char* line = text.NextSectionLine()) {
        ViewLine view;
        if (!ReadViewLine(line, view)) continue;
        int slot = -1;
        const int first = view.kind == kViewTop     ? 0
                          : view.kind == kViewFront ? 1
                          : view.kind == kViewSide  ? 2
                                                    : 3;
        if (!taken[first]) {
            slot = first;
        } else {
            for (int i = 4; i < CViewStatePrefs::kSlotCount && slot < 0; ++i)
                if (!taken[i]) slot = i;
            if (slot < 0) continue;
            prefs.slots[size_t(slot)].kind = view.kind;
        }
        taken[slot] = true;
        lastSlot = slot;
        prefs.viewStates[size_t(slot)] = view.state;
        if (view.style != 0) {
            LayoutSlot& layout = prefs.slots[size_t(slot)];
            layout.left = view.rect[0];
            layout.top = view.rect[1];
            layout.right = view.rect[2];
            layout.bottom = view.rect[3];
        }
    }
    if (lastSlot > 3) prefs.slotCount = lastSlot + 1;
}

// kind:id camera [depth]: all 17 values, else false.
bool ReadSavedViewLine(const char* line, ViewState& state) {
    LevelLineScanner s(line);
    ViewState read;
    if (!s.Int(read.viewKind) || !s.Literal(':') || !s.Int(read.viewId) || !ReadCamera(s, read) ||
        !s.Literal('[') || !s.Real(read.viewDepth) || !s.Literal(']'))
        return false;
    state = read;
    return true;
}

void ReadSavedViews(SideFileText& text, CZIVDoc& doc) {
    if (!text.FindSection("vlist")) return;
    while (const char* line = text.NextSectionLine()) {
        const char* open = std::strchr(line, '{');
        if (!open) continue;
        const char* p = SideFileText::SkipBlanks(line);
        SavedViewSetting setting;
        bool named = false;
        if (*p == '"') {
            const char* close = std::strchr(p + 1, '"');
            if (close && close < open) {
                CopyLevelField(setting.name, sizeof setting.name, p + 1, long(close - p - 1));
                named = true;
            }
        }
        int lines = 0;
        while (const char* entry = text.NextSectionLine()) {
            if (lines < 4) ReadSavedViewLine(entry, setting.states[lines]);
            ++lines;
        }
        if (named && lines > 0) doc.savedViews.push_back(setting);
    }
}

// The objects in serial-number order.
struct SerialIndex {
    std::vector<CLevelObj*> objects;
    static int Add(CLevelObj* object, void* user) {
        auto& index = *static_cast<SerialIndex*>(user);
        const int32_t n = object->index;
        if (n >= 0 && size_t(n) < index.objects.size() && !index.objects[size_t(n)])
            index.objects[size_t(n)] = object;
        return 1;
    }
};

}  // namespace

void ReadEditorFile(const char* levelPath) {
    FreeSavedPanelLayout();
    CZIVDoc* doc = ZivDocument();
    if (!doc) return;
    SideFileText text;
    if (!text.Load(levelPath)) return;
    ReadMaterials(text, *doc);
    ReadBookmarks(text, *doc);
    ReadBrowserPanels(text);
    ReadViews(text);
    ReadSavedViews(text, *doc);
}

void ReadEditorObjects(const char* levelPath, CLevelObj* root, int count) {
    CZIVDoc* doc = ZivDocument();
    SideFileText text;
    if (!root || count <= 0 || !text.Load(levelPath) || !text.FindSection("objects")) return;
    const char* first = text.NextSectionLine();
    int32_t written = -1;
    if (!first || !LevelLineScanner(first).Int(written) || written != count) return;
    // Found by serial number through one walk, not a walk per entry.
    SerialIndex index;
    index.objects.assign(size_t(count), nullptr);
    root->ForEach(&SerialIndex::Add, &index);
    const bool treeShown = doc && doc->IsObjectsTreeShown();
    while (const char* line = text.NextSectionLine()) {
        LevelLineScanner s(line);
        while (!s.AtEnd()) {
            int32_t values[3] = {-1, -1, -1};
            for (int32_t& v : values)
                if (!s.Int(v)) break;
            // The group ends at its ";"; anything else before it is passed over.
            while (!s.AtEnd() && !s.Literal(';')) {
                char c;
                s.Char(c);
            }
            const int32_t id = values[0], expanded = values[1], flags = values[2];
            if (id < 0 || id >= count || (expanded != 1 && flags <= 0)) continue;
            CLevelObj* object = index.objects[size_t(id)];
            // The tree is not the one the file was written for.
            if (!object) return;
            if (flags > 0) {
                // Every object has its own entry: a group's flags are not handed on to its
                // members, which may differ (a member locked before its group was hidden).
                object->CLevelObj::SetFlags(uint32_t(flags), uint32_t(flags));
                if (doc) doc->UpdateObjectTreeMarks(object);
            }
            if (expanded == 1 && treeShown && IsObjFamily(object->type, OBJ_GROUP))
                ExpandObjectTreeItem(object);
        }
    }
}

int GetSavedPanelLayout(int index, int* expanded, int* size1, int* size2) {
    if (index < 0 || size_t(index) >= gPanelLayout.size()) return 0;
    const PanelLayout& panel = gPanelLayout[size_t(index)];
    if (expanded) *expanded = panel.expanded;
    if (size1) *size1 = panel.size1;
    if (size2) *size2 = panel.size2;
    return 1;
}

int GetSavedPanelCount() {
    return int(gPanelLayout.size());
}

void FreeSavedPanelLayout() {
    gPanelLayout.clear();
    gPanelLayout.shrink_to_fit();
}

// The page's panels once it exists; the side file's layout until then.
int CZIVDoc::GetBrowserPanelCount() const {
    if (const int count = TextureUiHooks.browserPanelCount ? TextureUiHooks.browserPanelCount() : -1;
        count >= 0)
        return count;
    return GetSavedPanelCount();
}

int CZIVDoc::GetBrowserPanelState(int index, int& expanded, int& height1, int& height2) const {
    if (TextureUiHooks.browserPanelState) {
        const int found = TextureUiHooks.browserPanelState(index, expanded, height1, height2);
        if (found >= 0) return found;
    }
    return GetSavedPanelLayout(index, &expanded, &height1, &height2);
}
