/*
 * Lets a test script exactly what a level loader sees. ReadItem looks each item number up in the
 * items map, logs the request in itemsRead, and fills a fresh ReaderItem with flag bits only for
 * the parts that were set up. The child list, entity record and entity text it returns point into
 * the reader's own members, so they stay valid only until the next ReadItem call overwrites them.
 * A block item reports 8 vertices and 6 faces, which GetBlockVertex and GetBlockFace then serve
 * from one fixed box. Open, ReadItem and NoteRefusedChild each replace a single current message,
 * and GetErrors returns that message.
 */
#pragma once
// A level reader that hands out items set up by the test: each with its
// flags, name, placement, child list, a box block and an entity record. An
// item that was not set up (or is marked unreadable) fails to read, with a
// message in the error list; Open fails for the path "unopenable".

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "level/files/level_reader.h"

namespace doc_test {

struct ScriptedItem {
    std::string name;
    bool placed = false;
    CVec3 position, rotation, scale{1, 1, 1};
    bool group = false;  // flag 16 even with no children
    std::vector<int32_t> children;
    bool block = false;
    int entityKind = -1;  // -1: none
    std::string entityName;
    std::string entityText;
    bool unreadable = false;
};

class ScriptedReader : public CLevelReader {
public:
    std::map<int, ScriptedItem> items;
    // Every item number passed to ReadItem, in call order, including numbers that then fail, so
    // tests can check which items a loader asked for and how often.
    std::vector<int> itemsRead;

    bool Open(const char* path) override {
        if (std::strcmp(path, "unopenable") == 0) {
            error_ = "File not found 'unopenable'";
            return false;
        }
        return true;
    }
    bool GetInfo(ReaderInfo&) override { return false; }
    bool ReadItem(ReaderItem& out, int n, int) override {
        itemsRead.push_back(n);
        const auto it = items.find(n);
        if (it == items.end() || it->second.unreadable) {
            // The message names only the item number, and it replaces any earlier message rather
            // than adding a second one.
            error_ = "line " + std::to_string(n);
            return false;
        }
        const ScriptedItem& item = it->second;
        // Reset first so flags, counts and pointers from the previous item cannot carry over; each
        // part below ORs in its own flag.
        out = ReaderItem();
        // At most one byte less than the buffer is copied, so a long name is cut rather than
        // running past the field.
        std::strncpy(out.name, item.name.c_str(), sizeof out.name - 1);
        if (!item.name.empty()) out.flags |= kItemHasName;
        if (item.placed) {
            out.flags |= kItemHasPlacement;
            out.position = item.position;
            out.rotation = item.rotation;
            out.scale = item.scale;
        }
        // A group with no children still gets the children flag, with a count of 0; the list is
        // copied into children_ so out.children does not point into the test's map entry.
        if (item.group || !item.children.empty()) {
            out.flags |= kItemHasChildren;
            children_ = item.children;
            out.childCount = int32_t(children_.size());
            out.children = children_.data();
        }
        if (item.block) {
            out.flags |= kItemHasBlock;
            out.vertexCount = 8;
            out.faceCount = 6;
        }
        if (item.entityKind >= 0) {
            out.flags |= kItemHasEntity;
            // The entity and its text live in members, so out.entity and entity_.text stay valid
            // after ReadItem returns, until the next entity item replaces them.
            entity_ = ReaderEntity();
            entity_.classIndex = item.entityKind;
            std::strncpy(entity_.name, item.entityName.c_str(), sizeof entity_.name - 1);
            entityText_ = item.entityText;
            entity_.text = entityText_.c_str();
            entity_.textLength = int32_t(entityText_.size());
            out.entityClass = item.entityKind;
            out.entity = &entity_;
        }
        return true;
    }
    // The faces and corners of the box -16..16.
    bool GetBlockFace(int i, ReaderFace& out) override {
        // Each row lists four corner indices in the numbering GetBlockVertex uses; the array is
        // static, so out.indices stays valid after the call.
        static const int32_t kFaces[6][4] = {{1, 0, 2, 3}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                             {3, 2, 6, 7}, {2, 0, 4, 6}, {1, 3, 7, 5}};
        if (i < 0 || i >= 6) return false;
        out.flags = kFaceRecordValid;
        out.info = nullptr;
        out.indexCount = 4;
        out.indices = kFaces[i];
        return true;
    }
    bool GetBlockVertex(int i, ReaderVertex& out) override {
        if (i < 0 || i >= 8) return false;
        // Bit 4 of the index picks x, bit 2 picks y and bit 1 picks z; for example i = 5 (binary
        // 101) gives (16, -16, 16).
        out.position = CVec3(i & 4 ? 16.0f : -16.0f, i & 2 ? 16.0f : -16.0f, i & 1 ? 16.0f : -16.0f);
        return true;
    }
    // Reports at most one message, the latest; errorText_ gives messages a stable slot to point
    // at, valid until error_ changes. The second count is set to 0 on every call.
    int GetErrors(const char* const*& messages, int& second) override {
        second = 0;
        if (error_.empty()) return 0;
        errorText_ = error_.c_str();
        messages = &errorText_;
        return 1;
    }
    // Builds "child k of n: reason" and overwrites any earlier error, so only the last refusal is
    // reported.
    void NoteRefusedChild(int n, int k, const char* reason) override {
        error_ = "child " + std::to_string(k) + " of " + std::to_string(n) + ": " + reason;
    }

private:
    std::vector<int32_t> children_;
    ReaderEntity entity_;
    std::string entityText_;
    std::string error_;
    const char* errorText_ = nullptr;
};

}  // namespace doc_test
