/*
 * Keeps a control's id in a Qt dynamic property and finds a control by scanning the dialog's
 * descendants; a missing property reads as 0.
 */
#include "platform/ui/control_id.h"

#include <QVariant>
#include <QWidget>

namespace plat {

namespace {
constexpr const char* kIdProperty = "plat_control_id";
}

void SetControlId(QWidget* control, int id) {
    control->setProperty(kIdProperty, id);
}

int ControlId(const QWidget* control) {
    return control->property(kIdProperty).toInt();
}

QWidget* GetDlgItem(const QWidget* dialog, int id) {
    for (QWidget* child : dialog->findChildren<QWidget*>())
        if (ControlId(child) == id) return child;
    return nullptr;
}

}  // namespace plat
