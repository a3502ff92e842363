/*
 * Saves and loads the editor's settings as a sequence of little-endian records, each a 12-byte
 * header (section id, stamp, payload length) followed by its payload. CSettingsStore holds one
 * CSettingsSection per record kind, each bound by reference to the prefs struct it serialises.
 * Save writes the sections in list order. Load walks the file record by record and offers each
 * record, in list order, to the sections not yet loaded, until one returns nonzero. Fixed sections
 * use the base Read and Write with a constant payload length and their StorePayload/LoadPayload;
 * variable sections override Read and Write. When Load stops before the end of the file, the file
 * is copied to a ".bad" name, and Save will not replace it until that copy exists.
 */
#include "editor/document/settings/settings_store.h"

#include <cstring>
#include <string>
#include <vector>

#include "editor/document/commands/shortcut_table.h"
#include "editor/document/files/replace_file.h"
#include "editor/document/settings/shortcut_state_section.h"
#include "editor/document/textures/browser_options.h"

namespace {

// --- Little-endian fields, one at a time.

void Put32(uint8_t* at, int32_t value) {
    // The cast to unsigned makes the shifts well defined for negative values. Bytes go low first,
    // so 0x01020304 is stored as 04 03 02 01.
    const auto v = static_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}

int32_t Get32(const uint8_t* at) {
    // Each byte is widened to uint32_t before shifting, so the top byte never shifts into a signed
    // int's sign bit. The cast back gives the original negative values.
    return static_cast<int32_t>(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 |
                                uint32_t(at[3]) << 24);
}

void PutFloat(uint8_t* at, float value) {
    uint32_t bits;
    // memcpy moves the float's bit pattern into an integer without aliasing the two types. On IEEE
    // 754 platforms 1.0f becomes 0x3F800000 and is stored as 00 00 80 3F.
    std::memcpy(&bits, &value, 4);
    Put32(at, static_cast<int32_t>(bits));
}

float GetFloat(const uint8_t* at) {
    const auto bits = static_cast<uint32_t>(Get32(at));
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// A zero-padded character field; read back always terminated.
void PutChars(uint8_t* at, const char* field, int size) {
    // Clearing first leaves zeros after the text. strnlen stops at size, so an unterminated field
    // is copied whole without reading past it. For example, "work" in a 260-byte field gives 4
    // text bytes and 256 zeros.
    std::memset(at, 0, static_cast<size_t>(size));
    std::memcpy(at, field, strnlen(field, static_cast<size_t>(size)));
}

void GetChars(const uint8_t* at, char* field, int size) {
    std::memcpy(field, at, static_cast<size_t>(size));
    // The last byte is forced to 0, so a field of size N holds at most N-1 characters after a
    // load, whatever the file held.
    field[size - 1] = 0;
}

// Sequential writer and reader over a payload.
struct Out {
    uint8_t* at;
    // Each call advances by the bytes it wrote, so the call order alone fixes the payload layout.
    // StorePayload and LoadPayload of a section must list the fields in the same order.
    void Int(int32_t v) { Put32(at, v), at += 4; }
    void Float(float v) { PutFloat(at, v), at += 4; }
    void Chars(const char* field, int size) { PutChars(at, field, size), at += size; }
};

struct In {
    const uint8_t* at;
    // The comma expression advances first and then reads the four bytes just passed over.
    int32_t Int() { return at += 4, Get32(at - 4); }
    float Float() { return at += 4, GetFloat(at - 4); }
    void Chars(char* field, int size) { GetChars(at, field, size), at += size; }
};

// Where a damaged settings file is kept.
std::string DamagedCopyName(const char* fileName) {
    // The suffix is appended to the whole name, e.g. "ZIVS.CFG" becomes "ZIVS.CFG.bad".
    return std::string(fileName) + ".bad";
}

bool WriteBytes(std::FILE* file, const std::vector<uint8_t>& bytes) {
    // An empty vector counts as written without calling fwrite.
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// The body of a variable record, read whole; the store has checked that
// the length lies within the file.
bool ReadBody(std::FILE* file, int32_t length, std::vector<uint8_t>& body) {
    // A negative length is refused. On success the file stands just past the body.
    if (length < 0) return false;
    body.resize(static_cast<size_t>(length));
    return length == 0 || std::fread(body.data(), 1, body.size(), file) == body.size();
}

std::vector<uint8_t> RecordHeader(int32_t id, int32_t length) {
    // Header layout: id at offset 0, stamp at 4, length at 8. The stamp is always written as 0.
    std::vector<uint8_t> bytes(12);
    Put32(&bytes[0], id);
    Put32(&bytes[4], 0);
    Put32(&bytes[8], length);
    return bytes;
}

// --- The fixed sections.

class FileHeaderSection : public CSettingsSection {
public:
    explicit FileHeaderSection(CFileHeaderPrefs& prefs)
        : CSettingsSection(CFileHeaderPrefs::kSectionId, CFileHeaderPrefs::kPayloadLength), prefs_(prefs) {}
    void SetDefaults() override { prefs_.SetDefaults(); }

protected:
    void StorePayload(uint8_t* bytes) const override {
        // Payload: the four magic bytes verbatim, then layoutVersion at offset 4, which is the 8
        // bytes of kPayloadLength.
        std::memcpy(bytes, prefs_.magic, 4);
        Put32(bytes + 4, prefs_.layoutVersion);
    }
    void LoadPayload(const uint8_t* bytes) override {
        // The magic bytes are copied back as read, without comparison.
        std::memcpy(prefs_.magic, bytes, 4);
        prefs_.layoutVersion = Get32(bytes + 4);
    }

private:
    CFileHeaderPrefs& prefs_;
};

class MainWindowSection : public CSettingsSection {
public:
    explicit MainWindowSection(CMainWindowPrefs& prefs)
        : CSettingsSection(CMainWindowPrefs::kSectionId, CMainWindowPrefs::kPayloadLength), prefs_(prefs) {}
    void SetDefaults() override { prefs_.SetDefaults(); }

protected:
    void StorePayload(uint8_t* bytes) const override {
        // Sixteen words, 64 bytes: the valid flag, the placement's length, flags and showCmd, the
        // two points, the normal rectangle, then the client rectangle.
        Out out{bytes};
        const CMainWindowPrefs& prefs = prefs_;
        const WindowPlacementRecord& p = prefs.placement;
        out.Int(prefs.placementValid);
        out.Int(static_cast<int32_t>(p.length));
        out.Int(static_cast<int32_t>(p.flags));
        out.Int(static_cast<int32_t>(p.showCmd));
        // An initializer list of pointers lets one loop write both points in order; the rectangle
        // loop below works the same way.
        for (const PointRecord* point : {&p.minPosition, &p.maxPosition}) {
            out.Int(point->x);
            out.Int(point->y);
        }
        for (const RectRecord* rect : {&p.normalPosition, &prefs.clientRect}) {
            out.Int(rect->left);
            out.Int(rect->top);
            out.Int(rect->right);
            out.Int(rect->bottom);
        }
    }
    void LoadPayload(const uint8_t* bytes) override {
        In in{bytes};
        WindowPlacementRecord& p = prefs_.placement;
        prefs_.placementValid = in.Int();
        p.length = static_cast<uint32_t>(in.Int());
        p.flags = static_cast<uint32_t>(in.Int());
        p.showCmd = static_cast<uint32_t>(in.Int());
        for (PointRecord* point : {&p.minPosition, &p.maxPosition}) {
            point->x = in.Int();
            point->y = in.Int();
        }
        for (RectRecord* rect : {&p.normalPosition, &prefs_.clientRect}) {
            rect->left = in.Int();
            rect->top = in.Int();
            rect->right = in.Int();
            rect->bottom = in.Int();
        }
    }

private:
    CMainWindowPrefs& prefs_;
};

class EditorSection : public CSettingsSection {
public:
    explicit EditorSection(CEditorPrefs& prefs)
        : CSettingsSection(CEditorPrefs::kSectionId, CEditorPrefs::kPayloadLength), prefs_(prefs) {}
    void SetDefaults() override { prefs_.SetDefaults(); }

protected:
    void StorePayload(uint8_t* bytes) const override {
        // Writes 26 words (104 bytes): twelve ints, then rotateSnap, reserved52, reserved56,
        // snapMode and gridSize alternating float and int at words 12 to 16, then nine ints.
        Out out{bytes};
        const CEditorPrefs& p = prefs_;
        for (int32_t v :
             {p.startupRecent, p.showEntities, p.snapping, p.invertMouse, p.groupSubPieces, p.reserved20,
              p.reserved24, p.reserved28, p.walkSpeed, p.snapSize, p.gridLo, p.hollowWall})
            out.Int(v);
        out.Float(p.rotateSnap);
        out.Int(p.reserved52);
        out.Float(p.reserved56);
        out.Int(p.snapMode);
        out.Float(p.gridSize);
        for (int32_t v : {p.gridHi, p.gridAutoSize, p.grid2DMode, p.grid3DMode, p.renderCaps2D,
                          p.renderCaps3D, p.reloadMode, p.duplicateOffsetX, p.duplicateOffsetY})
            out.Int(v);
    }
    void LoadPayload(const uint8_t* bytes) override {
        // Reads back in exactly the order StorePayload writes, so words 12, 14 and 16 are taken as
        // floats.
        In in{bytes};
        CEditorPrefs& p = prefs_;
        for (int32_t* v : {&p.startupRecent, &p.showEntities, &p.snapping, &p.invertMouse, &p.groupSubPieces,
                           &p.reserved20, &p.reserved24, &p.reserved28, &p.walkSpeed, &p.snapSize, &p.gridLo,
                           &p.hollowWall})
            *v = in.Int();
        p.rotateSnap = in.Float();
        p.reserved52 = in.Int();
        p.reserved56 = in.Float();
        p.snapMode = in.Int();
        p.gridSize = in.Float();
        for (int32_t* v : {&p.gridHi, &p.gridAutoSize, &p.grid2DMode, &p.grid3DMode, &p.renderCaps2D,
                           &p.renderCaps3D, &p.reloadMode, &p.duplicateOffsetX, &p.duplicateOffsetY})
            *v = in.Int();
    }

private:
    CEditorPrefs& prefs_;
};

class GeneralSection : public CSettingsSection {
public:
    explicit GeneralSection(CGeneralPrefs& prefs)
        : CSettingsSection(CGeneralPrefs::kSectionId, CGeneralPrefs::kPayloadLength), prefs_(prefs) {}
    void SetDefaults() override { prefs_.SetDefaults(); }

protected:
    void StorePayload(uint8_t* bytes) const override {
        Out out{bytes};
        // The one Fields table drives both directions, so the store and load orders cannot drift
        // apart. The payload is 18 words, 72 bytes.
        for (const int32_t* v : Fields(prefs_)) out.Int(*v);
    }
    void LoadPayload(const uint8_t* bytes) override {
        In in{bytes};
        for (int32_t* v : Fields(prefs_)) *v = in.Int();
    }

private:
    // The reference member is not const inside a const method, so StorePayload can pass it here
    // too.
    static std::array<int32_t*, 18> Fields(CGeneralPrefs& p) {
        return {&p.animatedTextures,
                &p.autoCenter,
                &p.autoDefaultLayout,
                &p.autoMoveMode,
                &p.displayEntityShape,
                &p.reserved20,
                &p.reserved24,
                &p.no3DViewEditing,
                &p.reserved32,
                &p.saveWinPositions,
                &p.boundBoxDuringChanges,
                &p.reserved44,
                &p.reserved48,
                &p.textureMipmapping,
                &p.reserved56,
                &p.unsavedQuery,
                &p.reserved64,
                &p.attachActionToView};
    }
    CGeneralPrefs& prefs_;
};

class RenderSection : public CSettingsSection {
public:
    explicit RenderSection(CRenderPrefs& prefs)
        : CSettingsSection(CRenderPrefs::kSectionId, CRenderPrefs::kPayloadLength), prefs_(prefs) {}
    void SetDefaults() override { prefs_.SetDefaults(); }

protected:
    void StorePayload(uint8_t* bytes) const override {
        // Layout: sixteen style words (bytes 0 to 63), the 2-D and 3-D renderer names as 64-byte
        // fields at 64 and 128, then four words from 192. That totals the 208 bytes of
        // kPayloadLength.
        Out out{bytes};
        const CRenderPrefs& p = prefs_;
        for (int32_t v : {p.wire2D, p.fill2D, p.textured2D, p.flatShade2D, p.gouraud2D, p.toggle2D,
                          p.fastTexture2D, p.reserved28, p.wire3D, p.fill3D, p.textured3D, p.flatShade3D,
                          p.gouraud3D, p.toggle3D, p.fastTexture3D, p.reserved60})
            out.Int(v);
        out.Chars(p.renderer2DName, CRenderPrefs::kNameSize);
        out.Chars(p.renderer3DName, CRenderPrefs::kNameSize);
        for (int32_t v : {p.reserved192, p.previewSize, p.showTextureName, p.textureNameOnly}) out.Int(v);
    }
    void LoadPayload(const uint8_t* bytes) override {
        In in{bytes};
        CRenderPrefs& p = prefs_;
        for (int32_t* v : {&p.wire2D, &p.fill2D, &p.textured2D, &p.flatShade2D, &p.gouraud2D, &p.toggle2D,
                           &p.fastTexture2D, &p.reserved28, &p.wire3D, &p.fill3D, &p.textured3D,
                           &p.flatShade3D, &p.gouraud3D, &p.toggle3D, &p.fastTexture3D, &p.reserved60})
            *v = in.Int();
        // Names are cut to 63 characters on load by GetChars.
        in.Chars(p.renderer2DName, CRenderPrefs::kNameSize);
        in.Chars(p.renderer3DName, CRenderPrefs::kNameSize);
        for (int32_t* v : {&p.reserved192, &p.previewSize, &p.showTextureName, &p.textureNameOnly})
            *v = in.Int();
    }

private:
    CRenderPrefs& prefs_;
};

class ViewStateSection : public CSettingsSection {
public:
    explicit ViewStateSection(CViewStatePrefs& prefs)
        : CSettingsSection(CViewStatePrefs::kSectionId, CViewStatePrefs::kPayloadLength), prefs_(prefs) {}
    void SetDefaults() override { prefs_.SetDefaults(); }
    // The slot count indexes the sixteen slots: one beyond them is refused.
    bool Validate() override {
        // Base Read calls this after every load and returns the section to its defaults when it
        // fails.
        return prefs_.slotCount >= 0 && prefs_.slotCount <= CViewStatePrefs::kSlotCount;
    }

protected:
    void StorePayload(uint8_t* bytes) const override {
        Out out{bytes};
        // Every slot in the array is written, not just the first slotCount, so the payload size
        // does not depend on the count.
        out.Int(prefs_.slotCount);
        for (const LayoutSlot& s : prefs_.slots)
            for (int32_t v : {s.kind, s.left, s.top, s.right, s.bottom, s.extra}) out.Int(v);
    }
    void LoadPayload(const uint8_t* bytes) override {
        In in{bytes};
        prefs_.slotCount = in.Int();
        for (LayoutSlot& s : prefs_.slots)
            for (int32_t* v : {&s.kind, &s.left, &s.top, &s.right, &s.bottom, &s.extra}) *v = in.Int();
    }

private:
    CViewStatePrefs& prefs_;
};

class FolderSection : public CSettingsSection {
public:
    explicit FolderSection(CFolderPrefs& prefs)
        : CSettingsSection(CFolderPrefs::kSectionId, CFolderPrefs::kPayloadLength), prefs_(prefs) {}
    void SetDefaults() override { prefs_.SetDefaults(); }

protected:
    void StorePayload(uint8_t* bytes) const override {
        // Only workFolder is written, filling the 260-byte payload. A load leaves every other
        // folder field as it was.
        PutChars(bytes, prefs_.workFolder, kSettingsPathSize);
    }
    void LoadPayload(const uint8_t* bytes) override { GetChars(bytes, prefs_.workFolder, kSettingsPathSize); }

private:
    CFolderPrefs& prefs_;
};

class BuildSection : public CSettingsSection {
public:
    explicit BuildSection(CBuildPrefs& prefs)
        : CSettingsSection(CBuildPrefs::kSectionId, CBuildPrefs::kPayloadLength), prefs_(prefs) {}
    void SetDefaults() override { prefs_.SetDefaults(); }

protected:
    void StorePayload(uint8_t* bytes) const override {
        // Twelve words (48 bytes), then engineOptions and buildOptions as 128-byte fields, for 304
        // bytes. compilerOptions is never written.
        Out out{bytes};
        const CBuildPrefs& p = prefs_;
        for (int32_t v : {p.buildLevelMap, p.buildEntityMap, p.buildTestMap, p.updateEntities,
                          p.updateTextures, p.updateLights, p.preview, p.monochrome, p.quiet, p.highPrecision,
                          p.reserved40, p.runAfterBuild})
            out.Int(v);
        out.Chars(p.engineOptions, CBuildPrefs::kOptionsSize);
        out.Chars(p.buildOptions, CBuildPrefs::kOptionsSize);
    }
    void LoadPayload(const uint8_t* bytes) override {
        In in{bytes};
        CBuildPrefs& p = prefs_;
        for (int32_t* v : {&p.buildLevelMap, &p.buildEntityMap, &p.buildTestMap, &p.updateEntities,
                           &p.updateTextures, &p.updateLights, &p.preview, &p.monochrome, &p.quiet,
                           &p.highPrecision, &p.reserved40, &p.runAfterBuild})
            *v = in.Int();
        in.Chars(p.engineOptions, CBuildPrefs::kOptionsSize);
        in.Chars(p.buildOptions, CBuildPrefs::kOptionsSize);
    }

private:
    CBuildPrefs& prefs_;
};

class SessionSection : public CSettingsSection {
public:
    explicit SessionSection(CSessionPrefs& prefs)
        : CSettingsSection(CSessionPrefs::kSectionId, CSessionPrefs::kPayloadLength), prefs_(prefs) {}
    void SetDefaults() override { prefs_.SetDefaults(); }

protected:
    // The whole payload is this one word.
    void StorePayload(uint8_t* bytes) const override { Put32(bytes, prefs_.reservedWord); }
    void LoadPayload(const uint8_t* bytes) override { prefs_.reservedWord = Get32(bytes); }

private:
    CSessionPrefs& prefs_;
};

// --- The variable sections.

// Section 6: the changed shortcuts as {command index, key} pairs.
class ShortcutSection : public CSettingsSection {
public:
    // With a length of 0 the base WriteRecord would refuse the section, so Write and Read are both
    // overridden.
    ShortcutSection() : CSettingsSection(6, 0) {}
    // The shortcut table keeps its own keys; there is no payload to reset.
    void SetDefaults() override {}

    int Write(std::FILE* file) override {
        std::vector<uint8_t> pairs;
        int32_t count = 0;
        for (int i = 0; i < gShortcutCount; ++i) {
            const ShortcutEntry& entry = gShortcutTable[static_cast<size_t>(i)];
            // Fixed entries and entries with no key (0) are left out; only the rest are stored.
            if ((entry.flags & kShortcutFixed) || entry.key == 0) continue;
            uint8_t pair[8];
            Put32(pair, entry.commandIndex);
            Put32(pair + 4, entry.key);
            pairs.insert(pairs.end(), pair, pair + 8);
            ++count;
        }
        // The record length counts the count word plus 8 bytes per pair, e.g. 3 pairs give 28. The
        // buffer grows from the 12-byte header to 16 to hold the count at offset 12.
        std::vector<uint8_t> bytes = RecordHeader(id, 8 * count + 4);
        bytes.resize(16);
        Put32(&bytes[12], count);
        bytes.insert(bytes.end(), pairs.begin(), pairs.end());
        stamp = 0;
        // Returns the bytes written, header included, or 0 when the write fails.
        return WriteBytes(file, bytes) ? static_cast<int>(bytes.size()) : 0;
    }

    int Read(std::FILE* file, const SettingsRecordHeader& header) override {
        // Returning 0 lets Load offer the record to the next section in the list.
        if (header.id != id) return 0;
        // Whatever its stamp, the record counts as current.
        stamp = 0;
        if (header.length < 4) return -1;
        std::vector<uint8_t> body;
        // The first body word is needed below to tell the two section-6 records apart, which is
        // why at least 4 bytes are required.
        if (!ReadBody(file, header.length, body)) return -1;
        // The record of every key (shortcut_state_section.h) is another
        // section's.
        if (Get32(&body[0]) == kShortcutStateTag) {
            // Seeking back over the body leaves the file at the record's start for the next
            // section offered, and returning 0 keeps Load looking. The section is not marked
            // loaded, so a later section-6 record still reaches it.
            std::fseek(file, -long(header.length), SEEK_CUR);
            return 0;
        }
        if ((header.length - 4) % 8 != 0) return -1;
        const int32_t count = Get32(&body[0]);
        // The count must match the length exactly, e.g. a length of 28 must hold a count of 3.
        if (count != (header.length - 4) / 8) return -1;
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t* pair = &body[4 + 8 * static_cast<size_t>(i)];
            // The key is passed first and the command index second, the reverse of the stored pair
            // order.
            SetShortcutKey(Get32(pair + 4), Get32(pair), gShortcutTable.data(), gShortcutCount);
        }
        loaded = 1;
        return header.length;
    }
};

// Section 9: the editor colours as {name id, COLORREF} pairs.
class ColorSection : public CSettingsSection {
public:
    explicit ColorSection(CColorPrefs& prefs) : CSettingsSection(CColorPrefs::kSectionId, 0), prefs_(prefs) {}
    void SetDefaults() override { prefs_.SetDefaults(); }

    int Write(std::FILE* file) override {
        // Unlike the shortcut record, every colour row is written.
        const auto count = static_cast<int32_t>(prefs_.rows.size());
        std::vector<uint8_t> bytes = RecordHeader(id, 8 * count + 4);
        bytes.resize(16 + 8 * static_cast<size_t>(count));
        Put32(&bytes[12], count);
        for (int32_t i = 0; i < count; ++i) {
            Put32(&bytes[16 + 8 * static_cast<size_t>(i)], prefs_.rows[static_cast<size_t>(i)].nameId);
            Put32(&bytes[20 + 8 * static_cast<size_t>(i)], prefs_.rows[static_cast<size_t>(i)].rgb);
        }
        stamp = 0;
        return WriteBytes(file, bytes) ? static_cast<int>(bytes.size()) : 0;
    }

    int Read(std::FILE* file, const SettingsRecordHeader& header) override {
        if (header.id != id) return 0;
        if (header.length < 4 || (header.length - 4) % 8 != 0) return -1;
        std::vector<uint8_t> body;
        if (!ReadBody(file, header.length, body)) return -1;
        const int32_t count = Get32(&body[0]);
        if (count != (header.length - 4) / 8) return -1;
        // The stamp is taken only after the shape checks pass, so a malformed record leaves it
        // unchanged.
        stamp = header.stamp;
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t* pair = &body[4 + 8 * static_cast<size_t>(i)];
            // Name ids with no matching row are ignored, and rows absent from the record keep
            // their current colour.
            if (EditorColor* row = prefs_.FindByNameId(Get32(pair))) row->rgb = Get32(pair + 4);
        }
        // A nonzero stamp discards the colours just applied by restoring the defaults, but the
        // record still counts as read.
        if (stamp != 0) SetDefaults();
        loaded = 1;
        return header.length;
    }

private:
    CColorPrefs& prefs_;
};

// Section 12: the named blobs.
class BlobSection : public CSettingsSection {
public:
    explicit BlobSection(CNamedBlobs& blobs) : CSettingsSection(CNamedBlobs::kSectionId, 0), blobs_(blobs) {}
    void SetDefaults() override { blobs_.SetDefaults(); }

