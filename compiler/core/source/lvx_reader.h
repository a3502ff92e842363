#pragma once
// The reader of the level source (the editor's compiler export, or a level
// source of the same syntax): the whole text in memory, its format, the
// entity loop that fills the entity table, the parts of a face that do not
// depend on the block format (texture name, texture vectors, plane, detail
// flag), and the checks that keep faces and blocks which form no solid out.
//
// A reader is made for every reading of the source (OpenLevelSource picks the
// format); the caller runs ReadAll and deletes it. The blocks it accepts
// belong to their entities' rows; its own block list only refers to them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/core/common/named_file.h"
#include "compiler/core/common/tokenizer.h"
#include "compiler/core/lvc/lvc_records.h"
#include "compiler/core/source/block_plane_index.h"
#include "compiler/core/source/source_block.h"

class ObjectReader;
struct Entity;

class LvxReader : public NamedFile {
public:
    // Formats: 50 (faces by three points), 51 (vertex lists), -1 before the
    // text is read.
    static constexpr int kFormatUnknown = -1;
    static constexpr int kFormat50 = 50;
    static constexpr int kFormat51 = 51;

    explicit LvxReader(const char* path);
    ~LvxReader() override;

    // Open reads the text (Load (true)); Close frees it.
    bool Open() override { return Load(true); }
    void Close() override { FreeBuffer(); }

    // Reads the whole file into memory and its version. Returns false with the
    // flag clear or without a path; a file that cannot be opened is the
    // critical error "Can't open %s - %s". Sets the entity count to 0.
    virtual bool Load(bool flag);
    // Drops the text and the tokenizer.
    virtual void FreeBuffer();
    // Back to the state before loading: no accepted blocks, not re-reading,
    // format -1, no texture axes, no current entity, block list empty, marked
    // list emptied.
    virtual void Reset();
    // Reads every entity. When blocks were marked for high precision (and
    // -hiprec is off), reads the whole source a second time with them read
    // unrounded. Returns true.
    virtual bool ReadAll(bool skipBlocks);
    // Whether this reader reads the format found by Load.
    virtual bool AcceptFormat() const { return false; }
    // The checks on the block being read.
    // True (reject the block) when a block accepted before in this reading
    // has exactly the same face planes: " \nWARNING W074: Duplicate blocks %d
    // and %d!\n".
    virtual bool CheckDuplicateBlocks(const SourceBlock& block);
    // True (reject the new face) when the three points all lie within -eps of
    // the plane of a face already in the block: the block is marked for the
    // high-precision reading (" WARNING W071a", shown only with -verbose,
    // not counted) or, when marking is off, " \nWARNING W071: block %d -
    // duplicate planes %d and %d!\n".
    virtual bool CheckPlanes(const SourceBlock& block, const double points[3][3], int faceNumber);
    // False (reject the block) when a face's texture plane stands edge-on to
    // the face: " \nWARNING W073: removed block %d - plane too narrow!\n".
    // The texinfos are the faces' in reading order.
    virtual bool CheckNarrowPlane(const SourceBlock& block, const std::vector<Texinfo>& texinfos);
    // True (reject the block) when its faces enclose no volume: three faces
    // or fewer, a face cut away by the others, or a face still reaching the
    // edge of its base square. Marks the block (" WARNING W075a") or warns
    // "\nWARNING W075: Invalid brush %d - not a volume !\n".
    virtual bool MakeBrush(const SourceBlock& block);
    // High-precision marking: MarkBlock adds the block number to the marked
    // list and returns true, except with -hiprec or while re-reading (false).
    // IsMarked is true only while re-reading, for marked numbers.
    virtual bool IsMarked(int32_t blockNum) const;
    virtual bool MarkBlock(int32_t blockNum);
    // The texinfo's vectors from the face's normal, offsets, scales and
    // rotation in degrees (the offset form of a face).
    virtual void TextureVectors(Texinfo& texinfo, const BlockFace& face, int xOffset, int yOffset,
                                float xScale, float yScale, float rotation);
    // Empties the reader's block list (the blocks stay with their entities).
    virtual void FreeBlocks();
    // The format from the first line: "version N" gives N / 10 and the texture
    // axes when N % 10 is 1; anything else (or nothing) is 50.
    virtual int ReadVersion();
    // The reader of an object type number, or null for an unknown number.
    virtual std::unique_ptr<ObjectReader> CreateObjectReader(int type) = 0;
    // The current token is an object type number: its reader reads the rest of
    // the object line into the current entity ("E02A: Unknown entity type"
    // when there is none).
    virtual void ReadObject();
    // The texture name on the current line: upper-cased, entered in the
    // texture-name table, and the flags it implies.
    virtual void ReadTextureName(Texinfo& texinfo);
    // Reads a block after its opening "{".
    virtual void ReadBlock() = 0;
    // Reads one brace record into the next row of the entity table. Returns
    // false at the end of the source.
    virtual bool ReadEntity(bool skipBlocks);
    // Drops the block's detail flag when detail blocks are off or the block is
    // to be read as ordinary; a detail block is counted and its faces'
    // texinfos get the detail flag. Then every face gets its texinfo index
    // (faces run from the last read, texinfos from the first read, so they are
    // paired from the end of the texinfo list).
    virtual void ApplyDetailFlag(SourceBlock& block, std::vector<Texinfo>& texinfos);

    // A block that passed every check: counted, kept in the reader's list and
    // put at the head of the current entity's block list.
    void AcceptBlock(SourceBlock* block);
    // Whether the faces of this block are read unrounded: with -hiprec, and
    // for a marked block while re-reading.
    bool HighPrecision(int32_t blockNum) const;

    int Format() const { return format_; }
    bool TextureAxes() const { return textureAxes_; }
    int32_t AcceptedBlockCount() const { return acceptedBlocks_; }
    bool Rereading() const { return rereading_; }
    Entity* CurrentEntity() const { return currentEntity_; }
    const std::vector<SourceBlock*>& Blocks() const { return blocks_; }
    // The tokenizer over the text; only valid while the text is loaded.
    Tokenizer& Tokens() { return *tokenizer_; }

protected:
    // The plane of a face from three points (rounded unless HighPrecision),
    // checked against the block's faces (CheckPlanes) and for a zero normal
    // (" \nWARNING W072: block %d - plane %d too narrow!\n"). False when the
    // face is rejected (its plane is then left as it was). The points are
    // rounded in place.
    bool FacePlane(const SourceBlock& block, double points[3][3], int faceNumber, Plane* plane);
    // A read block: rejected and freed when MakeBrush, CheckDuplicateBlocks
    // or CheckNarrowPlane (in that order) refuse it, else its detail flag and
    // texinfos applied and accepted.
    void FinishBlock(UniqueSourceBlock block, std::vector<Texinfo>& texinfos);
    // Passes over the rest of a block, up to the "}" that balances its "{".
    void SkipBlock();

    std::string text_;
    std::unique_ptr<Tokenizer> tokenizer_;
    int format_ = kFormatUnknown;
    bool textureAxes_ = false;
    int32_t acceptedBlocks_ = 0;
    Entity* currentEntity_ = nullptr;
    std::vector<SourceBlock*> blocks_;
    // The planes of the blocks of blocks_, for CheckDuplicateBlocks.
    BlockPlaneIndex blockPlanes_;
    std::vector<int32_t> marked_;
    bool rereading_ = false;

private:
    void ReadEntities(bool skipBlocks);
};
