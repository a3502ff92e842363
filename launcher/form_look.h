#pragma once
#include <QIcon>

class QPainter;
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

// Paints the forms' background picture into rect.
void PaintFormPicture(QPainter& painter, const QRect& rect);
QIcon LauncherIcon();
