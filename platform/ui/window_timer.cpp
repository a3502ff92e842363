#include "platform/ui/window_timer.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace plat {

namespace {

QString TimerName(int id) {
    return QStringLiteral("plat_timer_%1").arg(id);
}

QTimer* FindTimer(const QObject* window, int id) {
    return window->findChild<QTimer*>(TimerName(id), Qt::FindDirectChildrenOnly);
}

}  // namespace

void SetTimer(QObject* window, int id, int milliseconds, std::function<void()> callback) {
    KillTimer(window, id);
    auto* timer = new QTimer(window);
    timer->setObjectName(TimerName(id));
    timer->setInterval(milliseconds);
    QObject::connect(timer, &QTimer::timeout, timer, [callback = std::move(callback)] {
        if (callback) callback();
    });
    timer->start();
}

bool KillTimer(QObject* window, int id) {
    QTimer* timer = FindTimer(window, id);
    if (!timer) return false;
    timer->stop();
    // The callback may be the caller: the timer object goes only once control
    // is back in the event loop.
    timer->setObjectName(QString());
    timer->deleteLater();
    return true;
}

bool IsTimerSet(const QObject* window, int id) {
    return FindTimer(window, id) != nullptr;
}

}  // namespace plat
