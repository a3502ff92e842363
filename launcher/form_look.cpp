/*
 * Gives the launcher's forms their shared Qt look: a black palette and a pixel-sized font for
 * forms, opaque white-on-black captions, light fields with grey buttons, buttons placed in twips
 * along a bottom row or hidden, a painted background and a drawn icon. Because ApplyFormLook
 * leaves the form's background unfilled, the form's own painting has to call PaintFormPicture to
 * cover it.
 */
#include "launcher/form_look.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadialGradient>
#include <QWidget>

#include "platform/ui/twips.h"

namespace {

// Buttons keep the field look and never take Enter for themselves.
QPushButton* AddButton(QWidget* form, const QString& caption, const char* name) {
    QPushButton* button = Named(new QPushButton(caption, form), name);
    ApplyFieldLook(button);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

void ApplyFormLook(QWidget* form) {
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    form->setPalette(palette);
    form->setAutoFillBackground(false);  // the picture covers it
    // The forms were laid out for an 8-point sans-serif face at 96 dots an
    // inch; pixel sizing keeps captions inside their controls on any screen.
    QFont font = form->font();
    font.setFamily(QStringLiteral("Sans Serif"));
    font.setPixelSize(11);
    form->setFont(font);
    // The icon is drawn afresh by LauncherIcon on each call.
    form->setWindowIcon(LauncherIcon());
}

void ApplyCaptionLook(QWidget* control) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    control->setPalette(palette);
    // Option buttons and check boxes fill with the button colour by default.
    control->setBackgroundRole(QPalette::Window);
    control->setForegroundRole(QPalette::WindowText);
    // Without filling, the black Window colour set above would not be painted behind the control,
    // and the form picture would show through.
    control->setAutoFillBackground(true);
}

void ApplyFieldLook(QWidget* control) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    // Buttons get a light grey face, and WindowText is set to black as well, so text drawn in that
    // role on these controls stays readable on the light colours.
    palette.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::black);
    control->setPalette(palette);
}

QPushButton* AddRowButton(QWidget* form, const QString& caption, const char* name, int column) {
    QPushButton* button = AddButton(form, caption, name);
    // Columns are 2160 twips apart from 600, each 1815 wide: column 1 starts at 2760 and column 2
    // at 4920, all at top 5640 with height 375.
    plat::PlaceInTwips(button, 600 + 2160 * column, 5640, 1815, 375);
    return button;
}

QPushButton* AddHiddenButton(QWidget* form, const QString& caption, const char* name) {
    QPushButton* button = AddButton(form, caption, name);
    // The button still gets a place and size, but hide() keeps it off the form.
    plat::PlaceInTwips(button, 120, 5040, 1215, 375);
    button->hide();
    return button;
}

void PaintFormPicture(QPainter& painter, const QRect& rect) {
    // save and restore keep the gradient, pen and antialiasing from leaking into the caller's
    // painter.
    painter.save();
    painter.fillRect(rect, Qt::black);
    // A dark horizon glow on the left, where no control covers it.
    QRadialGradient glow(rect.left() + rect.width() * 0.25, rect.top() + rect.height() * 0.45,
                         rect.height() * 0.55);
    glow.setColorAt(0.0, QColor(0x30, 0x18, 0x08));
    glow.setColorAt(1.0, Qt::black);
    painter.fillRect(rect, glow);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x60, 0x38, 0x10), 1));
    const int horizon = rect.top() + rect.height() * 45 / 100;
    for (int i = 0; i < 9; ++i) {
        // The lines spread out quadratically: with a height of 400 the horizon is at 180, and the
        // lines fall at 180, 182, 190, 202, 220, 242, 270, 302 and 340; any line past the bottom
        // ends the loop.
        int y = horizon + (i * i * rect.height()) / 160;
        if (y > rect.bottom()) break;
        painter.drawLine(rect.left(), y, rect.left() + rect.width() * 45 / 100, y);
    }
    painter.restore();
}

QIcon LauncherIcon() {
    QPixmap pixmap(32, 32);
    // A transparent fill leaves the corners outside the circle clear.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 32, 32);
    fill.setColorAt(0, QColor(0xE0, 0x80, 0x20));
    fill.setColorAt(1, QColor(0x60, 0x20, 0x00));
    painter.setBrush(fill);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    painter.setPen(QPen(Qt::white, 3));
    painter.drawLine(QPointF(12, 8), QPointF(12, 24));
    // Qt arc angles are in sixteenths of a degree, so this sweeps 180 degrees from -90, which is
    // the right half of the 12 by 9 box joined to the vertical stroke.
    painter.drawArc(QRectF(9, 8, 12, 9), -90 * 16, 180 * 16);
    // Painting has to end before the pixmap is handed to QIcon.
    painter.end();
    return QIcon(pixmap);
}
