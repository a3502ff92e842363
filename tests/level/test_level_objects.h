#pragma once
// Level objects for the tests of the level-object base and the groups, until
// the real leaf classes exist: a leaf with vertices that draws its geometry,
// clones itself on request and bakes its world transform into its vertices
// the way a block does; and a fixture that leaves the process-wide level
// state as it found it.

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "level/objects/group_object.h"
#include "level/services/level_document.h"
#include "level/objects/level_object.h"
#include "level/services/level_state.h"
#include "level/objects/object_factory.h"
#include "level/objects/view_renderer.h"

class TestLeaf : public CLevelObj {
public:
    bool cloneable = true;

    explicit TestLeaf(uint32_t code = OBJ_BLOCK) {
        type = code;
        SetName("Leaf");
    }

    void Update(const CMat4& parentMatrix, int updateFlags) override { Rebuild(parentMatrix, updateFlags); }

    void Draw(IViewRenderer& renderer, const CMat4& parentMatrix) override {
        CMat4 m;
        m.Multiply(localMatrix, parentMatrix);
        renderer.SetWorldMatrix(m);
        DrawGeometry(renderer);
    }

    void DrawWorld(IViewRenderer& renderer) override {
        renderer.SetWorldMatrix(worldMatrix);
        DrawGeometry(renderer);
    }

    CLevelObj* Clone() override {
        if (!cloneable) return nullptr;
        auto* copy = new TestLeaf(type);
        copy->CopyObject(*this);
        copy->cloneable = cloneable;
        return copy;
    }

    // The world transform without its translation goes into the vertices;
    // rotation and scale become neutral, the position stays.
    void BakeTransform(int) override {
        CMat4 m = worldMatrix;
        m.m[3][0] = m.m[3][1] = m.m[3][2] = 0.0f;
        for (RenderVertex& v : vertices) m.TransformPoint(v.pos);
        SetRotation(CVec3(), 0);
        SetScale(CVec3(1.0f, 1.0f, 1.0f), 0);
    }
};

// A leaf holding the eight corners of the box lo..hi, placed at position.
inline TestLeaf* MakeBoxLeaf(const CVec3& lo, const CVec3& hi, const CVec3& position = CVec3()) {
    auto* leaf = new TestLeaf;
    for (int i = 0; i < 8; ++i) {
        RenderVertex v;
        v.pos.Set((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        leaf->vertices.push_back(v);
    }
    leaf->position = position;
    leaf->Update(CMat4(), 0);
    return leaf;
}

// World positions of all vertices of the sub-tree, in walk order.
inline std::vector<CVec3> WorldVertices(CLevelObj* root) {
    std::vector<CVec3> out;
    root->ForEach(
        [](CLevelObj* object, void* user) {
            auto& list = *static_cast<std::vector<CVec3>*>(user);
            for (const RenderVertex& v : object->vertices) {
                CVec3 w;
                object->worldMatrix.TransformPointTo(w, v.pos);
                list.push_back(w);
            }
            return 1;
        },
        &out);
    return out;
}

// The default-name counters of the entities, kept while it lives and put
// back when it goes, so a test that sets them leaves no trace.
class SavedEntityNameCounters {
public:
    SavedEntityNameCounters()
        : start_(gLevelState.startNameCounter),
          model_(gLevelState.modelNameCounter),
          path_(gLevelState.pathNameCounter) {}
    ~SavedEntityNameCounters() {
        gLevelState.startNameCounter = start_;
        gLevelState.modelNameCounter = model_;
        gLevelState.pathNameCounter = path_;
    }
    SavedEntityNameCounters(const SavedEntityNameCounters&) = delete;
    SavedEntityNameCounters& operator=(const SavedEntityNameCounters&) = delete;

private:
    int32_t start_, model_, path_;
};

// Runs each test from a state without a level, document or registered
// stand-ins, and leaves it that way.
class LevelStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLevelModelState();
        ResetLevelObjClasses();
        ASSERT_EQ(theDocument, nullptr);
    }
    void TearDown() override {
        ResetLevelModelState();
        ResetLevelObjClasses();
    }
};
