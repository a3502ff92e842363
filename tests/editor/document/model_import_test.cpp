// Models and terrains imported as wireframe meshes: by extension and
// version, the first frame's points turned a quarter, the status pane
// telling what loads.

#include "editor/document/model_import.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/document/frame_hooks.h"
#include "level/objects/mesh_object.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/level/model_file_builder.h"
#include "tests/support/file_bytes.h"

namespace {

// Holds every text sent to the status pane, in order; the pane number is ignored.
std::vector<std::string> gPane;
void RecordPane(int, const char* text) {
    gPane.push_back(text);
}

// SetUp routes the status pane into gPane after the base SetUp, so every import in these tests is
// recorded from an empty list.
class ModelImportTest : public doc_test::DocTest {
protected:
    void SetUp() override {
        doc_test::DocTest::SetUp();
        FrameHooks.setStatusPaneText = &RecordPane;
        gPane.clear();
    }
    // Writes the raw model bytes to a file in the fixture's directory and returns its path for the
    // importer.
    std::string Write(const std::string& name, const model_test::Bytes& bytes) {
        testing_support::WriteText(dir.file(name), std::string(bytes.begin(), bytes.end()));
        return dir.file(name);
    }
};

// Model versions 4 and 6 and the older box layout each give the box's 8 corners. Terrains of
// versions 5 and 4 with a 3 by 2 grid give 6 points. A version 6 terrain, a .txt name over valid
// box bytes, and 40 bytes of 'M' give no mesh. BOX6.MDL shows that the extension is matched
// without regard to case.
TEST_F(ModelImportTest, ModelsAndTerrainsOfKnownVersionsBecomeMeshes) {
    CZIVDoc doc;
    const struct {
        std::string name;
        model_test::Bytes bytes;
        int vertices;  // 0: no mesh
    } cases[] = {
        {"box.mdl", model_test::BoxModel('4'), 8},           {"BOX6.MDL", model_test::BoxModel('6'), 8},
        {"old.mdl", model_test::OldBoxModel(), 8},           {"land.hmp", model_test::Terrain('5', 3, 2), 6},
        {"land4.hmp", model_test::Terrain('4', 3, 2, 1), 6}, {"land6.hmp", model_test::Terrain('6', 3, 2), 0},
        {"box.txt", model_test::BoxModel('4'), 0},           {"cut.mdl", model_test::Bytes(40, 'M'), 0},
    };
    for (const auto& c : cases) {
        const std::string path = Write(c.name, c.bytes);
        const std::unique_ptr<CLevelObj> mesh(ImportModelAsEntity(path.c_str(), kLoadResource));
        if (c.vertices == 0) {
            EXPECT_EQ(mesh, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(mesh, nullptr) << c.name;
        // The importer hands back a CLevelObj, but it must be a CMeshObj with edges as well as
        // points.
        EXPECT_NE(dynamic_cast<CMeshObj*>(mesh.get()), nullptr) << c.name;
        EXPECT_EQ(mesh->GetVertexCount(), c.vertices) << c.name;
        EXPECT_GT(mesh->GetEdgeCount(), 0) << c.name;
    }
    // A missing file and a null path both yield nullptr.
    EXPECT_EQ(ImportModelAsEntity(dir.file("missing.mdl").c_str(), 0), nullptr);
    EXPECT_EQ(ImportModelAsEntity(nullptr, 0), nullptr);
}

// The box spans x and y from -10 to 10: its first corner (-10, -10, 0)
// shows at (10, -10, 0).
TEST_F(ModelImportTest, PointsAreTurnedAQuarterAndTheStatusPaneTells) {
    CZIVDoc doc;
    const std::string path = Write("box.mdl", model_test::BoxModel('4'));
    // Cleared again so the expectation sees only the messages of this one import.
    gPane.clear();
    const std::unique_ptr<CLevelObj> mesh = doc.ImportModel(path.c_str());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertex(0)->pos, CVec3(10.0f, -10.0f, 0.0f));
    // The pane shows the file name without its directory, then a single blank that takes the
    // message away.
    EXPECT_EQ(gPane, (std::vector<std::string>{"Loading... box.mdl", " "}));
}

}  // namespace
