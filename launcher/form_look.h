#pragma once
#include <QIcon>
#include <QString>

class QPainter;
class QPushButton;
class QRect;
class QWidget;

// The look the launcher's forms share: black forms with a picture behind the
// controls, captions in white on black, entry fields and buttons in the
// usual light colours.

// Colours, font and icon of a form.
void ApplyFormLook(QWidget* form);
// A frame, label, option button or check box: white caption on an opaque
// black background.
void ApplyCaptionLook(QWidget* control);
// A text box or list: dark text on white.
void ApplyFieldLook(QWidget* control);

// Gives a control its name from the form (tests and the screenshot find it by that name).
template <typename T>
T* Named(T* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A button of the row along the bottom of a form: column 0, 1 or 2 from the left.
QPushButton* AddRowButton(QWidget* form, const QString& caption, const char* name, int column);
// A Save or Load button: not offered to the player, the form runs them itself.
QPushButton* AddHiddenButton(QWidget* form, const QString& caption, const char* name);

// Paints the forms' background picture into rect.
void PaintFormPicture(QPainter& painter, const QRect& rect);
QIcon LauncherIcon();
