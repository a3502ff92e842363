#pragma once
// What the brush-map and text-dump fuzz targets share: the input opened as
// a file by the reader, and everything a level loader would ask of it (the
// information record, every item and a few numbers beyond them, each
// block's faces and vertices, each entity's text, the error list) checked
// against the limits the reader promises.
#include <cstring>

#include "fuzz/fuzz_input.h"
#include "level/files/lvx_reader.h"

namespace fuzz {

inline void ReadLevelItems(CLvxReader& reader, int objectCount) {
    // Past a few thousand items the file only repeats what was shown.
    const int last = objectCount < 4096 ? objectCount : 4096;
    for (int n = -1; n <= last; ++n) {
        ReaderItem item;
        if (!reader.ReadItem(item, n, 0)) continue;
        Check(item.size == 168);
        Check(std::memchr(item.name, 0, sizeof item.name) != nullptr);
        for (int i = 0; i < item.childCount; ++i)
            Check(item.children[i] >= 0 && item.children[i] < objectCount);
        Check(item.faceCount <= CLvxReader::kMaxBlockFaces);
        Check(item.vertexCount <= CLvxReader::kMaxBlockVertices);
        for (int i = 0; i < item.faceCount; ++i) {
            ReaderFace face;
            Check(reader.GetBlockFace(i, face));
            Check(face.indexCount >= CLvxReader::kMinFaceIndices &&
                  face.indexCount <= CLvxReader::kMaxFaceIndices);
            for (int k = 0; k < face.indexCount; ++k)
                Check(face.indices[k] >= 0 && face.indices[k] < item.vertexCount);
        }
        for (int i = 0; i < item.vertexCount; ++i) {
            ReaderVertex vertex;
            Check(reader.GetBlockVertex(i, vertex));
        }
        if (item.entity) {
            Check(std::memchr(item.entity->keyword, 0, sizeof item.entity->keyword) != nullptr);
            Check(std::memchr(item.entity->name, 0, sizeof item.entity->name) != nullptr);
            Check(item.entity->textLength >= 0);
            if (item.entity->textLength > 0) {
                volatile char lastByte = item.entity->text[item.entity->textLength - 1];
                (void)lastByte;
            }
        }
    }
}

template <typename Reader>
void ReadTextLevel(const uint8_t* data, size_t size) {
    Reader reader;
    if (reader.Open(InputFile(data, size).c_str())) {
        ReaderInfo info;
        Check(reader.GetInfo(info));
        Check(info.objectCount >= 0);
        ReadLevelItems(reader, info.objectCount);
    }
    const char* const* messages = nullptr;
    int second = 0;
    const int count = reader.GetErrors(messages, second);
    Check(count >= 0 && count <= CLvxReader::kMaxErrors);
    for (int i = 0; i < count; ++i) Check(std::strlen(messages[i]) > 0);
}

}  // namespace fuzz
