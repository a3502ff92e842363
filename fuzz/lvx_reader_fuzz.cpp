// libFuzzer target: the level source reader. Opens the input as a level
// source and asks for everything a loader would: the information record,
// every item (and a few numbers beyond them), each block's faces and
// vertices, and the error list.
#include <cstring>

#include "fuzz/fuzz_input.h"
#include "level/files/lvx_reader.h"

namespace {

void ReadItems(CLvxReader& reader, int objectCount) {
    // The loader asks for items by number; past a few thousand the file
    // only repeats what the reader has shown already.
    const int last = objectCount < 4096 ? objectCount : 4096;
    for (int n = -1; n <= last; ++n) {
        ReaderItem item;
        if (!reader.ReadItem(item, n, 0)) continue;
        fuzz::Check(item.size == 168);
        fuzz::Check(std::memchr(item.name, 0, sizeof item.name) != nullptr);
        for (int i = 0; i < item.childCount; ++i)
            fuzz::Check(item.children[i] >= 0 && item.children[i] < objectCount);
        fuzz::Check(item.faceCount <= CLvxReader::kMaxBlockFaces);
        fuzz::Check(item.vertexCount <= CLvxReader::kMaxBlockVertices);
        for (int i = 0; i < item.faceCount; ++i) {
            ReaderFace face;
            fuzz::Check(reader.GetBlockFace(i, face));
            fuzz::Check(face.indexCount >= CLvxReader::kMinFaceIndices &&
                        face.indexCount <= CLvxReader::kMaxFaceIndices);
            for (int k = 0; k < face.indexCount; ++k)
                fuzz::Check(face.indices[k] >= 0 && face.indices[k] < item.vertexCount);
        }
        for (int i = 0; i < item.vertexCount; ++i) {
            ReaderVertex vertex;
            fuzz::Check(reader.GetBlockVertex(i, vertex));
        }
        if (item.entity) {
            fuzz::Check(std::memchr(item.entity->keyword, 0, sizeof item.entity->keyword) != nullptr);
            fuzz::Check(std::memchr(item.entity->name, 0, sizeof item.entity->name) != nullptr);
            volatile char last = item.entity->text[item.entity->textLength - 1];
            (void)last;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CLvxReader reader;
    if (reader.Open(fuzz::InputFile(data, size).c_str())) {
        ReaderInfo info;
        fuzz::Check(reader.GetInfo(info));
        fuzz::Check(info.objectCount >= 0);
        const ReaderEditorSection& section = *info.editorSection;
        for (const ReaderWadEntry& wad : section.wads) fuzz::Check(std::memchr(wad.name, 0, sizeof wad.name));
        ReadItems(reader, info.objectCount);
    }
    const char* const* messages = nullptr;
    int second = 0;
    const int count = reader.GetErrors(messages, second);
    fuzz::Check(count >= 0 && count <= CLvxReader::kMaxErrors);
    for (int i = 0; i < count; ++i) fuzz::Check(std::strlen(messages[i]) > 0);
    return 0;
}
