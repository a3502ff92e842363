#include "editor/ui/controls/subclass_control.h"

#include <QByteArray>
#include <QVariant>

QWidget* ReplaceControl(QWidget* old, QWidget* replacement) {
    if (!old || !replacement) return replacement;
    if (replacement->parentWidget() != old->parentWidget()) replacement->setParent(old->parentWidget());
    // The template's facts (class name, style bits) go with the control.
    for (const QByteArray& name : old->dynamicPropertyNames())
        replacement->setProperty(name, old->property(name));
    plat::SetControlId(replacement, plat::ControlId(old));
    replacement->setGeometry(old->geometry());
    replacement->setEnabled(old->isEnabled());
    replacement->stackUnder(old);
    replacement->setVisible(!old->isHidden());
    delete old;
    return replacement;
}
