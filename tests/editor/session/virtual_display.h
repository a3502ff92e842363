#pragma once
// An X server of the test's own (Xvfb) on a display it picks itself
// (-displayfd: the server reports the number once it takes connections), and
// an Xlib connection to it: windows found by title, their place on the
// screen, and the screen's pixels. The server ends with the object.

#include <QImage>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/editor/session/child_process.h"

struct _XDisplay;

namespace session_test {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    // False, with the reason, when the server does not come up in time.
    bool Start(int width, int height, std::string* why);
    // ":N", for DISPLAY.
    const std::string& name() const { return name_; }

    // The viewable top-level windows whose title is exactly the text, or
    // starts with it when prefix is set; the window ids.
    std::vector<unsigned long> WindowsTitled(const std::string& title, bool prefix = false);
    // Waits for one of them; 0 when none showed within the limit.
    unsigned long WaitForWindow(const std::string& title, std::chrono::milliseconds limit,
                                bool prefix = false);
    // Every viewable titled top-level window's title (for failure messages).
    std::vector<std::string> Titles();
    std::string Title(unsigned long window);
    // Whether the window is a dialog (the toolkit marks its dialogs and
    // message boxes so for window managers).
    bool IsDialog(unsigned long window) { return HasType(window, "_NET_WM_WINDOW_TYPE_DIALOG"); }
    // Whether a pop-up shows (a menu: a window past the window manager's
    // control, bigger than the toolkit's tiny helper windows).
    bool PopupShows();
    // Whether the window carries the type (_NET_WM_WINDOW_TYPE_...).
    bool HasType(unsigned long window, const char* type);
    // The window's place on the screen; zero size when it is gone.
    ScreenRect Place(unsigned long window);
    // The screen's pixels in the rectangle (clipped to the screen).
    QImage Grab(const ScreenRect& rect);

private:
    void Walk(unsigned long window, std::vector<unsigned long>& out);

    ChildProcess server_;
    _XDisplay* display_ = nullptr;
    std::string name_;
    int width_ = 0, height_ = 0;
};

// Waits until the condition holds, looking every 50 ms.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

}  // namespace session_test