    int Write(std::FILE* file) override {
        // The first four bytes are reserved for the count, filled in once the entries are known.
        std::vector<uint8_t> body(4);
        int32_t count = 0;
        // When keepNamedBlobs is 0 the record is still written, with a count of 0. Empty blobs are
        // always skipped.
        if (gSettings.session.keepNamedBlobs) {
            for (const NamedBlob& blob : blobs_.entries) {
                if (blob.data.empty()) continue;
                uint8_t head[NamedBlob::kNameSize + 4];
                PutChars(head, blob.name, NamedBlob::kNameSize);
                // Each entry is a name field of kNameSize bytes, a length word, then that many
                // data bytes.
                Put32(head + NamedBlob::kNameSize, blob.Length());
                body.insert(body.end(), head, head + sizeof head);
                body.insert(body.end(), blob.data.begin(), blob.data.end());
                ++count;
            }
        }
        Put32(&body[0], count);
        std::vector<uint8_t> bytes = RecordHeader(id, static_cast<int32_t>(body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        stamp = 0;
        return WriteBytes(file, bytes) ? static_cast<int>(bytes.size()) : 0;
    }

    int Read(std::FILE* file, const SettingsRecordHeader& header) override {
        if (header.id != id) return 0;
        // The entries are cleared before the body is read, so a failed read leaves only the
        // entries parsed before the fault.
        blobs_.Clear();
        std::vector<uint8_t> body;
        if (!ReadBody(file, header.length, body) || body.size() < 4) return -1;
        const int32_t count = Get32(&body[0]);
        size_t at = 4;
        const bool keep = gSettings.session.keepNamedBlobs != 0;
        for (int32_t i = 0; i < count; ++i) {
            // Every entry must lie within the record; the entries read so far
            // stay.
            if (body.size() - at < NamedBlob::kNameSize + 4) return -1;
            NamedBlob blob;
            GetChars(&body[at], blob.name, NamedBlob::kNameSize);
            const int32_t length = Get32(&body[at + NamedBlob::kNameSize]);
            at += NamedBlob::kNameSize + 4;
            if (length < 0 || body.size() - at < static_cast<size_t>(length)) return -1;
            // When keep is 0 the entries are still walked to check their lengths and advance, but
            // none is kept.
            if (keep) {
                blob.data.assign(body.begin() + static_cast<std::ptrdiff_t>(at),
                                 body.begin() + static_cast<std::ptrdiff_t>(at) + length);
                blobs_.entries.push_back(std::move(blob));
            }
            at += static_cast<size_t>(length);
        }
        // A negative count skips the loop entirely and is refused here.
        if (count < 0) return -1;
        stamp = header.stamp;
        // As in the colour section, a nonzero stamp returns the blobs to their defaults after
        // parsing.
        if (stamp != 0) SetDefaults();
        loaded = 1;
        return header.length;
    }

private:
    CNamedBlobs& blobs_;
};

// Section 13: the file-type rows and the user's programs.
class FileTypeSection : public CSettingsSection {
public:
    explicit FileTypeSection(CFileTypePrefs& prefs)
        : CSettingsSection(CFileTypePrefs::kSectionId, CFileTypePrefs::kFixedLength), prefs_(prefs) {}
    void SetDefaults() override { prefs_.SetDefaults(); }

    int Write(std::FILE* file) override {
        // More pattern rows than kMaxCount drops both tables. Programs are stored only alongside
        // patterns, and too many programs also drops both.
        int32_t patterns = CountFileTypeRows();
        if (patterns > CFileTypePrefs::kMaxCount) patterns = 0;
        int32_t programs = patterns ? static_cast<int32_t>(gProgramCommands.size()) : 0;
        if (programs > CFileTypePrefs::kMaxCount) patterns = programs = 0;
        // The counts are set before WriteRecord so that StorePayload writes the same numbers the
        // tables below follow.
        prefs_.patternCount = patterns;
        prefs_.programCount = programs;
        const int32_t tables =
            CFileTypePrefs::kRowBytes * patterns + CFileTypePrefs::kProgramBytes * programs;
        // WriteRecord writes the header, with the full record length, and the fixed part. The
        // tables and trailer follow it, and the 4-byte trailer is present only when there are
        // patterns.
        const int written = WriteRecord(file, CFileTypePrefs::kFixedLength + tables + (patterns ? 4 : 0));
        if (written == 0) return 0;
        std::vector<uint8_t> bytes;
        for (int32_t i = 0; i < patterns; ++i) {
            const FileTypeRow& row = gFileTypes[static_cast<size_t>(i)];
            uint8_t out[CFileTypePrefs::kRowBytes];
            PutChars(out, row.pattern, FileTypeRow::kPatternSize);
            // Row layout: the pattern field at offset 0, mode at 8 and the program index at 12.
            Put32(out + 8, row.mode);
            Put32(out + 12, row.program);
            bytes.insert(bytes.end(), out, out + sizeof out);
        }
        for (int32_t i = 0; i < programs; ++i) {
            const ProgramCommand& record = gProgramCommands[static_cast<size_t>(i)];
            uint8_t out[CFileTypePrefs::kProgramBytes];
            PutChars(out, record.program, ProgramCommand::kTextSize);
            PutChars(out + ProgramCommand::kTextSize, record.command, ProgramCommand::kTextSize);
            bytes.insert(bytes.end(), out, out + sizeof out);
        }
        if (patterns) {
            uint8_t trailer[4];
            // The trailer repeats the table byte count so that Read can check it.
            Put32(trailer, tables);
            bytes.insert(bytes.end(), trailer, trailer + 4);
        }
        // If the tables fail to write, only the fixed part's byte count is returned.
        return WriteBytes(file, bytes) ? written + static_cast<int>(bytes.size()) : written;
    }

    int Read(std::FILE* file, const SettingsRecordHeader& header) override {
        if (header.id != id) return 0;
        if (header.length < CFileTypePrefs::kFixedLength) return -1;
        uint8_t fixed[CFileTypePrefs::kFixedLength];
        // Only the fixed part is read first, because its counts decide how long the rest must be.
        if (std::fread(fixed, 1, sizeof fixed, file) != sizeof fixed) return -1;
        stamp = header.stamp;
        LoadPayload(fixed);
        if (stamp != 0 || !Validate()) {
            // Body consumed, section at its defaults.
            SetDefaults();
            loaded = 1;
            return header.length;
        }
        const int32_t patterns = prefs_.patternCount;
        const int32_t programs = prefs_.programCount;
        // With no tables, only the fixed length is returned, which Load accepts only when the
        // record holds nothing more.
        if (patterns == 0 && programs == 0) {
            loaded = 1;
            return CFileTypePrefs::kFixedLength;
        }
        // Patterns must be positive once anything follows, which matches Write storing programs
        // only with patterns.
        if (patterns <= 0 || programs < 0 || patterns > CFileTypePrefs::kMaxCount ||
            programs > CFileTypePrefs::kMaxCount)
            return -1;
        const int32_t tables =
            CFileTypePrefs::kRowBytes * patterns + CFileTypePrefs::kProgramBytes * programs;
        std::vector<uint8_t> body;
        // The length must equal exactly the fixed part, the row and program tables, and the 4-byte
        // trailer.
        if (header.length != CFileTypePrefs::kFixedLength + tables + 4) return -1;
        if (!ReadBody(file, tables + 4, body)) return -1;
        // The trailer word sits just after the tables, at offset tables in the body.
        if (Get32(&body[static_cast<size_t>(tables)]) != tables) return -1;
        std::vector<FileTypeRow> rows(static_cast<size_t>(patterns));
        for (int32_t i = 0; i < patterns; ++i) {
            const uint8_t* in = &body[CFileTypePrefs::kRowBytes * static_cast<size_t>(i)];
            GetChars(in, rows[static_cast<size_t>(i)].pattern, FileTypeRow::kPatternSize);
            rows[static_cast<size_t>(i)].mode = Get32(in + 8);
            rows[static_cast<size_t>(i)].program = Get32(in + 12);
        }
        std::vector<ProgramCommand> records(static_cast<size_t>(programs));
        for (int32_t i = 0; i < programs; ++i) {
            const uint8_t* in = &body[CFileTypePrefs::kRowBytes * static_cast<size_t>(patterns) +
                                      CFileTypePrefs::kProgramBytes * static_cast<size_t>(i)];
            GetChars(in, records[static_cast<size_t>(i)].program, ProgramCommand::kTextSize);
            GetChars(in + ProgramCommand::kTextSize, records[static_cast<size_t>(i)].command,
                     ProgramCommand::kTextSize);
        }
        // Rows and programs are handed over together only after all are parsed, so a failed read
        // never applies part of them.
        SetProgramAssociations(rows.data(), patterns, records.data(), programs);
        loaded = 1;
        return CFileTypePrefs::kFixedLength + tables + 4;
    }

protected:
    void StorePayload(uint8_t* bytes) const override {
        Put32(bytes, prefs_.patternCount);
        Put32(bytes + 4, prefs_.programCount);
    }
    void LoadPayload(const uint8_t* bytes) override {
        prefs_.patternCount = Get32(bytes);
        prefs_.programCount = Get32(bytes + 4);
    }

private:
    CFileTypePrefs& prefs_;
};

}  // namespace

// --- Base section.

int CSettingsSection::WriteRecord(std::FILE* out, int32_t headerLength) {
    // Out-of-range ids and zero-length sections give 0. headerLength can exceed length when an
    // override appends more bytes after the fixed payload.
    if (id < 1 || id > kSettingsSectionCount || length == 0) return 0;
    stamp = 0;
    std::vector<uint8_t> bytes = RecordHeader(id, headerLength);
    // resize zero-fills the payload before StorePayload writes it.
    bytes.resize(12 + static_cast<size_t>(length));
    StorePayload(&bytes[12]);
    // Returns the count fwrite reports, which is smaller than the record on a short write.
    return static_cast<int>(std::fwrite(bytes.data(), 1, bytes.size(), out));
}

int CSettingsSection::Write(std::FILE* out) {
    return WriteRecord(out, length);
}

int CSettingsSection::Read(std::FILE* in, const SettingsRecordHeader& header) {
    // A fixed section claims only a record whose id and length both match. Otherwise it returns 0
    // without reading, and the record passes to the next section.
    if (header.id != id || header.length != length) return 0;
    stamp = header.stamp;
    std::vector<uint8_t> payload(static_cast<size_t>(length));
    if (std::fread(payload.data(), 1, payload.size(), in) != payload.size()) return -1;
    LoadPayload(payload.data());
    // A nonzero stamp or a failed Validate restores the defaults. Either way the section is marked
    // loaded and returns its length, so Load carries on.
    if (stamp != 0) SetDefaults();
    if (!Validate()) SetDefaults();
    loaded = 1;
    return length;
}

void CSettingsSection::SetDefaults() {
    // Loads an all-zero payload of the section's length; a section with no payload is left
    // untouched.
    std::vector<uint8_t> zeros(static_cast<size_t>(length > 0 ? length : 0));
    if (!zeros.empty()) LoadPayload(zeros.data());
}

void CSettingsSection::StorePayload(uint8_t* bytes) const {
    // The base payload is all zeros.
    std::memset(bytes, 0, static_cast<size_t>(length));
}

void CSettingsSection::LoadPayload(const uint8_t*) {}

// --- The store.

CSettingsStore theSettings;

CSettingsStore::CSettingsStore() {
    // This order is the write order and also the order in which Load offers each record.
    sections_ = {std::make_unique<FileHeaderSection>(header), std::make_unique<MainWindowSection>(mainWindow),
                 std::make_unique<EditorSection>(gSettings.editor),
                 std::make_unique<GeneralSection>(gSettings.general), std::make_unique<RenderSection>(render),
                 std::make_unique<ViewStateSection>(gSettings.viewState),
                 std::make_unique<FolderSection>(folders), std::make_unique<ShortcutSection>(),
                 std::make_unique<ColorSection>(gSettings.colors), std::make_unique<BuildSection>(build),
                 std::make_unique<SessionSection>(gSettings.session), std::make_unique<BlobSection>(blobs),
                 std::make_unique<FileTypeSection>(fileTypes),
                 // Last in the file: older readers skip it as a second
                 // section-6 record.
                 MakeShortcutStateSection()};
    // The members start at their defaults; the level model's records start
    // at theirs in their own definitions.
}

CSettingsStore::~CSettingsStore() = default;

CSettingsSection* CSettingsStore::Section(int sectionId) {
    // Returns the first section in list order with the id, or null when none has it.
    for (auto& section : sections_)
        if (section->id == sectionId) return section.get();
    return nullptr;
}

void CSettingsStore::Load() {
    // A new load forgets any earlier damaged file it failed to copy.
    uncopiedDamagedFile_.clear();
    file = std::fopen(fileName, "rb");
    if (!file) return;
    // Clearing the flags lets each section claim at most one record per load.
    for (auto& section : sections_) section->loaded = 0;
    long size = 0;
    // If the seek to the end fails, size stays 0 and no record is read.
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    long position = 0;
    // Cleared where the load gives up before the end of the file.
    bool intact = true;
    while (position < size) {
        // intact is cleared while a record is handled and set again only after it has been fully
        // skipped past.
        intact = false;
        uint8_t bytes[12];
        if (size - position < 12 || std::fread(bytes, 1, 12, file) != 12) break;
        SettingsRecordHeader record{Get32(bytes), Get32(bytes + 4), Get32(bytes + 8)};
        if (record.id < 1 || record.id > kSettingsSectionCount) break;
        position += 12;
        // A length that points outside the file (or backwards) cannot be
        // skipped over.
        if (record.length < 0 || record.length > size - position) break;
        // For example, with a size of 100 and a position of 24 after the header, a length of 80
        // exceeds the 76 bytes left and stops the load.
        CSettingsSection* taker = nullptr;
        int result = 0;
        // Loaded sections are passed over. The first nonzero result wins, and a negative one means
        // the section failed partway through the record.
        for (auto& section : sections_) {
            if (section->loaded) continue;
            result = section->Read(file, record);
            if (result != 0) {
                taker = section.get();
                break;
            }
        }
        if (taker) {
            // A record its section could not read, or read only in part,
            // leaves nothing sound to go on with.
            if (result != record.length) break;
            // After the render record loads, its browser values are handed to the texture browser,
            // mirroring StoreBrowserOptions in Save.
            if (taker->id == CRenderPrefs::kSectionId) ApplyBrowserOptions(render);
        }
        // A record no section claims is skipped by its length.
        position += record.length;
        // Seeking to the computed position realigns the file even when a reader stopped early or
        // seeked back.
        if (std::fseek(file, position, SEEK_SET) != 0) break;
        intact = true;
    }
    // The sections behind the fault went back to their defaults; a designer
    // recovers them from the copy.
    if (!intact && !CopyFileReplacing(file, DamagedCopyName(fileName))) uncopiedDamagedFile_ = fileName;
    std::fclose(file);
    file = nullptr;
}

void CSettingsStore::Save() {
    // Before a damaged file is overwritten it must be copied. If the copy fails, nothing is saved.
    if (!uncopiedDamagedFile_.empty() && uncopiedDamagedFile_ == fileName) {
        std::FILE* damaged = std::fopen(fileName, "rb");
        const bool copied = damaged && CopyFileReplacing(damaged, DamagedCopyName(fileName));
        if (damaged) std::fclose(damaged);
        if (!copied) return;
        uncopiedDamagedFile_.clear();
    }
    FileReplacement out(fileName);
    file = out.Open();
    if (!file) return;
    // The browser's values are copied into render before RenderSection writes them.
    StoreBrowserOptions(render);
    // Each section's own write result is not checked; Commit follows once all have been written.
    for (auto& section : sections_) section->Write(file);
    out.Commit();
    file = nullptr;
}

void ResetSettingsForTests() {
    // Every id from 1 to kSettingsSectionCount is expected to have a section here.
    for (int id = 1; id <= kSettingsSectionCount; ++id) {
        CSettingsSection* section = theSettings.Section(id);
        section->loaded = 0;
        section->stamp = 0;
    }
    ResetBrowserOptions();
    theSettings.header.SetDefaults();
    theSettings.mainWindow.SetDefaults();
    theSettings.folders.SetDefaults();
    theSettings.render.SetDefaults();
    theSettings.build.SetDefaults();
    theSettings.blobs.SetDefaults();
    theSettings.fileTypes.SetDefaults();
    // The gSettings structs are reset by assigning fresh objects, and the store's own members
    // through their SetDefaults.
    gSettings.editor = CEditorPrefs();
    gSettings.viewState = CViewStatePrefs();
    gSettings.general = CGeneralPrefs();
    gSettings.colors = CColorPrefs();
    gSettings.session = CSessionPrefs();
    InitDefaultShortcuts();
    ResetFileTypes();
    // The file name goes back to the default, and any remembered damaged file is dropped.
    CopySettingsText(theSettings.fileName, "ZIVS.CFG");
    theSettings.ForgetDamagedFile();
}
