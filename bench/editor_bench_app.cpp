/*
 * Gives the drag and open benchmarks a real editor run and a way to time it. BenchApplication
 * counts window updates and view mouse moves as notify dispatches them, stamping each update's end
 * after an X round trip; Settle, TimedStep and TimedBurst spin the event loop against those
 * counters until they stop changing for a quiet time. BenchFolder builds a throwaway program
 * folder and writes generated levels into it, EditorSession starts the application on one, and
 * Mouse feeds input through XTest on the server or as posted QMouseEvents offscreen. Mouse::Press
 * must come before MoveFromThread, since it records the window origin the thread adds to each
 * point.
 */
#include "bench/editor_bench_app.h"

#include <QtGui/qguiapplication_platform.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "editor/document/view_table.h"
#include "editor/document/ziv_doc.h"
#include "editor/ui/app/main_frame.h"
#include "editor/ui/app/ziv_app.h"
#include "editor/ui/views/view_widget.h"
#include "level/objects/group_object.h"
#include "level/services/level_state.h"
#include "level/services/view_state.h"
#include "platform/ui/message_box.h"
#include "tools/levelgen/level_files.h"

// The X client headers define words that Qt uses as names: they come last.
#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace editor_bench {

namespace fs = std::filesystem;

namespace {

// An unset DISPLAY and an empty one both count as no display, which sends the run offscreen.
bool DisplayGiven() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// The toolkit's own connection: a round trip on it returns once the server
// has carried out every request sent before (the pixels of an update).
void RoundTrip() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    // Waiting for this small request's reply blocks until the server has handled all earlier
    // requests; the reply is freed unread.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// libXtst comes with xdotool; it is looked up when the benchmark runs, so
// the build needs no header of it.
using FakeMotion = int (*)(Display*, int screen, int x, int y, unsigned long delay);
using FakeButton = int (*)(Display*, unsigned button, int press, unsigned long delay);

// Installed by the first EditorSession and kept for the rest of the process, so every message box
// gets its style's default answer and none blocks the loop.
std::unique_ptr<plat::ScopedMessageBoxAnswerer> gAnswerer;

}  // namespace

// --- BenchApplication.

