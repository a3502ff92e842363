#pragma once
// Folders of a build under test: a tool folder whose "lvx2lvc" and "vexo" are
// the record_args stand-in (each records into "<name>.rec" in the folder it
// runs in), a program folder and a work folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "editor/document/build/background_task.h"
#include "tests/platform/os/scoped_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recorded_args.h"
#include "tests/support/temp_dir.h"

namespace build_test {

namespace fs = std::filesystem;

class BuildFolders {
public:
    BuildFolders() {
        fs::create_directories(tools());
        fs::create_directories(program());
        fs::create_directories(work());
        env_.Set("ZIV_RECORD_ARGS", "%n.rec");
        for (const char* name : {"ZIV_RECORD_NOISE", "ZIV_RECORD_WAIT", "ZIV_RECORD_TOUCH", "ZIV_RECORD_EXIT",
                                 "ZIV_RECORD_FILES"})
            env_.Unset(name);
    }

    std::string tools() const { return dir_.file("bin"); }
    std::string program() const { return dir_.file("ziv"); }
    std::string work() const { return dir_.file("work"); }
    std::string release() const { return dir_.file("release"); }
    testing_support::ScopedEnv& env() { return env_; }

    // The stand-in under the name in the folder.
    std::string StandIn(const std::string& folder, const std::string& name) const {
        const std::string path = folder + "/" + name;
        fs::create_symlink(testing_support::StandInProgram(), path);
        return path;
    }

    // What the program of the name recorded in the work folder; false when
    // it never ran there.
    bool Recorded(const std::string& name, testing_support::RecordedRun* run) const {
        return testing_support::ReadRecordedRun(work() + "/" + name + ".rec", run);
    }
    bool RecordExists(const std::string& name) const { return fs::exists(work() + "/" + name + ".rec"); }

    // Holds the stand-ins started from now on until Release.
    void HoldPrograms() { env_.Set("ZIV_RECORD_WAIT", release()); }
    void Release() const {
        std::FILE* f = std::fopen(release().c_str(), "wb");
        if (f) std::fclose(f);
    }

    // Waits (at most ten seconds) until the program's record appears.
    bool WaitForRecord(const std::string& name) const {
        for (int i = 0; i < 1000; ++i) {
            if (RecordExists(name)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    testing_support::TempDir dir_;
    testing_support::ScopedEnv env_;
};

}  // namespace build_test
