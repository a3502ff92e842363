#pragma once
// The editor as it starts (the real application object, its main window,
// views, status bar and BYXBase) in a program folder of its own, for the
// benchmarks that time what a designer waits for: a picture after a mouse
// step, a level opened. Without a display it runs offscreen and the input
// is posted to the views as mouse messages; under an X server (DISPLAY set)
// the input goes through the server as a real mouse's would (XTest), and a
// window update counts once the server has taken its pixels.

#include <QApplication>
#include <QPoint>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CZIVApp;
class CZIVViewWidget;
class QWidget;

namespace editor_bench {

using Clock = std::chrono::steady_clock;

// The window system's side: what the benchmarks wait for. Every window update
// (the paint of the dirty windows and their copy to the screen) and every
// mouse move a view took is timed as it ends.
class BenchApplication : public QApplication {
public:
    BenchApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    bool OnX() const { return onX_; }
    int updates = 0;
    Clock::time_point lastUpdateEnd;
    int viewMoves = 0;

private:
    bool onX_ = false;
};

// A folder of its own for the program (ZIVS.DAT and BYXBase copied from the
// build), its settings and the levels; removed at the end.
class BenchFolder {
public:
    BenchFolder();
    ~BenchFolder();
    const std::string& path() const { return path_; }
    std::string program() const { return path_ + "/prog/ZIV"; }
    // A generated level of about this many blocks (rooms as in
    // "make_sample <folder> big 40 <blocks> 7"); its level source's path.
    std::string WriteLevel(const std::string& name, int blocks);

private:
    std::string path_;
};

// The application started on a level; the main window sized so and laid out
// in the default quarters. Message boxes are answered with their default.
class EditorSession {
public:
    EditorSession(BenchFolder& folder, const std::string& level, int width, int height);
    ~EditorSession();
    bool Started() const { return started_; }
    CZIVApp& App() { return *app_; }

    // The first view of the kind.
    CZIVViewWidget* View(int kind) const;
    // Every view the whole level in sight.
    void FitLevel();

private:
    std::unique_ptr<CZIVApp> app_;
    bool started_ = false;
};

// Runs the event loop until nothing has happened for the quiet time.
void Settle(int quietMilliseconds = 40);

// Mouse input to a view, through the X server under X (real events, which
// the toolkit may compress as it would a real mouse's), posted to the view
// as mouse messages otherwise.
class Mouse {
public:
    explicit Mouse(BenchApplication& app);
    ~Mouse();
    bool Ready() const { return ready_; }
    void Press(CZIVViewWidget* view, QPoint client);
    void MoveTo(CZIVViewWidget* view, QPoint client);
    void Release(CZIVViewWidget* view, QPoint client);
    // A move sent from another thread (its own connection to the server).
    void MoveFromThread(CZIVViewWidget* view, QPoint client, void* threadDisplay);
    // The connection MoveFromThread needs under X (null offscreen).
    void* OpenThreadDisplay() const;
    void CloseThreadDisplay(void* display) const;

private:
    void Flush();
    BenchApplication& app_;
    void* display_ = nullptr;
    void* xtest_ = nullptr;
    bool ready_ = false;
    Qt::MouseButtons buttons_;
    QPoint windowOrigin_;  // the pressed view's top left on the screen
};

// A hand moving on: the points are sent from another thread, one every
// interval, as a mouse sends them whatever the program is doing, while the
// loop runs; then it runs until nothing has happened for the quiet time.
struct Burst {
    double lag = 0.0;     // seconds from the last point sent to the last window update
    double length = 0.0;  // seconds from the first point sent to the last window update
    int moves = 0;        // moves the views took
    int updates = 0;      // window updates
};
Burst TimedBurst(BenchApplication& app, Mouse& mouse, CZIVViewWidget* view, const std::vector<QPoint>& points,
                 int intervalMilliseconds, int quietMilliseconds = 40);

// One step: the input is given, then the loop runs until the move has been
// handled and the windows it changed are on the screen (nothing more for the
// quiet time); the seconds from the input to the last window update (or to
// the move's end when nothing was drawn).
double TimedStep(BenchApplication& app, const std::function<void()>& input, int quietMilliseconds = 30);

// Median and 90th percentile of the samples, in milliseconds.
struct Spread {
    double median = 0.0, p90 = 0.0;
};
Spread SpreadOf(std::vector<double> seconds);

}  // namespace editor_bench
