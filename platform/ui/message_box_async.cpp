#include "platform/ui/message_box_async.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "platform/ui/ansi_text.h"
#include "platform/ui/message_box.h"

namespace plat {

bool PostMessageBox(const std::string& text, const std::string& caption, unsigned style,
                    std::function<void(int answer)> done) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    // Queued on the application object, which lives on the user-interface
    // thread; posting an event is safe from any thread.
    return QMetaObject::invokeMethod(
        app,
        [text, caption, style, done = std::move(done)] {
            const int answer = ShowMessageBox(nullptr, FromNameText(text), FromAnsi(caption), style);
            if (done) done(answer);
        },
        Qt::QueuedConnection);
}

}  // namespace plat
