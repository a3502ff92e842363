#include "editor/ui/app/script_build.h"

#include <QObject>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "editor/document/build/build_command_line.h"
#include "editor/document/build/build_level.h"
#include "editor/document/build/build_tasks.h"
#include "editor/document/settings/settings_store.h"
#include "editor/document/ziv_doc.h"
#include "library/file_name.h"

namespace {

namespace fs = std::filesystem;

// The compiler task says nothing when it ends; the loop looks at it this
// often meanwhile and goes on serving events.
constexpr int kPollMilliseconds = 50;

std::optional<fs::file_time_type> ModifiedTime(const fs::path& file) {
    std::error_code ec;
    const fs::file_time_type time = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return time;
}

// The compiled level of the open level: "<name>.lvc" in the current folder,
// where Build writes the compiler's input and the compiler runs. Empty
// without a level file.
fs::path CompiledLevel() {
    CZIVDoc* doc = ZivDocument();
    if (!doc || !doc->GetLevelPath() || !doc->GetLevelPath()->GetFullPath()) return {};
    fname_t path(*doc->GetLevelPath());
    if (!path.GetBaseName() || !*path.GetBaseName()) return {};
    std::error_code ec;
    return fs::current_path(ec) / (std::string(path.GetBaseName()) + kCompiledLevelExtension);
}

}  // namespace

bool BuildOption(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
        if (argument == "-build") return true;
    return false;
}

void StartScriptBuild(QObject* context, std::function<void(bool written)> done) {
    const fs::path compiled = CompiledLevel();
    const std::optional<fs::file_time_type> before = ModifiedTime(compiled);

    // Nobody is there to close the game: the stored choice to run it after
    // the build is left out for this build only.
    CBuildPrefs& prefs = theSettings.build;
    const int32_t runAfterBuild = prefs.runAfterBuild;
    prefs.runAfterBuild = 0;
    const int started = BuildLevel(BuildQuestions::AnswerYes);
    prefs.runAfterBuild = runAfterBuild;
    if (!started) {
        std::fprintf(stderr, "ZIV: the level was not built\n");
        done(false);
        return;
    }

    auto* timer = new QTimer(context);
    timer->setInterval(kPollMilliseconds);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, compiled, before, done] {
        if (CompilerTaskPending()) return;
        timer->stop();
        timer->deleteLater();
        const std::optional<fs::file_time_type> after = ModifiedTime(compiled);
        const bool written = after && (!before || *after != *before);
        if (!written)
            std::fprintf(stderr, "ZIV: the compiler wrote no compiled level %s\n", compiled.c_str());
        done(written);
    });
    timer->start();
}
