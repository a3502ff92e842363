/*
 * Hides a window now and leaves its deletion to Qt's event loop.
 */
#include "platform/ui/deferred_delete.h"

#include <QWidget>

namespace plat {

void DeleteWindowLater(QWidget* window) {
    if (!window) return;
    window->hide();
    window->deleteLater();
}

}  // namespace plat
