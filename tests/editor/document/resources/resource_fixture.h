#pragma once
// A program folder made on disk for the resource tests: the settings and the
// resource path put back to their start values around each test, archives
// packed by the library's own writers, message boxes answered and recorded.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/document/modes/view_input.h"
#include "editor/document/resources/options_file.h"
#include "editor/document/resources/project_archives.h"
#include "editor/document/resources/resource_files.h"
#include "editor/document/resources/resource_path.h"
#include "editor/document/resources/startup_resources.h"
#include "editor/document/settings/settings_store.h"
#include "level/services/edit_services.h"
#include "level/services/level_file_services.h"
#include "library/archive_writer.h"
#include "platform/os/path_syntax.h"
#include "platform/ui/message_box.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace resource_test {

namespace fs = std::filesystem;

inline void ResetResourceGlobals() {
    CloseProjectArchives();
    ClearResourceFolders();
    ResetSettingsForTests();
    gStartupOptions = StartupOptions();
    ResetViewInput(false);
    LevelFileServices = LevelFileServiceSet();
    EditServices = EditServiceSet();
}

// Packs name/text pairs into an archive: a VLOD (the data archive) or a KVA.
inline void PackArchive(const std::string& path,
                        const std::vector<std::pair<std::string, std::string>>& files, bool kva) {
    fs::create_directories(fs::path(path).parent_path());
    std::vector<archive_source_t> sources;
    for (const auto& [name, text] : files)
        sources.push_back({name, std::vector<unsigned char>(text.begin(), text.end())});
    std::string error;
    const bool ok = kva ? kva_WriteArchive(path.c_str(), sources, 1, error)
                        : lod_WriteArchive(path.c_str(), sources, error);
    ASSERT_TRUE(ok) << error;
}

class ResourceTest : public testing::Test {
protected:
    void SetUp() override {
        ResetResourceGlobals();
        before_ = plat::CurrentDirectory();
        root_ = fs::canonical(dir_.path()).string();
    }
    void TearDown() override {
        ResetResourceGlobals();
        plat::SetCurrentDirectory(before_);
    }

    // Full path of a file below the program folder.
    std::string At(const std::string& relative) const { return root_ + "/" + relative; }
    // Writes a file below the program folder, making its folders.
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories(fs::path(At(relative)).parent_path());
        testing_support::WriteText(At(relative), text);
    }
    void PackDataArchive(const std::vector<std::pair<std::string, std::string>>& files) const {
        PackArchive(At("ZIVS.DAT"), files, false);
    }

    // Start-up as the application runs it: the program folder current and
    // set, the configuration built. Message boxes are recorded.
    bool StartUp() {
        EXPECT_TRUE(plat::SetCurrentDirectory(root_));
        CopySettingsText(theSettings.folders.programFolder, root_.c_str());
        plat::ScopedMessageBoxAnswerer answer([this](const plat::MessageBoxRequest& r) {
            messages_.push_back(r.text.toStdString());
            return plat::IDOK;
        });
        return InitResourceFolders();
    }

    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (int i = 0; i < ResourceSourceCount(); ++i) labels.push_back(GetResourceSource(i)->GetLabel());
        return labels;
    }

    testing_support::TempDir dir_;
    std::string root_;
    std::string before_;
    std::vector<std::string> messages_;
};

}  // namespace resource_test
