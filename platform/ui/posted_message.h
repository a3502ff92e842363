#pragma once
// Numeric window messages posted to a window from any thread. A worker thread
// never touches a widget: it posts a message with its two parameters, and the
// window handles it later on its own thread, in posting order.
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace plat {

// Message numbers that keep their system meaning. Private messages of a
// window are numbered from WM_APP up.
enum : unsigned {
    WM_CLOSE = 0x0010,
    WM_COMMAND = 0x0111,
    WM_HSCROLL = 0x0114,
    WM_VSCROLL = 0x0115,
    WM_APP = 0x8000,
};

struct Message {
    unsigned id = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

using MessageHandler = std::function<void(const Message&)>;

// The address that threads post to. It outlives its window: once the window
// is closed or destroyed, posting does nothing and reports false, so a worker
// holding a port never reaches a dead window.
class MessagePort {
public:
    // Queues the message for the window's thread; false (nothing queued) when
    // the window is gone. Thread-safe.
    bool Post(unsigned id, uintptr_t wParam = 0, intptr_t lParam = 0);
    // True while the window takes messages.
    bool IsOpen() const;

private:
    friend class MessageWindow;
    explicit MessagePort(QObject* receiver) : receiver_(receiver) {}
    void Close();

    mutable std::mutex mutex_;
    QObject* receiver_;
};

// Takes the messages posted to its port and hands them to the handler on the
// thread that created it (a window's own thread).
class MessageWindow : public QObject {
public:
    explicit MessageWindow(MessageHandler handler, QObject* parent = nullptr);
    // Closes the port; messages still queued are dropped.
    ~MessageWindow() override;

    const std::shared_ptr<MessagePort>& port() const { return port_; }

    // Hands the messages from now on (also those already queued) to another
    // handler; the port stays.
    void setHandler(MessageHandler handler);

    // The window stops taking messages: the port closes and messages still
    // queued are dropped.
    void close();
    bool isOpen() const { return port_->IsOpen(); }

    // The messages already queued are handled now, in posting order; call on
    // the window's own thread.
    void handleQueued();
    // The messages already queued are dropped; the port stays open.
    void dropQueued();

    // True when called on the thread that handles the messages.
    bool onOwnThread() const;

protected:
    void customEvent(QEvent* event) override;

private:
    MessageHandler handler_;
    std::shared_ptr<MessagePort> port_;
};

// Posts to the port when there is one; false when it is null or closed.
bool PostMessage(const std::shared_ptr<MessagePort>& port, unsigned id, uintptr_t wParam = 0,
                 intptr_t lParam = 0);

}  // namespace plat
