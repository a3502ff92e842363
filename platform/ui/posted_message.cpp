#include "platform/ui/posted_message.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <utility>

namespace plat {

namespace {

QEvent::Type PostedMessageType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

class PostedMessageEvent : public QEvent {
public:
    explicit PostedMessageEvent(const Message& message) : QEvent(PostedMessageType()), message_(message) {}
    const Message& message() const { return message_; }

private:
    Message message_;
};

}  // namespace

bool MessagePort::Post(unsigned id, uintptr_t wParam, intptr_t lParam) {
    // The lock keeps the receiver alive while the event is queued: the window
    // closes the port (under the same lock) before it is destroyed, and its
    // destruction removes whatever was queued for it.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!receiver_) return false;
    QCoreApplication::postEvent(receiver_, new PostedMessageEvent(Message{id, wParam, lParam}));
    return true;
}

bool MessagePort::IsOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return receiver_ != nullptr;
}

void MessagePort::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    receiver_ = nullptr;
}

MessageWindow::MessageWindow(MessageHandler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), port_(new MessagePort(this)) {}

MessageWindow::~MessageWindow() {
    port_->Close();
}

void MessageWindow::setHandler(MessageHandler handler) {
    handler_ = std::move(handler);
}

void MessageWindow::close() {
    port_->Close();
    QCoreApplication::removePostedEvents(this, PostedMessageType());
}

void MessageWindow::handleQueued() {
    QCoreApplication::sendPostedEvents(this, PostedMessageType());
}

void MessageWindow::dropQueued() {
    QCoreApplication::removePostedEvents(this, PostedMessageType());
}

bool MessageWindow::onOwnThread() const {
    return QThread::currentThread() == thread();
}

void MessageWindow::customEvent(QEvent* event) {
    // The port's lock comes first: the poster made the event under it, so the
    // event is read only after the poster let go (this order is also what a
    // thread checker can see, besides the lock of Qt's event queue).
    const bool open = port_->IsOpen();
    if (event->type() != PostedMessageType()) return QObject::customEvent(event);
    // Messages queued before the window closed are not handled any more.
    if (!open || !handler_) return;
    handler_(static_cast<PostedMessageEvent*>(event)->message());
}

bool PostMessage(const std::shared_ptr<MessagePort>& port, unsigned id, uintptr_t wParam, intptr_t lParam) {
    return port && port->Post(id, wParam, lParam);
}

}  // namespace plat
