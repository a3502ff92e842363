#pragma once
// The document's texture tests: a document in a work folder of its own, WAD
// files made by our own writer, and a 3-D renderer that keeps count of the
// textures it holds.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editor/document/resources/resource_files.h"
#include "editor/document/textures/texture_selection.h"
#include "editor/document/textures/texture_ui_hooks.h"
#include "editor/document/textures/wad_file.h"
#include "editor/document/view_document_hooks.h"
#include "editor/document/view_globals.h"
#include "editor/document/view_table.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/editor/document/textures/texture_fixtures.h"
#include "tests/editor/document/view_test_support.h"

namespace doc_texture_test {

// Every texture it holds by handle; handles are never reused.
class TextureCountingRenderer : public view_test::ProbeRenderer {
public:
    TextureCountingRenderer() : ProbeRenderer("3d") {}
    std::set<uint32_t> live;
    int created = 0;
    int released = 0;
    uint32_t next = 100;

    int CreateTexture(uint32_t* handle, const void* pixels, int, int width, int height, int bits) override {
        EXPECT_NE(pixels, nullptr);
        EXPECT_GT(width * height * bits, 0);
        *handle = ++next;
        live.insert(*handle);
        ++created;
        return 1;
    }
    void ReleaseTexture(uint32_t* handle) override {
        EXPECT_EQ(live.erase(*handle), 1u) << "released a handle it never gave or gave back already";
        *handle = 0;
        ++released;
    }
};

// A WAD2 of 8-bit 16 x 16 textures of the names (pixel value = index + 1),
// with a grey palette.
inline void WriteWad(const std::string& path, const std::vector<std::string>& names) {
    CWadFile wad;
    wad.SetPalette(texture_tests::GreyPalette().data());
    for (size_t i = 0; i < names.size(); ++i) {
        CTexImage image;
        texture_tests::MakeImage(image, names[i].c_str(), 16, 16, 8, true,
                                 [i](int, int, uint8_t* p) { p[0] = uint8_t(i + 1); });
        for (int level = 1; level < 4; ++level) image.BuildMips(level, texture_tests::GreyPalette().data());
        wad.AddTexture(&image, 'D', -1);
    }
    ASSERT_EQ(wad.Save(path.c_str(), 0), 1);
}

// The names of the archive's top-level textures, and whether it has a palette.
inline std::vector<std::string> WadNames(const std::string& path, bool* hasPalette = nullptr) {
    file_t file;
    std::vector<std::string> names;
    if (!file.OpenRead(path.c_str())) return names;
    CWadFile wad;
    EXPECT_EQ(wad.Load(&file), 1);
    for (CTexture* t : wad.textures) names.push_back(t->GetName());
    if (hasPalette) *hasPalette = wad.palette != nullptr;
    return names;
}

class DocTextureTest : public doc_test::DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        texture_tests::ResetTextureGlobals();
        gTextureSelection = TextureSelection();
        TextureUiHooks = TextureUiHookSet();
        // The default archive is looked up from the current folder first.
        searchpath::ChangeDirectory(dir.path().string().c_str());
    }
    void TearDown() override {
        while (CZIVDoc* doc = ZivDocument()) doc->OnCloseDocument();
        views.clear();
        gViews.defaultRenderer3D = nullptr;
        ResetViewTableForTests();
        TextureUiHooks = TextureUiHookSet();
        gTextureSelection = TextureSelection();
        DocTest::TearDown();
        texture_tests::ResetTextureGlobals();
    }

    CZIVDoc* NewLevel() {
        auto* doc = new CZIVDoc;
        EXPECT_TRUE(doc->OnNewDocument());
        doc->CompleteLoad();
        return doc;
    }

    // A 3-D view whose renderer counts textures.
    void Open3DView() {
        gViews.defaultRenderer3D = &renderer;
        gSettings.viewState.pendingSlot = 3;
        views.push_back(std::make_unique<view_test::ProbeView>(kView3D));
    }

    TextureCountingRenderer renderer;
    std::vector<std::unique_ptr<view_test::ProbeView>> views;
};

}  // namespace doc_texture_test