namespace {
// Runs inside the base-class initialiser, before QApplication is built, because the platform is
// chosen from QT_QPA_PLATFORM at construction.
int& PrepareArguments(int& argc) {
    if (!DisplayGiven()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return argc;
}
}  // namespace

BenchApplication::BenchApplication(int& argc, char** argv) : QApplication(PrepareArguments(argc), argv) {
    // Only the xcb platform turns on round trips and XTest input; offscreen leaves both unused.
    onX_ = QGuiApplication::platformName() == QLatin1String("xcb");
}

bool BenchApplication::notify(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    // The stamp is taken after dispatch and the round trip, so lastUpdateEnd marks pixels taken by
    // the server, not just painting finished.
    if (type == QEvent::UpdateRequest) {
        const bool handled = QApplication::notify(receiver, event);
        if (onX_) RoundTrip();
        ++updates;
        lastUpdateEnd = Clock::now();
        return handled;
    }
    // Only moves delivered to a view widget count; moves to any other widget leave viewMoves
    // unchanged.
    if (type == QEvent::MouseMove && dynamic_cast<CZIVViewWidget*>(receiver)) {
        const bool handled = QApplication::notify(receiver, event);
        ++viewMoves;
        return handled;
    }
    return QApplication::notify(receiver, event);
}

// --- BenchFolder.

BenchFolder::BenchFolder() {
    char pattern[] = "/tmp/ziv-bench-XXXXXX";
    // mkdtemp rewrites the X's in place, so on success pattern holds the new folder's name.
    path_ = mkdtemp(pattern) ? pattern : "/tmp/ziv-bench";
    fs::create_directories(path_ + "/prog");
    fs::create_directories(path_ + "/cfg");
    fs::create_directories(path_ + "/levels");
    // overwrite_existing lets a reused folder take fresh copies instead of failing.
    for (const char* file : {"ZIVS.DAT", "BYXBase.so"})
        fs::copy_file(fs::path(ZIV_PROGRAM_DIR) / file, fs::path(path_) / "prog" / file,
                      fs::copy_options::overwrite_existing);
    // The user's own settings and recent files stay out of it.
    setenv("XDG_CONFIG_HOME", (path_ + "/cfg").c_str(), 1);
}

BenchFolder::~BenchFolder() {
    std::error_code ignored;
    // The error_code form keeps the destructor from throwing when removal fails.
    fs::remove_all(path_, ignored);
}

std::string BenchFolder::WriteLevel(const std::string& name, int blocks) {
    levelgen::LevelParams params;
    params.rooms = 40;
    params.targetBlocks = blocks;
    params.seed = 7;
    levelgen::BuildFiles files;
    // An empty path on failure; EditorSession then starts the application with no level argument.
    if (!levelgen::WriteLevelBuildFiles(path_ + "/levels", name, params, &files)) return std::string();
    std::fprintf(stderr, "%s: %d blocks in %zu rooms\n", name.c_str(), files.level.blockCount,
                 files.level.rooms.size());
    return files.levelPath;
}

// --- EditorSession.

EditorSession::EditorSession(BenchFolder& folder, const std::string& level, int width, int height) {
    if (!gAnswerer)
        gAnswerer = std::make_unique<plat::ScopedMessageBoxAnswerer>(
            [](const plat::MessageBoxRequest& r) { return plat::DefaultMessageBoxAnswer(r.style); });
    std::vector<std::string> arguments;
    if (!level.empty()) arguments.push_back(level);
    app_ = std::make_unique<CZIVApp>(AppStartOptions{folder.program(), arguments});
    started_ = app_->InitInstance();
    // When InitInstance fails the window is left unsized and Started reports false; the destructor
    // still calls ExitInstance because app_ is set.
    if (!started_) return;
    CMainFrame* frame = app_->MainFrame();
    frame->move(0, 0);
    frame->resize(width, height);
    // Settling after the resize lets the layout take the new size before ResetLayout divides it
    // among the views.
    Settle();
    app_->ResetLayout();
    Settle();
}

EditorSession::~EditorSession() {
    if (app_) app_->ExitInstance();
}

CZIVViewWidget* EditorSession::View(int kind) const {
    // GetView advances a cursor through the views; a negative cursor or a null view ends the walk.
    for (int next = 0; next >= 0;) {
        CZIVView* view = GetView(next, &next);
        if (!view) break;
        // A view of the kind that is not a widget yields null here rather than a later match.
        if (view->kind == kind) return dynamic_cast<CZIVViewWidget*>(view);
    }
    return nullptr;
}

void EditorSession::FitLevel() {
    CGroupObj* root = gLevelState.root;
    if (!root) return;
    const CVec3 lo = root->boxMin, hi = root->boxMax;
    CVec3 centre = lo;
    centre.Add(hi).Scale(0.5f);
    CVec3 size;
    size.SetDiff(hi, lo);
    // The largest side, at least 1 so a flat or empty box never divides by zero; a box 400x200x100
    // gives extent 400 and, for the 3-D view, an eye 360 units out along (1,-1,1) from the centre.
    const float extent = std::max({size.x, size.y, size.z, 1.0f});
    for (int next = 0; next >= 0;) {
        CZIVView* view = GetView(next, &next);
        if (!view) break;
        if (view->kind == kView3D) {
            const float d = extent * 0.9f;
            CVec3 eye = centre;
            eye.Add(CVec3(d, -d, d));
            view->SetCamera(centre, eye, CVec3(0, 0, 1), 1);
        } else {
            const float pixels = float(std::min(view->clientWidth, view->clientHeight));
            // The extent fills 95% of the smaller client side: 800 pixels over extent 400 gives
            // zoom 1.9.
            view->SetZoom(pixels / extent * 0.95f, 0);
            view->MoveTo(centre, 1);
        }
    }
    Settle();
}

// --- Waiting.

void Settle(int quietMilliseconds) {
    auto* app = static_cast<BenchApplication*>(qApp);
    // The 1 ms timer keeps WaitForMoreEvents from blocking indefinitely, so the quiet-time check
    // keeps running.
    QTimer tick;
    tick.start(1);
    int seen = app->updates + app->viewMoves;
    Clock::time_point last = Clock::now();
    // A hard 10-second cap ends the wait even if the views never stop redrawing.
    const Clock::time_point limit = last + std::chrono::seconds(10);
    while (Clock::now() < limit) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const int now = app->updates + app->viewMoves;
        if (now != seen) {
            seen = now;
            last = Clock::now();
        } else if (Clock::now() - last >= std::chrono::milliseconds(quietMilliseconds)) {
            break;
        }
    }
}

