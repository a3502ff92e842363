// libFuzzer target: the compiler's reading of the level export. The input goes through
// OpenLevelSource and ReadAll as the geometry stage reads it (every entity with its blocks and
// objects) and as -entsonly reads it (the blocks passed over); what was read is checked against
// the reader's limits and written as the object lump, which the later stages must be able to
// place again. Once placed and written, the lump comes out the same whenever it is placed and
// written again.
#include <cstring>
#include <memory>
#include <vector>

#include "compiler/core/source/object_lump.h"
#include "compiler/core/source/object_placing.h"
#include "compiler/core/source/open_level_source.h"
#include "compiler/core/source/source_block.h"
#include "fuzz/compiler_state.h"
#include "fuzz/fuzz_input.h"

namespace {

using fuzz::Check;

// Every row in use has pairs within their limits, and the blocks the reader accepted are the
// blocks in the rows' lists, each with faces that refer to texinfos that exist.
void CheckEntities(const LvxReader& reader, bool skipBlocks) {
    Check(gEntityCount >= 0 && gEntityCount <= kMaxEntities);
    size_t blocks = 0;
    for (int32_t row = 0; row < gEntityCount; ++row) {
        const Entity& entity = gEntities[row];
        for (const KeyValue& pair : entity.pairs)
            Check(pair.key.size() <= KeyValue::kMaxKey && pair.value.size() <= KeyValue::kMaxValue);
        Check(entity.typeName.size() <= Entity::kMaxTypeName);
        for (const SourceBlock* block = entity.blocks; block; block = block->next) {
            ++blocks;
            Check(block->faces != nullptr);
            for (const BlockFace* face = block->faces; face; face = face->next)
                Check(face->texinfo >= 0 &&
                      static_cast<size_t>(face->texinfo) < gLevel.textures.texinfos.size());
        }
    }
    Check(blocks == reader.Blocks().size());
    Check(static_cast<int32_t>(blocks) == reader.AcceptedBlockCount());
    if (skipBlocks) Check(blocks == 0);
}

std::vector<uint8_t> ObjectLump() {
    const ObjectComponent& objects = gLevel.objects;
    Check(objects.lumpLength >= 4 && static_cast<size_t>(objects.lumpLength) <= objects.lump.size());
    return std::vector<uint8_t>(objects.lump.begin(), objects.lump.begin() + objects.lumpLength);
}

void ReadSource(const std::string& path, bool skipBlocks) {
    fuzz::ResetCompilerState();
    std::unique_ptr<LvxReader> reader;
    const bool read = fuzz::WithoutCriticalError([&] {
        reader = OpenLevelSource(path);
        reader->ReadAll(skipBlocks);
    });
    if (!read) return;
    CheckEntities(*reader, skipBlocks);
    reader.reset();

    // A table too big for the lump is refused; a lump that was written places again.
    if (!fuzz::WithoutCriticalError(WriteObjects)) return;
    ObjectLump();
    Check(fuzz::WithoutCriticalError(PlaceObjects));
    Check(fuzz::WithoutCriticalError(WriteObjects));
    const std::vector<uint8_t> again = ObjectLump();
    Check(fuzz::WithoutCriticalError(PlaceObjects));
    Check(fuzz::WithoutCriticalError(WriteObjects));
    Check(ObjectLump() == again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::InputFile(data, size);
    ReadSource(path, false);
    ReadSource(path, true);
    fuzz::ResetCompilerState();
    return 0;
}
