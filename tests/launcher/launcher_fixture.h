#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <filesystem>
#include <memory>
#include <string>

#include "launcher/launcher.h"
#include "platform/os/process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recorded_args.h"
#include "tests/support/temp_dir.h"

// A launcher whose working folder is a fresh temporary folder, with the
// stand-in game installed there under the game's name.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("ZIV_RECORD_ARGS");
        ASSERT_TRUE(std::filesystem::exists(testing_support::StandInProgram()))
            << "build the record_args tool first: " << testing_support::StandInProgram();
        launcher = std::make_unique<Launcher>(dir.path(), [this] { ++ends; });
    }

    void InstallGame(const std::string& name = "rizodo.exe") {
        std::filesystem::create_symlink(testing_support::StandInProgram(), dir.path() / name);
    }

    // Waits for the started game and returns what it recorded.
    testing_support::RecordedRun WaitForGame() { return WaitForGame(*launcher); }
    testing_support::RecordedRun WaitForGame(const Launcher& started) {
        testing_support::RecordedRun run;
        EXPECT_NE(started.gamePid(), 0) << "the game was not started";
        if (started.gamePid() == 0) return run;
        EXPECT_EQ(plat::WaitProcess(started.gamePid()), 0);
        EXPECT_TRUE(testing_support::ReadRecordedRun(dir.file("record_args.out"), &run));
        return run;
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(dir.path() / name); }
    std::string Read(const std::string& name) const { return testing_support::ReadText(dir.file(name)); }
    void Write(const std::string& name, const std::string& bytes) const {
        testing_support::WriteText(dir.file(name), bytes);
    }

    testing_support::TempDir dir;
    std::unique_ptr<Launcher> launcher;
    int ends = 0;
};

// Types text into a text box as the user would: the old text selected and
// replaced, key by key.
inline void TypeInto(QLineEdit* box, const QString& text) {
    box->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(box, &del);
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}
