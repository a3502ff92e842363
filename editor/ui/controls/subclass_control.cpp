#include "editor/ui/controls/subclass_control.h"

#include <QByteArray>
#include <QMetaProperty>
#include <QVariant>

namespace {

// A subclassed window keeps its text: the template's caption goes to the
// replacement when it takes a text and has none of its own.
void CarryText(const QWidget* old, QWidget* replacement) {
    const int from = old->metaObject()->indexOfProperty("text");
    const int to = replacement->metaObject()->indexOfProperty("text");
    if (from < 0 || to < 0) return;
    const QMetaProperty target = replacement->metaObject()->property(to);
    if (!target.isWritable() || target.metaType().id() != QMetaType::QString) return;
    if (!target.read(replacement).toString().isEmpty()) return;
    const QString text = old->metaObject()->property(from).read(old).toString();
    if (!text.isEmpty()) target.write(replacement, text);
}

}  // namespace

QWidget* ReplaceControl(QWidget* old, QWidget* replacement) {
    if (!old || !replacement) return replacement;
    if (replacement->parentWidget() != old->parentWidget()) replacement->setParent(old->parentWidget());
    // The template's facts (class name, style bits) go with the control.
    for (const QByteArray& name : old->dynamicPropertyNames())
        replacement->setProperty(name, old->property(name));
    plat::SetControlId(replacement, plat::ControlId(old));
    CarryText(old, replacement);
    replacement->setGeometry(old->geometry());
    replacement->setEnabled(old->isEnabled());
    replacement->stackUnder(old);
    replacement->setVisible(!old->isHidden());
    delete old;
    return replacement;
}
