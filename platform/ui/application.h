#pragma once
#include <memory>

class QApplication;

namespace plat {

// True when a window system is reachable (X11 or Wayland), or when the caller
// chose a Qt platform explicitly.
bool HasDisplay();

// The program's one application object. Without a display it selects Qt's
// offscreen platform before Qt starts, so every program also runs headless.
class Application {
public:
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // True when the program runs on the offscreen platform.
    bool offscreen() const { return offscreen_; }
    int exec();

private:
    bool offscreen_ = false;
    std::unique_ptr<QApplication> app_;
};

}  // namespace plat
