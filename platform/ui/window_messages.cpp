/*
 * Finds, creates and drives the MessageWindow child that queues numbered messages for a widget.
 * Every call here finds that child by scanning the widget's children, so posting, handling or
 * dropping does nothing until SetMessageHandler has given the widget one.
 */
#include "platform/ui/window_messages.h"

#include <QWidget>
#include <utility>

namespace plat {

MessageWindow* FindMessageWindow(const QWidget* window) {
    if (!window) return nullptr;
    for (QObject* child : window->children())
        if (auto* messages = dynamic_cast<MessageWindow*>(child)) return messages;
    return nullptr;
}

MessageWindow* SetMessageHandler(QWidget* window, MessageHandler handler) {
    if (!window) return nullptr;
    if (MessageWindow* messages = FindMessageWindow(window)) {
        messages->setHandler(std::move(handler));
        return messages;
    }
    return new MessageWindow(std::move(handler), window);
}

bool PostToWindow(const QWidget* window, unsigned id, uintptr_t wParam, intptr_t lParam) {
    MessageWindow* messages = FindMessageWindow(window);
    return messages && messages->port()->Post(id, wParam, lParam);
}

void HandlePostedMessages(const QWidget* window) {
    if (MessageWindow* messages = FindMessageWindow(window)) messages->handleQueued();
}

void DropPostedMessages(const QWidget* window) {
    if (MessageWindow* messages = FindMessageWindow(window)) messages->dropQueued();
}

}  // namespace plat