double TimedStep(BenchApplication& app, const std::function<void()>& input, int quietMilliseconds) {
    QTimer tick;
    tick.start(1);
    const int moves = app.viewMoves, updates = app.updates;
    const Clock::time_point start = Clock::now();
    input();
    // moveEnd stays at start until the first view move after the input, and serves as the end when
    // nothing repaints.
    Clock::time_point moveEnd = start, last = start;
    int seen = moves + updates;
    const Clock::time_point limit = start + std::chrono::seconds(5);
    // The loop only breaks once a view has taken a move and the counters have then been quiet; if
    // no move arrives it runs to the 5-second limit.
    while (Clock::now() < limit) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const int now = app.viewMoves + app.updates;
        if (now != seen) {
            seen = now;
            last = Clock::now();
            if (app.viewMoves > moves && moveEnd == start) moveEnd = last;
        } else if (app.viewMoves > moves &&
                   Clock::now() - last >= std::chrono::milliseconds(quietMilliseconds)) {
            break;
        }
    }
    // With input at 0, the move handled at 3 ms and updates ending at 12 and 18 ms, the result is
    // 0.018 seconds.
    const Clock::time_point end = app.updates > updates ? app.lastUpdateEnd : moveEnd;
    return std::chrono::duration<double>(end - start).count();
}

Burst TimedBurst(BenchApplication& app, Mouse& mouse, CZIVViewWidget* view, const std::vector<QPoint>& points,
                 int intervalMilliseconds, int quietMilliseconds) {
    QTimer tick;
    tick.start(1);
    const int moves = app.viewMoves, updates = app.updates;
    std::atomic<bool> sent{false};
    Clock::time_point first, lastSent;
    // The hand only sends: the view's place on the screen was taken at the
    // press (widgets belong to this thread).
    std::thread hand([&] {
        // The hand uses its own server connection and never touches display_ or any widget from
        // this thread.
        void* display = mouse.OpenThreadDisplay();
        first = Clock::now();
        for (size_t i = 0; i < points.size(); ++i) {
            // Each point is scheduled from first, not from the previous send, so with a 4 ms
            // interval they go at 0, 4, 8 ms even if a send runs late.
            std::this_thread::sleep_until(first + std::chrono::milliseconds(intervalMilliseconds) * int(i));
            mouse.MoveFromThread(view, points[i], display);
            lastSent = Clock::now();
        }
        mouse.CloseThreadDisplay(display);
        sent = true;
    });
    int seen = moves + updates;
    Clock::time_point last = Clock::now();
    const Clock::time_point limit = last + std::chrono::seconds(10);
    while (Clock::now() < limit) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const int now = app.viewMoves + app.updates;
        if (now != seen) {
            seen = now;
            last = Clock::now();
        } else if (sent && Clock::now() - last >= std::chrono::milliseconds(quietMilliseconds)) {
            break;
        }
    }
    // Joining before reading first and lastSent, which only the hand thread writes.
    hand.join();
    Burst b;
    b.moves = app.viewMoves - moves;
    b.updates = app.updates - updates;
    b.lag = std::chrono::duration<double>(app.lastUpdateEnd - lastSent).count();
    b.length = std::chrono::duration<double>(app.lastUpdateEnd - first).count();
    return b;
}

// Taken by value because it sorts its copy.
Spread SpreadOf(std::vector<double> seconds) {
    Spread s;
    if (seconds.empty()) return s;
    std::sort(seconds.begin(), seconds.end());
    const size_t n = seconds.size();
    // Odd counts take the middle sample, even counts the mean of the two middle ones: 10, 20, 30,
    // 40 ms gives 25.
    s.median = 1000.0 * (n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2.0);
    // Nearest rank: index ceil(0.9n)-1, clamped to the last sample; ten samples give index 8, one
    // sample index 0.
    s.p90 = 1000.0 * seconds[std::min(n - 1, size_t(std::ceil(0.9 * double(n))) - 1)];
    return s;
}

// --- Mouse.

