/*
 * Provides the setup every core test shares: a fixture that calls one reset function before and
 * after each test, and helpers that build and parse little-endian records. Bytes::Record writes
 * the same 12-byte header (id, stamp, body length) that SplitRecords reads back, so a test can
 * hand-make settings files and also inspect the ones the code saves.
 */
#pragma once
// Shared pieces of the editor core's tests: a fixture that puts every global
// of the core back to its start values, and little-endian byte builders.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "editor/document/commands/editor_command.h"
#include "editor/document/commands/key_dispatch.h"
#include "editor/document/commands/shortcut_table.h"
#include "editor/document/files/side_file_reader.h"
#include "editor/document/frame_hooks.h"
#include "editor/document/level_loaded_hooks.h"
#include "editor/document/modes/tool_mode.h"
#include "editor/document/modes/view_input.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/textures/browser_options.h"
#include "level/services/edit_services.h"
#include "level/services/editor_services.h"
#include "level/services/level_state.h"

namespace core_test {

inline void ResetCoreGlobals() {
    ResetSettingsForTests();
    ResetCommandTableForTests();
    ResetToolModesForTests();
    ResetKeyDispatchForTests();
    ResetViewInput(false);
    FrameHooks = FrameHookSet();
    ToolModeHooks = ToolModeHookSet();
    KeyDispatchHooks = KeyDispatchHookSet();
    EditServices = EditServiceSet();
    EditorServices = EditorServiceSet();
    LevelLoadedHooks = LevelLoadedHookSet();
    FreeSavedPanelLayout();
    gLevelState.objectModeFilter = -1;
}

// Resetting in TearDown as well as SetUp keeps any global a test changed from reaching whatever
// runs after it.
class CoreTest : public testing::Test {
protected:
    void SetUp() override { ResetCoreGlobals(); }
    void TearDown() override { ResetCoreGlobals(); }
};

// Byte builder for hand-made records.
struct Bytes {
    std::vector<uint8_t> data;

    Bytes& I32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        // The lowest byte goes first: 0x01020304 is pushed as 04 03 02 01. The cast to uint32_t
        // makes shifting a negative value well defined.
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    Bytes& F32(float f) {
        uint32_t u;
        // Copies the float's bit pattern unchanged, so 1.0f is written as 00 00 80 3F.
        std::memcpy(&u, &f, 4);
        return I32(static_cast<int32_t>(u));
    }
    // A zero-padded character field of the width.
    Bytes& Chars(const std::string& text, size_t width) {
        // Text longer than the width is cut to width bytes, and no terminator is added when the
        // text fills the field.
        for (size_t i = 0; i < width; ++i)
            data.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
        return *this;
    }
    Bytes& Append(const Bytes& other) {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
    // A record: id, stamp, length of the body, the body.
    static Bytes Record(int32_t id, const Bytes& body, int32_t stamp = 0) {
        Bytes b;
        b.I32(id).I32(stamp).I32(static_cast<int32_t>(body.data.size()));
        return b.Append(body);
    }
};

inline int32_t ReadI32(const std::vector<uint8_t>& bytes, size_t at) {
    // Needs at + 4 to be no more than bytes.size(), because no bounds are checked here.
    return static_cast<int32_t>(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 |
                                uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24);
}

struct FileRecord {
    int32_t id = 0;
    int32_t stamp = 0;
    std::vector<uint8_t> body;
};

// The records of a settings file, in file order.
inline std::vector<FileRecord> SplitRecords(const std::vector<uint8_t>& bytes) {
    std::vector<FileRecord> records;
    size_t at = 0;
    // The walk stops when fewer than 12 bytes remain, so a trailing partial header is ignored.
    while (at + 12 <= bytes.size()) {
        FileRecord r;
        r.id = ReadI32(bytes, at);
        r.stamp = ReadI32(bytes, at + 4);
        const auto length = static_cast<size_t>(ReadI32(bytes, at + 8));
        at += 12;
        // A body that runs past the end drops its record and ends the walk, so a cut-short file
        // yields only its whole records.
        if (at + length > bytes.size()) break;
        r.body.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
        records.push_back(std::move(r));
    }
    return records;
}

}  // namespace core_test
