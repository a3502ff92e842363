#pragma once
// Shared pieces of the document core's tests: the source tree, a fixture
// that starts the editor part in a folder of its own and puts every global
// back afterwards, and a recorder that answers message boxes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/document/app_hooks.h"
#include "editor/document/editor_startup.h"
#include "editor/document/level_loading.h"
#include "editor/document/resources/file_dialogs.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/string_ids.h"
#include "editor/document/ziv_doc.h"
#include "editor/document/ziv_messages.h"
#include "level/services/level_file_services.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "tests/editor/document/core_test_support.h"
#include "tests/support/temp_dir.h"

namespace doc_test {

// The repository's root (ZIV_TEST_DATA is its tests/data).
inline std::filesystem::path SourceRoot() {
    const char* data = std::getenv("ZIV_TEST_DATA");
    return data ? std::filesystem::path(data).parent_path().parent_path() : std::filesystem::path(".");
}

// What message boxes were shown; each is answered with the next answer
// (the last one again when they run out).
class BoxRecorder {
public:
    explicit BoxRecorder(std::vector<int> answers = {plat::IDOK})
        : answers_(std::move(answers)), scope_([this](const plat::MessageBoxRequest& r) {
              texts.push_back(plat::ToAnsi(r.text));
              const int answer = answers_[std::min(next_, answers_.size() - 1)];
              ++next_;
              return answer;
          }) {}
    std::vector<std::string> texts;

private:
    std::vector<int> answers_;
    size_t next_ = 0;
    plat::ScopedMessageBoxAnswerer scope_;
};

// The editor part started in a temporary work folder; the current folder
// and every global are put back afterwards.
class DocTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        core_test::CoreTest::SetUp();
        char cwd[4096];
        savedCwd_ = getcwd(cwd, sizeof cwd) ? cwd : ".";
        savedFileServices_ = LevelFileServices;
        CopySettingsText(theSettings.folders.workFolder, dir.path().string().c_str());
        EditorStartup();
        ResetRememberedDialogFolders();
    }
    void TearDown() override {
        while (CZIVDoc* doc = ZivDocument()) doc->OnCloseDocument();
        EditorShutdown();
        SetButtonBoxRunner(nullptr);
        AppHooks = AppHookSet();
        LevelFileServices = savedFileServices_;
        if (chdir(savedCwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << savedCwd_;
        core_test::CoreTest::TearDown();
    }

    testing_support::TempDir dir;

private:
    std::string savedCwd_;
    LevelFileServiceSet savedFileServices_;
};

}  // namespace doc_test
