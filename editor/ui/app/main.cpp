// ZIV: the level editor. The window layer's application object (offscreen
// when there is no display), then the editor's application object. A script
// ends the editor cleanly with SIGTERM (or File > Exit through the main
// window's posted messages).
#include <string>
#include <vector>

#include "editor/ui/app/ziv_app.h"
#include "platform/ui/application.h"
#include "platform/ui/termination.h"

int main(int argc, char** argv) {
    plat::Application application(argc, argv);
    // SIGTERM and SIGINT end the editor as its close box does (the main
    // window takes them over once it exists).
    plat::CloseOnTerminationSignal(nullptr);
    AppStartOptions options;
    for (int i = 1; i < argc; ++i) options.arguments.emplace_back(argv[i]);
    CZIVApp app(std::move(options));
    return app.Run();
}
