#pragma once
// Documents on level files in a temporary folder, for the tests of saving
// and opening: the load error boxes are answered "Yes" (go on loading), a
// level of one cube is written as the editor writes it, and a level file is
// opened as File > Open opens it.

#include <filesystem>
#include <string>

#include "tests/editor/document/doc_test_support.h"
#include "tests/support/file_bytes.h"

namespace files_test {

class LevelFileTest : public doc_test::DocTest {
protected:
    void SetUp() override {
        doc_test::DocTest::SetUp();
        SetButtonBoxRunner([](const char*, int, int, int) { return int(kStrYes); });
    }

    // A level of one cube at the origin, as the editor writes it under the
    // name (which names its build archive); the folder is left empty.
    std::string CubeLevelText(const char* name = "room.lvx") {
        const std::string path = dir.file(name);
        auto* doc = new CZIVDoc;
        EXPECT_TRUE(doc->OnNewDocument());
        doc->CompleteLoad();
        doc->AddCube(CVec3(), CVec3(), 0);
        EXPECT_TRUE(doc->OnSaveDocument(path.c_str()));
        doc->OnCloseDocument();
        const std::string text = testing_support::ReadText(path);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove_all(entry.path());
        return text;
    }
    // The document of the level file, as Open makes it.
    static CZIVDoc* Open(const std::string& path) {
        auto* doc = new CZIVDoc;
        std::string name = path;
        EXPECT_TRUE(doc->OnOpenDocument(name));
        doc->SetPathName(name.c_str(), false);
        doc->CompleteLoad();
        return doc;
    }
};

}  // namespace files_test
