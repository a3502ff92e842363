#pragma once
// Binding an editor control class to a standard control of a dialog
// template, as the dialogs subclassed their tab controls and list views:
// the template's widget gives way to one of the class, at the same place,
// with the same id, class name, style and caption, shown or hidden as it was.
#include <QAbstractButton>
#include <QWidget>

#include "platform/ui/control_id.h"
#include "platform/ui/dialog_template.h"

// Replaces the widget with its own kind made with its parent; the old widget
// is deleted. Returns the replacement.
QWidget* ReplaceControl(QWidget* old, QWidget* replacement);

// The control with the id in the dialog as a Control: the one already there
// when it is one, else a new Control put in its place. Null when the dialog
// has no control with that id.
template <class Control>
Control* SubclassDlgItem(QWidget* dialog, int id) {
    QWidget* old = plat::GetDlgItem(dialog, id);
    if (!old) return nullptr;
    if (auto* control = dynamic_cast<Control*>(old)) return control;
    auto* control = new Control(old->parentWidget());
    ReplaceControl(old, control);
    return control;
}

// The template's button with the id as one of the editor's button classes,
// telling its dialog of clicks (BN_CLICKED) as the button it replaced did.
template <class Button>
Button* BindDialogButton(QWidget* dialog, int id) {
    Button* button = SubclassDlgItem<Button>(dialog, id);
    if (button)
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [button] { plat::NotifyParent(button, plat::BN_CLICKED); });
    return button;
}
