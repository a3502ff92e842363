/*
 * Reads the level source. Load pulls the whole file into text_ and builds a tokenizer over it, and
 * ReadAll walks the entities, each a braced group of blocks and object lines. Accepted blocks go
 * to the current entity, to blocks_ and to a plane index used to find duplicates. If the first
 * pass marks blocks, ReadAll drops that pass's entity rows and blocks, reloads the file and reads
 * it once more with those blocks unrounded.
 */
#include "compiler/core/source/lvx_reader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

#include "compiler/core/common/critical_error.h"
#include "compiler/core/source/detail_blocks.h"
#include "compiler/core/source/entity.h"
#include "compiler/core/common/file_services.h"
#include "compiler/core/lvc/level_image.h"
#include "compiler/core/common/log.h"
#include "compiler/core/source/object_readers.h"
#include "compiler/core/run/options.h"
#include "compiler/core/source/source_block.h"
#include "compiler/core/textures/texture_name_flags.h"
#include "compiler/core/textures/texture_vectors.h"
#include "compiler/core/common/warning.h"

LvxReader::LvxReader(const char* path) : NamedFile(path) {}

LvxReader::~LvxReader() = default;

bool LvxReader::Load(bool flag) {
    if (!flag || !Name()) return false;
    std::FILE* raw = std::fopen(Name(), "rb");
    if (!raw) CriticalError("Can't open %s - %s", Name(), std::strerror(errno));
    UniqueFile file(raw);
    int64_t length = FileLength(file.get());
    std::string text(static_cast<size_t>(std::max<int64_t>(length, 0)), '\0');
    if (!text.empty()) ReadOrFail(file.get(), text.data(), text.size());
    file.reset();

    FreeBuffer();
    text_ = std::move(text);
    gEntityCount = 0;
    // The tokenizer points into text_ after the move, so text_ must not change while the tokenizer
    // lives.
    tokenizer_ = std::make_unique<Tokenizer>(text_.data(), text_.size());
    format_ = ReadVersion();
    return true;
}

void LvxReader::FreeBuffer() {
    // The tokenizer goes first since it points into text_. Swapping with an empty string releases
    // the storage, which clear would keep.
    tokenizer_.reset();
    std::string().swap(text_);
}

void LvxReader::Reset() {
    acceptedBlocks_ = 0;
    rereading_ = false;
    format_ = kFormatUnknown;
    textureAxes_ = false;
    currentEntity_ = nullptr;
    blocks_.clear();
    blockPlanes_.Clear();
    marked_.clear();
}

int LvxReader::ReadVersion() {
    textureAxes_ = false;
    Tokenizer& tokens = *tokenizer_;
    // A source with no "version" line is read as format 50, with the token put back.
    if (!tokens.GetToken(true)) return kFormat50;
    if (std::strcmp(tokens.Token(), "version") != 0) {
        tokens.UngetToken();
        return kFormat50;
    }
    if (tokens.TokensLeftOnLine() == 0) CriticalError("Version number missing\n");
    tokens.GetToken(false);
    int number = tokens.TokenInt();
    // The last digit selects texture axes and the rest gives the format: 511 gives format 51 with
    // axes, and 510 gives format 51 without.
    textureAxes_ = number % 10 == 1;
    return number / 10;
}

void LvxReader::ReadEntities(bool skipBlocks) {
    while (ReadEntity(skipBlocks)) {
    }
}

bool LvxReader::ReadAll(bool skipBlocks) {
    rereading_ = false;
    gDetailBlockCount = 0;
    WarningCount = 0;
    int32_t firstRow = gEntityCount;

    ReadEntities(skipBlocks);
    if (gOptions.hiPrec || marked_.empty()) return true;

    // Marked blocks: read the whole source again, with them unrounded.
    for (int32_t row = firstRow; row < gEntityCount; ++row) gEntities[row].Clear();
    gEntityCount = firstRow;
    // The marked list is moved out before Reset, which clears marked_, and put back after loading.
    std::vector<int32_t> marked = std::move(marked_);
    FreeBuffer();
    FreeBlocks();
    Reset();
    Load(true);
    gEntityCount = firstRow;  // Load starts the table afresh; rows before this reading stay
    marked_ = std::move(marked);
    // With rereading_ set, MarkBlock refuses, so faults found now are warned about and dropped,
    // and IsMarked selects high precision for the marked blocks.
    rereading_ = true;
    if (!gOptions.quiet) LogPrintf("\n--Invalid blocks detected- recompiling with HiPrec--\n");
    ReadEntities(skipBlocks);
    return true;
}

void LvxReader::SkipBlock() {
    // Passed over by its braces: a block holds its faces and one nested group
    // (its properties), so its end is the "}" that balances its "{".
    Tokenizer& tokens = *tokenizer_;
    // Depth starts at 1 because the caller has already taken the opening "{".
    int depth = 1;
    while (depth > 0) {
        if (!tokens.GetToken(true)) CriticalError(" \nE715");
        if (std::strcmp(tokens.Token(), "{") == 0)
            ++depth;
        else if (std::strcmp(tokens.Token(), "}") == 0)
            --depth;
    }
}

