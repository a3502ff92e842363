/*
 * Runs an Xvfb server for the session test and inspects it through its own Xlib connection. Start
 * launches the server, learns its display number through a pipe and connects to it. The window
 * queries (titles, types, popups, positions) all start from Walk, which lists the viewable
 * children of the root after an XSync. Grab copies a rectangle of the root window into a QImage,
 * clipped to the width and height that Start recorded, so Start must succeed before any other
 * call.
 */
#include "tests/editor/session/virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace session_test {

using namespace std::chrono_literals;

// Windows come and go while the test looks at them: a request about a window
// that is gone fails quietly instead of ending the test program (Xlib's own
// handler exits, leaving the server and the editor behind).
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The condition is checked before any sleep, so one that already holds returns true at once. A
// late result can overshoot the limit by up to one 50 ms step.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

VirtualDisplay::~VirtualDisplay() {
    if (display_) XCloseDisplay(display_);
    server_.Stop();
}

bool VirtualDisplay::Start(int width, int height, std::string* why) {
    const std::string xvfb = ProgramOnPath("Xvfb");
    if (xvfb.empty()) {
        *why = "Xvfb is not installed (scripts/setup installs it)";
        return false;
    }
    // The server writes the display number to the pipe's write end, which it
    // inherits; the test keeps only the read end.
    int fds[2];
    // Both ends are made close-on-exec, then only the write end is cleared so that Xvfb inherits
    // it. The read end never reaches the child.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *why = "no pipe";
        return false;
    }
    fcntl(fds[1], F_SETFD, 0);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const bool started = server_.Start(xvfb,
                                       {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                                        "-nolisten", "tcp", "-noreset"},
                                       {}, true, why);
    // The test's own copy of the write end is closed so that read returns 0 once the server exits.
    // Otherwise the loop would wait out the full 20 seconds.
    close(fds[1]);
    std::string number;
    if (started) {
        const auto end = std::chrono::steady_clock::now() + 20s;
        pollfd poller{fds[0], POLLIN, 0};
        // -displayfd writes the number followed by a newline. Reading stops at that newline, at
        // the end of the pipe, or after 20 seconds.
        while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
            // Both a timeout and a failed poll just retry until the deadline.
            if (poll(&poller, 1, 100) <= 0) continue;
            char buffer[16];
            const ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0) break;  // the server ended
            number.append(buffer, size_t(got));
        }
    }
    close(fds[0]);
    // For example, "99\n" becomes "99" and then the name ":99".
    number.erase(std::remove(number.begin(), number.end(), '\n'), number.end());
    if (!started) return false;
    if (number.empty()) {
        *why = "Xvfb did not report a display within 20 seconds";
        return false;
    }
    name_ = ":" + number;
    // The handler is installed process-wide before the connection opens, so it covers every
    // request made from here on.
    XSetErrorHandler(&IgnoreXError);
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) {
        *why = "cannot connect to Xvfb on " + name_;
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

std::string VirtualDisplay::Title(unsigned long window) {
    std::string title;
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // This reads up to 1024 longs of the UTF-8 _NET_WM_NAME. For 8-bit data, count is the number
    // of bytes.
    if (XGetWindowProperty(display_, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        if (!title.empty()) return title;
    }
    // The legacy WM_NAME is used when _NET_WM_NAME is missing or empty. An empty string comes back
    // when neither is set.
    char* name = nullptr;
    if (XFetchName(display_, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

bool VirtualDisplay::HasType(unsigned long window, const char* name) {
    const Atom property = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
    const Atom wanted = XInternAtom(display_, name, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    // Up to 16 atoms of _NET_WM_WINDOW_TYPE are read. A window without the property gives false.
    if (XGetWindowProperty(display_, window, property, 0, 16, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        const Atom* types = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) found = found || types[i] == wanted;
        XFree(data);
    }
    return found;
}

bool VirtualDisplay::PopupShows() {
    std::vector<unsigned long> all;
    // XSync makes the editor's earlier map and unmap requests visible before the tree is read.
    XSync(display_, False);
    Walk(DefaultRootWindow(display_), all);
    for (unsigned long window : all) {
        XWindowAttributes attributes;
        // Only override-redirect windows count, and only when both sides exceed 8 pixels.
        if (XGetWindowAttributes(display_, window, &attributes) && attributes.override_redirect &&
            attributes.width > 8 && attributes.height > 8)
            return true;
    }
    return false;
}

// Top-level windows are the root's children (no window manager runs).
void VirtualDisplay::Walk(unsigned long window, std::vector<unsigned long>& out) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // On failure the output is left unchanged. Only direct children are listed, and unmapped or
    // unviewable ones are skipped.
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable)
            out.push_back(children[i]);
    }
    if (children) XFree(children);
}

std::vector<unsigned long> VirtualDisplay::WindowsTitled(const std::string& title, bool prefix) {
    std::vector<unsigned long> all, found;
    XSync(display_, False);
    Walk(DefaultRootWindow(display_), all);
    for (unsigned long window : all) {
        const std::string name = Title(window);
        // With prefix set, rfind at position 0 tests "starts with". For example, "Editor" matches
        // "Editor - box.lvx".
        if (prefix ? name.rfind(title, 0) == 0 : name == title) found.push_back(window);
    }
    return found;
}

unsigned long VirtualDisplay::WaitForWindow(const std::string& title, std::chrono::milliseconds limit,
                                            bool prefix) {
    unsigned long window = 0;
    WaitUntil(
        [&] {
            const auto found = WindowsTitled(title, prefix);
            // The first match in stacking order is taken. The result is 0 when nothing appears
            // within the limit.
            window = found.empty() ? 0 : found.front();
            return window != 0;
        },
        limit);
    return window;
}

std::vector<std::string> VirtualDisplay::Titles() {
    std::vector<unsigned long> all;
    XSync(display_, False);
    Walk(DefaultRootWindow(display_), all);
    std::vector<std::string> titles;
    for (unsigned long window : all) {
        const std::string name = Title(window);
        // Windows without a title are left out.
        if (!name.empty()) titles.push_back(name);
    }
    return titles;
}

ScreenRect VirtualDisplay::Place(unsigned long window) {
    ScreenRect rect;
    XWindowAttributes attributes;
    // If the window cannot be queried, the default ScreenRect comes back.
    if (!XGetWindowAttributes(display_, window, &attributes)) return rect;
    Window child = 0;
    // The window's own (0,0) corner is translated into root coordinates.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &rect.x, &rect.y, &child);
    rect.width = attributes.width;
    rect.height = attributes.height;
    return rect;
}

QImage VirtualDisplay::Grab(const ScreenRect& wanted) {
    // The request is clipped to the screen. For example, x=-10 and width=50 on an 800-wide screen
    // give x=0 and w=40.
    const int x = std::clamp(wanted.x, 0, width_), y = std::clamp(wanted.y, 0, height_);
    const int w = std::min(wanted.x + wanted.width, width_) - x,
              h = std::min(wanted.y + wanted.height, height_) - y;
    // A rectangle wholly off the screen gives an empty QImage.
    if (w <= 0 || h <= 0) return {};
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!image) return {};
    QImage out(w, h, QImage::Format_RGB32);
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            // The shifts take red from bits 16-23, green from bits 8-15 and blue from bits 0-7.
            // For example, 0x336699 gives qRgb(0x33, 0x66, 0x99).
            out.setPixel(column, row,
                         qRgb(int((pixel & image->red_mask) >> 16), int((pixel & image->green_mask) >> 8),
                              int(pixel & image->blue_mask)));
        }
    XDestroyImage(image);
    return out;
}

}  // namespace session_test
