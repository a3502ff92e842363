// The sample level's textures: the build archive the compiler reads, and a
// texture applied to selected blocks in one undo step, as the saved level
// source shows.

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "editor/document/textures/level_palette.h"
#include "editor/document/textures/wad_texture_lookup.h"
#include "level/blocks/block_object.h"
#include "level/editing/selection.h"
#include "level/editing/undo_stack.h"
#include "level/files/save_level.h"
#include "level/objects/group_object.h"
#include "level/objects/object_types.h"
#include "level/services/level_state.h"
#include "tests/compiler/levels/compiler_program_run.h"
#include "tests/editor/document/textures/doc_texture_support.h"
#include "tests/platform/os/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using doc_texture_test::WadNames;

// Reads the whole file in binary, so saved level texts compare byte for byte. A path that cannot
// be opened gives an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A ForEach callback that returns 1 for every object. It adds only objects of the block family to
// the vector passed through user. OpenSample also calls it directly on each child.
int CollectBlocks(CLevelObj* object, void* user) {
    if (IsObjFamily(object->type, OBJ_BLOCK)) static_cast<std::vector<CLevelObj*>*>(user)->push_back(object);
    return 1;
}

// The root counts as a group too, so blocks placed straight under it can form the scope.
int CollectGroups(CLevelObj* object, void* user) {
    if (IsObjFamily(object->type, OBJ_GROUP) || IsObjFamily(object->type, OBJ_ROOT))
        static_cast<std::vector<CLevelObj*>*>(user)->push_back(object);
    return 1;
}

// Distinct texture names over all of the object's texture slots. Comparing these sets ignores
// order and how many faces share a name.
std::set<std::string> FaceTextures(CLevelObj* object) {
    std::set<std::string> names;
    for (int i = 0; i < object->GetTextureCount(); ++i) names.insert(object->GetTextureName(i));
    return names;
}

// OpenSample fills blocks, and each test calls it once. copy_file fails when the target already
// exists, so a second call would throw.
class LevelTexturesTest : public doc_texture_test::DocTextureTest {
protected:
    CZIVDoc* OpenSample() {
        // ScopedEnv holds this value for the fixture's lifetime, so any timestamp read from
        // SOURCE_DATE_EPOCH is the same on every run.
        env.Set("SOURCE_DATE_EPOCH", "1767268800");
        const fs::path samples = doc_test::SourceRoot() / "samples";
        // The level and its archive are copied side by side into the test directory.
        for (const char* file : {"sample.lvx", "sample.wad"})
            fs::copy_file(samples / file, dir.path() / file);
        auto* doc = new CZIVDoc;
        std::string path = dir.file("sample.lvx");
        EXPECT_TRUE(doc->OnOpenDocument(path));
        doc->CompleteLoad();
        // The group with the most blocks becomes the scope: its blocks are
        // those a click selects.
        std::vector<CLevelObj*> groups;
        // Each group is scored by its direct block children only; blocks nested deeper do not
        // count.
        root()->ForEach(&CollectGroups, &groups);
        CGroupObj* best = nullptr;
        for (CLevelObj* g : groups) {
            std::vector<CLevelObj*> found;
            for (CLevelObj* child : static_cast<CGroupObj*>(g)->children) CollectBlocks(child, &found);
            // The comparison is strict, so among groups of equal count the first one found is
            // kept. For example, with counts 2, 5 and 5 the first group of 5 wins. If no group
            // holds a block, no scope is set and blocks stays empty.
            if (found.size() > blocks.size()) {
                blocks = found;
                best = static_cast<CGroupObj*>(g);
            }
        }
        if (best) doc->SetScope(best, 0, 0);
        return doc;
    }
    // Reads the global level state rather than the document.
    CLevelObj* root() { return gLevelState.root; }

    testing_support::ScopedEnv env;
    std::vector<CLevelObj*> blocks;
};