bool LvxReader::ReadEntity(bool skipBlocks) {
    Tokenizer& tokens = *tokenizer_;
    if (!tokens.GetToken(true)) return false;
    if (std::strcmp(tokens.Token(), "{") != 0) CriticalError(" \nE714");
    if (gEntityCount >= kMaxEntities) CriticalError(" \nE604: Map size - too many entities");

    Entity& entity = gEntities[gEntityCount++];
    entity.Clear();
    currentEntity_ = &entity;

    for (;;) {
        if (!tokens.GetToken(true)) CriticalError(" \nE715");
        if (std::strcmp(tokens.Token(), "}") == 0) break;
        // Inside an entity, "{" opens a block, and any other token starts an object line whose
        // type is that token read as an integer.
        if (std::strcmp(tokens.Token(), "{") == 0) {
            if (skipBlocks)
                SkipBlock();
            else
                ReadBlock();
        } else {
            ReadObject();
        }
    }

    GetVectorForKey(entity, "origin", entity.origin);
    return true;
}

void LvxReader::ReadObject() {
    int type = tokenizer_->TokenInt();
    std::unique_ptr<ObjectReader> reader = CreateObjectReader(type);
    if (!reader) CriticalError("E02A: Unknown entity type");
    reader->Read(*tokenizer_, *currentEntity_);
}

void LvxReader::ReadTextureName(Texinfo& texinfo) {
    Tokenizer& tokens = *tokenizer_;
    if (tokens.TokensLeftOnLine() == 0)
        CriticalError("\nTexture name missing in %s, line %d", Name() ? Name() : "", tokens.Line());
    tokens.GetToken(false);
    std::string name = tokens.Token();
    // The name is upper-cased before both the texture lookup and the flags, so both see the same
    // name whatever case the source used.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    texinfo.texture = gLevel.textures.FindOrAddTextureName(name.c_str());
    texinfo.flags = TextureNameFlags(name.c_str());
}

void LvxReader::TextureVectors(Texinfo& texinfo, const BlockFace& face, int xOffset, int yOffset,
                               float xScale, float yScale, float rotation) {
    ComputeTextureVectors(texinfo, face.plane.normal, xOffset, yOffset, xScale, yScale, rotation);
}

void LvxReader::ApplyDetailFlag(SourceBlock& block, std::vector<Texinfo>& texinfos) {
    // The detail flag is dropped under the noDetail option or when IsOrdinaryDetailBlock says so.
    // A block that keeps it is counted, and every one of its texinfos is marked as detail.
    if ((block.flags & kBlockFlagDetail) && (gOptions.noDetail || IsOrdinaryDetailBlock(block.blockNum)))
        block.flags &= ~kBlockFlagDetail;
    if (block.flags & kBlockFlagDetail) {
        ++gDetailBlockCount;
        for (Texinfo& texinfo : texinfos) texinfo.flags |= kTexinfoDetail;
    }
    // Walked backwards because AddFace prepends faces but appends texinfos: the first face pairs
    // with the last texinfo.
    auto texinfo = texinfos.rbegin();
    for (BlockFace* face = block.faces; face && texinfo != texinfos.rend(); face = face->next, ++texinfo)
        face->texinfo = gLevel.textures.FindOrAddTexinfo(*texinfo);
}

bool LvxReader::IsMarked(int32_t blockNum) const {
    return rereading_ && std::find(marked_.begin(), marked_.end(), blockNum) != marked_.end();
}

bool LvxReader::MarkBlock(int32_t blockNum) {
    // Refuses in hiPrec mode or while rereading, which tells the caller to warn and drop instead.
    // Otherwise it records the number once, ignoring duplicates.
    if (gOptions.hiPrec || rereading_) return false;
    if (std::find(marked_.begin(), marked_.end(), blockNum) == marked_.end()) marked_.push_back(blockNum);
    return true;
}

void LvxReader::FreeBlocks() {
    blocks_.clear();
    blockPlanes_.Clear();
}

void LvxReader::AcceptBlock(SourceBlock* block) {
    ++acceptedBlocks_;
    BlockPlaneIndex::Planes planes;
    // The index stores blocks_.size() before the push, which is the block's position once pushed.
    // Blocks whose planes PlanesOf cannot give are not indexed.
    if (BlockPlaneIndex::PlanesOf(*block, &planes))
        blockPlanes_.Add(std::move(planes), static_cast<int32_t>(blocks_.size()));
    blocks_.push_back(block);
    // Each block is prepended to the current entity's list, so an entity's blocks run newest
    // first.
    block->next = currentEntity_->blocks;
    currentEntity_->blocks = block;
}
