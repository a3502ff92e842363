// portiva: the game launcher. Its forms keep their files in, and start the
// game from, the folder the launcher is started in.
#include <QCoreApplication>
#include <filesystem>
#include <system_error>

#include "launcher/launcher.h"
#include "launcher/main_form.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    plat::Application app(argc, argv);
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::current_path(ec);
    if (ec) folder = ".";
    Launcher launcher(folder, [] { QCoreApplication::exit(0); });
    Form1 form(launcher);
    form.show();
    return app.exec();
}