TEST_F(LevelTexturesTest, TheBuildArchiveOfTheSampleCompiles) {
    CZIVDoc* doc = OpenSample();
    ASSERT_EQ(doc->GetWadCount(), 1);
    ASSERT_NE(doc->GetWadTextures(0), nullptr) << "the level's archive was read";
    std::set<std::string> used;
    std::vector<CLevelObj*> all;
    // This collects every block in the level, not only those in the scope, because the archive
    // must cover all faces.
    root()->ForEach(&CollectBlocks, &all);
    for (CLevelObj* block : all)
        for (const std::string& name : FaceTextures(block)) used.insert(name);
    ASSERT_FALSE(used.empty());

    ASSERT_EQ(doc->BuildLevelWad(dir.file("sample.$$w").c_str(), 0, 0), 1);
    bool palette = true;
    // palette starts true, so the expectation below shows that WadNames cleared it.
    const std::vector<std::string> names = WadNames(dir.file("sample.$$w"), &palette);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), used) << "exactly the used textures";
    // The size check catches duplicate names in the archive, which the set comparison would hide.
    EXPECT_EQ(names.size(), used.size());
    EXPECT_FALSE(palette);

    ASSERT_TRUE(SaveLevel(dir.file("sample.$$M").c_str(), 0));
    ASSERT_EQ(WriteLevelPaletteRaw(dir.file("sample.raw").c_str()), 1);
    const compiler_run::ProgramRun run =
        compiler_run::RunCompilerIn(dir.path(), {"sample.$$M", "-pal", "sample.raw", "-close"});
    // The sanitizer report is checked before the exit code, and its text is printed.
    EXPECT_FALSE(run.SanitizerReport()) << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(fs::exists(dir.file("sample.lvc")));
}

TEST_F(LevelTexturesTest, ApplyingToTheSelectedBlockIsOneUndoStepAndShowsInTheLevelSource) {
    CZIVDoc* doc = OpenSample();
    ASSERT_GE(blocks.size(), 2u);
    CLevelObj* block = blocks[0];
    const std::set<std::string> before = FaceTextures(block);
    CTexture* texture = nullptr;
    // This keeps the last texture that is on none of the block's faces, so applying it changes the
    // block.
    for (CTexture* candidate : doc->GetWadTextures(0)->textures)
        if (!before.count(candidate->GetName())) texture = candidate;
    ASSERT_NE(texture, nullptr);
    CMaterialEntry material;
    CopyNameField(material.key, texture->GetName(), sizeof material.key);
    material.apply.Init(texture->GetName());
    // These values appear in the saved face line as " 8 0 90 1 1".
    material.apply.xOffset = 8;
    material.apply.angle = 90;
    doc->SetMaterial(material);

    // Saved under one name throughout: a save names the level after the
    // file, which the next save writes into the level entity.
    ASSERT_TRUE(SaveLevel(dir.file("check.lvx").c_str(), 0));
    ASSERT_TRUE(SaveLevel(dir.file("check.lvx").c_str(), 0));
    const std::string original = ReadText(dir.file("check.lvx"));
    doc->Select(block);
    ASSERT_EQ(gLevelState.currentObject, block);
    // The count is taken after selecting, so only the apply is measured.
    const int steps = GetUndoStepCount();
    ApplyTexture(texture);
    EXPECT_EQ(gTextureSelection.current, texture);
    EXPECT_EQ(GetUndoStepCount(), steps + 1);
    EXPECT_EQ(FaceTextures(block), std::set<std::string>{texture->GetName()});
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(SaveLevel(dir.file("check.lvx").c_str(), 0));
    const std::string applied = ReadText(dir.file("check.lvx"));
    EXPECT_NE(applied, original);
    EXPECT_NE(applied.find(std::string(": ") + texture->GetName() + " 8 0 90 1 1"), std::string::npos)
        << "the face line carries the material's mapping";

    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(GetUndoStepCount(), steps);
    EXPECT_EQ(FaceTextures(block), before);
    ASSERT_TRUE(SaveLevel(dir.file("check.lvx").c_str(), 0));
    // The undone level must save to the same bytes as the baseline saved before the apply.
    EXPECT_TRUE(ReadText(dir.file("check.lvx")) == original) << "the undone level saves as before";
}

TEST_F(LevelTexturesTest, AMultipleSelectionTakesTheTextureInOneStep) {
    CZIVDoc* doc = OpenSample();
    ASSERT_GE(blocks.size(), 3u);
    // The first texture of the archive is used whatever the blocks already carry.
    CTexture* texture = doc->GetWadTextures(0)->GetAt(0);
    doc->SelectObjects({blocks[0], blocks[1], blocks[2]});
    ASSERT_TRUE(gLevelState.multipleSelection);
    const int steps = GetUndoStepCount();
    ApplyTexture(texture);
    EXPECT_EQ(GetUndoStepCount(), steps + 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(FaceTextures(blocks[size_t(i)]), std::set<std::string>{texture->GetName()});
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(GetUndoStepCount(), steps);
    // Only block 0 is checked after the undo.
    EXPECT_NE(FaceTextures(blocks[0]), std::set<std::string>{texture->GetName()});

    // Nothing selected: nothing applied, nothing recorded; the texture is
    // still the current one.
    doc->ClearSelection();
    // The archive needs at least two textures here.
    ApplyTexture(doc->GetWadTextures(0)->GetAt(1));
    EXPECT_EQ(GetUndoStepCount(), steps);
    EXPECT_EQ(gTextureSelection.current, doc->GetWadTextures(0)->GetAt(1));
}

}  // namespace
