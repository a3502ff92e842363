#include "compiler/core/run/run_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>

#include "compiler/core/common/replace_file.h"
#include "compiler/core/common/write_gate.h"
#include "compiler/core/geometry/bsp/portal_file.h"
#include "compiler/core/geometry/stage1_driver.h"
#include "compiler/core/run/dead_temporaries.h"
#include "compiler/core/run/options.h"

namespace {

std::mutex gMutex;
std::string gWorkPath;  // empty: no run has begun

bool UpdatesALevel() {
    return gOptions.entsOnly || gOptions.texsOnly || gOptions.lightsOnly;
}

// Copies the compiled level into the work file, which is made through the
// write gate.
bool CopyLevel(const std::string& from, const std::string& to) {
    // A level that is missing or no file is the stage's to report ("Couldn't
    // read LVC file").
    struct stat info {};
    if (::stat(from.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    bool ok = ReplaceFileWith(to, [in](std::FILE* out) {
        static thread_local char buffer[1 << 16];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            if (std::fwrite(buffer, 1, n, out) != n) return false;
        return !std::ferror(in);
    });
    const int error = errno;
    std::fclose(in);
    errno = error;
    return ok;
}

}  // namespace

std::string CompiledLevelPath() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gWorkPath.empty() ? gOptions.outputPath : gWorkPath;
}

void OpenRunOutput() {
    std::lock_guard<std::mutex> lock(gMutex);
    gWorkPath.clear();
    write_gate::Open();
}

bool BeginRunOutput() {
    const std::string& level = gOptions.outputPath;
    if (level.empty()) return true;
    if (write_gate::IsClosed()) {
        errno = ECANCELED;
        return false;
    }
    RemoveDeadTemporaries({level, PortalFilePath(level)}, gOptions.inputPath);

    static std::atomic<unsigned> counter{0};
    std::string work = level + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gWorkPath = work;
    }
    std::remove(work.c_str());
    if (UpdatesALevel()) return CopyLevel(level, work);
    std::remove(level.c_str());  // a missing level is no error
    return true;
}

bool CommitRunOutput() {
    std::string work;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        work = gWorkPath;
    }
    struct stat info {};
    if (work.empty() || ::stat(work.c_str(), &info) != 0) return true;
    const std::string& level = gOptions.outputPath;
    // An update keeps the permission bits of the level it replaces.
    struct stat earlier {};
    if (::stat(level.c_str(), &earlier) == 0 && ::chmod(work.c_str(), earlier.st_mode & 07777) != 0) return false;
    if (!write_gate::Pass([&] { return std::rename(work.c_str(), level.c_str()) == 0; })) return false;
    std::lock_guard<std::mutex> lock(gMutex);
    gWorkPath.clear();
    return true;
}

void AbandonRunOutput() {
    write_gate::Close();
    std::string work;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        work = gWorkPath;
    }
    if (!work.empty()) std::remove(work.c_str());
    if (gOptions.outputPath.empty()) return;
    // -entsonly and -texsonly leave the interim files to the next full
    // compile or lighting; every other run removes them at its end.
    if ((gOptions.entsOnly || gOptions.texsOnly) && !gOptions.lightsOnly) return;
    if (!gOptions.keepPortal) std::remove(InterimPath(".$$p").c_str());
    std::remove(InterimPath(".$$v").c_str());
    if (!UpdatesALevel()) std::remove(InterimPath(".$$e").c_str());
}
