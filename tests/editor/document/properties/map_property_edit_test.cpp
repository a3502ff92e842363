// The level's map values changed by the user: a change marks the document
// and is one undo step that brings the old values back; storing the value
// already there records nothing; an open edit (the Map Properties dialog's
// run) is one step for all it changes.

#include "editor/document/properties/map_property_edit.h"

#include <gtest/gtest.h>

#include <new>

#include "editor/document/map_properties.h"
#include "level/editing/undo_stack.h"
#include "tests/editor/document/doc_test_support.h"

namespace {

class MapPropertyEditTest : public doc_test::DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        doc = new CZIVDoc;
        ASSERT_TRUE(doc->OnNewDocument());
        doc->CompleteLoad();
        // What the level came with: stored plainly, as the reader does.
        SetSunColorRef(0x102030);
        SetSunAzimuth(355);
        doc->SetModifiedFlag(0);
    }
    void TearDown() override {
        MapPropertiesEdit::End();
        DocTest::TearDown();
    }
    CZIVDoc* doc = nullptr;
};

TEST_F(MapPropertyEditTest, AChangeMarksTheLevelAndUndoesAsOneStep) {
    EXPECT_FALSE(MapPropertiesEdit::Apply([] { SetSunColorRef(0x102030); })) << "the same value";
    EXPECT_FALSE(MapPropertiesEdit::Apply([] { SetSunAzimuth(355.7f); })) << "the same once truncated";
    EXPECT_EQ(doc->IsModified(), 0);
    EXPECT_EQ(GetUndoStepCount(), 0);

    EXPECT_TRUE(MapPropertiesEdit::Apply([] { SetFogColorRef(1, 0x0000FF); }));
    EXPECT_TRUE(MapPropertiesEdit::Apply([] { SetNexus(12); }));
    EXPECT_EQ(doc->IsModified(), 1);
    EXPECT_EQ(GetUndoStepCount(), 2);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(GetNexus(), 30);
    EXPECT_EQ(GetFogColor(1), 0x0000FFu) << "one step each";
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(GetFogColor(1), 0u);
    EXPECT_EQ(GetSunColor(), 0x102030u);
    EXPECT_STREQ(GetPaletteFileName(), "palette.pcx") << "the palette is not the edit's";
}

TEST_F(MapPropertyEditTest, AnOpenEditIsOneStepAndLeavesNoneWithoutANetChange) {
    MapPropertiesEdit::Begin();
    EXPECT_TRUE(MapPropertiesEdit::Apply([] { SetFogColorRef(0, 0x00FF00); }));
    EXPECT_TRUE(MapPropertiesEdit::Apply([] { SetSunAzimuth(90); }));
    EXPECT_TRUE(MapPropertiesEdit::Apply([] { SetAmbientColorRef(0x0A0B0C); }));
    EXPECT_EQ(doc->IsModified(), 1) << "marked as it changes";
    MapPropertiesEdit::End();
    EXPECT_EQ(GetUndoStepCount(), 1);
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(GetFogColor(0), 0u);
    EXPECT_EQ(GetSunAzimuth(), 355.0f);
    EXPECT_EQ(GetAmbientColor(), 0u);

    // Changed and changed back: no step, and the flag as it was.
    doc->SetModifiedFlag(0);
    MapPropertiesEdit::Begin();
    MapPropertiesEdit::Apply([] { SetSunElevation(10); });
    MapPropertiesEdit::Apply([] { SetSunElevation(60); });
    MapPropertiesEdit::End();
    EXPECT_EQ(GetUndoStepCount(), 0);
    EXPECT_EQ(doc->IsModified(), 0);
}

// The dialog's edit belongs to the level it was opened on: a level opened
// after that one closed is not taken for it, even at the same address.
TEST_F(MapPropertyEditTest, AnEditOfAClosedLevelIsNotTakenForTheNextOneAtItsAddress) {
    doc->OnCloseDocument();
    doc = nullptr;
    void* place = ::operator new(sizeof(CZIVDoc));
    auto* first = new (place) CZIVDoc;
    ASSERT_TRUE(first->OnNewDocument());
    first->CompleteLoad();
    MapPropertiesEdit::Begin();
    first->~CZIVDoc();
    auto* second = new (place) CZIVDoc;
    ASSERT_TRUE(second->OnNewDocument());
    second->CompleteLoad();
    second->SetModifiedFlag(0);
    ASSERT_EQ(ZivDocument(), second);

    EXPECT_TRUE(MapPropertiesEdit::Apply([] { SetNexus(12); }));
    EXPECT_FALSE(MapPropertiesEdit::IsOpen()) << "the closed level's edit is dropped";
    EXPECT_EQ(GetUndoStepCount(), 1) << "a step of its own";
    MapPropertiesEdit::End();
    EXPECT_EQ(GetUndoStepCount(), 1);
    EXPECT_EQ(second->IsModified(), 1);
    second->~CZIVDoc();
    ::operator delete(place);
}

}  // namespace
