// ZIV: the level editor. The window layer's application object (offscreen
// when there is no display), then the editor's application object.
#include <string>
#include <vector>

#include "editor/ui/app/ziv_app.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    plat::Application application(argc, argv);
    AppStartOptions options;
    for (int i = 1; i < argc; ++i) options.arguments.emplace_back(argv[i]);
    CZIVApp app(std::move(options));
    return app.Run();
}