Mouse::Mouse(BenchApplication& app) : app_(app) {
    // Posted messages need no server, so offscreen the mouse is ready at once.
    if (!app.OnX()) {
        ready_ = true;
        return;
    }
    // Ready only when the library, a display and both XTest functions are found; each call looks
    // its function up again.
    xtest_ = dlopen("libXtst.so.6", RTLD_NOW);
    display_ = XOpenDisplay(nullptr);
    ready_ =
        xtest_ && display_ && dlsym(xtest_, "XTestFakeMotionEvent") && dlsym(xtest_, "XTestFakeButtonEvent");
    if (!ready_) std::fprintf(stderr, "XTest (libXtst.so.6) is needed to send input through the X server\n");
}

Mouse::~Mouse() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
    if (xtest_) dlclose(xtest_);
}

void Mouse::Flush() {
    XFlush(static_cast<Display*>(display_));
}

void Mouse::Press(CZIVViewWidget* view, QPoint client) {
    // Recorded at every press so MoveFromThread can place points without calling into widgets from
    // another thread.
    windowOrigin_ = view->mapToGlobal(QPoint(0, 0));
    if (app_.OnX()) {
        // The pointer is moved onto the point and the loop settled first, so the button goes down
        // there and not wherever the pointer was.
        MoveTo(view, client);
        Settle(20);
        reinterpret_cast<FakeButton>(dlsym(xtest_, "XTestFakeButtonEvent"))(static_cast<Display*>(display_),
                                                                            1, 1, 0);
        Flush();
        return;
    }
    // buttons_ stays at the left button until the release, so posted moves arrive as a drag.
    buttons_ = Qt::LeftButton;
    QCoreApplication::postEvent(
        view, new QMouseEvent(QEvent::MouseButtonPress, QPointF(client), QPointF(view->mapToGlobal(client)),
                              Qt::LeftButton, buttons_, Qt::NoModifier));
}

void Mouse::MoveTo(CZIVViewWidget* view, QPoint client) {
    if (app_.OnX()) {
        const QPoint screen = view->mapToGlobal(client);
        // Screen -1 lets XTest use the pointer's current screen; x and y are global screen
        // coordinates.
        reinterpret_cast<FakeMotion>(dlsym(xtest_, "XTestFakeMotionEvent"))(static_cast<Display*>(display_),
                                                                            -1, screen.x(), screen.y(), 0);
        Flush();
        return;
    }
    QCoreApplication::postEvent(
        view, new QMouseEvent(QEvent::MouseMove, QPointF(client), QPointF(view->mapToGlobal(client)),
                              Qt::NoButton, buttons_, Qt::NoModifier));
}

void* Mouse::OpenThreadDisplay() const {
    return app_.OnX() ? XOpenDisplay(nullptr) : nullptr;
}

void Mouse::CloseThreadDisplay(void* display) const {
    if (display) XCloseDisplay(static_cast<Display*>(display));
}

void Mouse::MoveFromThread(CZIVViewWidget* view, QPoint client, void* threadDisplay) {
    if (app_.OnX()) {
        // Under X a move without a thread connection is dropped.
        if (!threadDisplay) return;
        const QPoint screen = windowOrigin_ + client;
        reinterpret_cast<FakeMotion>(dlsym(xtest_, "XTestFakeMotionEvent"))(
            static_cast<Display*>(threadDisplay), -1, screen.x(), screen.y(), 0);
        XFlush(static_cast<Display*>(threadDisplay));
        return;
    }
    QCoreApplication::postEvent(
        view, new QMouseEvent(QEvent::MouseMove, QPointF(client), QPointF(windowOrigin_ + client),
                              Qt::NoButton, buttons_, Qt::NoModifier));
}

void Mouse::Release(CZIVViewWidget* view, QPoint client) {
    if (app_.OnX()) {
        // The pointer is moved onto the point before the button goes up, without settling in
        // between.
        MoveTo(view, client);
        reinterpret_cast<FakeButton>(dlsym(xtest_, "XTestFakeButtonEvent"))(static_cast<Display*>(display_),
                                                                            1, 0, 0);
        Flush();
        return;
    }
    // Cleared before posting, so the release reports no buttons held while naming the left one as
    // the button released.
    buttons_ = Qt::NoButton;
    QCoreApplication::postEvent(
        view, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(client), QPointF(view->mapToGlobal(client)),
                              Qt::LeftButton, buttons_, Qt::NoModifier));
}

}  // namespace editor_bench
