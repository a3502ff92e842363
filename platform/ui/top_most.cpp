#include "platform/ui/top_most.h"

#include <QWidget>

namespace plat {

void SetTopMost(QWidget* window, bool topMost) {
    if (IsTopMost(window) == topMost) return;
    // Changing window flags hides a shown window and may forget where it was.
    const bool visible = window->isVisible();
    const QRect where = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    if (visible) {
        window->setGeometry(where);
        window->show();
    }
}

bool IsTopMost(const QWidget* window) {
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

}  // namespace plat
