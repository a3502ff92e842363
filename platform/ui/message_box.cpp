/*
 * Shows message boxes with Qt in the manner of the MB_ style bits. The bits pick the buttons, the
 * icon and the default button, and the result is the ID of the button chosen. A test answerer
 * installed through ScopedMessageBoxAnswerer takes the request instead. On the offscreen platform,
 * the text goes to stderr and the default button's id is returned without showing anything.
 */
#include "platform/ui/message_box.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/ui/cursor_control.h"

namespace plat {

namespace {

MessageBoxAnswerer& CurrentAnswerer() {
    // One answerer per process; it is empty when no scope has installed one.
    static MessageBoxAnswerer answerer;
    return answerer;
}

struct ButtonChoice {
    QMessageBox::StandardButton button;
    int id;
};

std::vector<ButtonChoice> ButtonsOf(unsigned style) {
    using B = QMessageBox;
    // The low four bits choose the button set; any value not listed gets a single OK.
    switch (style & 0xF) {
        case MB_OKCANCEL:
            return {{B::Ok, IDOK}, {B::Cancel, IDCANCEL}};
        case MB_ABORTRETRYIGNORE:
            return {{B::Abort, IDABORT}, {B::Retry, IDRETRY}, {B::Ignore, IDIGNORE}};
        case MB_YESNOCANCEL:
            return {{B::Yes, IDYES}, {B::No, IDNO}, {B::Cancel, IDCANCEL}};
        case MB_YESNO:
            return {{B::Yes, IDYES}, {B::No, IDNO}};
        case MB_RETRYCANCEL:
            return {{B::Retry, IDRETRY}, {B::Cancel, IDCANCEL}};
        default:
            return {{B::Ok, IDOK}};
    }
}

// DEFBUTTON3 is checked first; an index past the set falls back to the first button. Example:
// MB_YESNO with MB_DEFBUTTON3 gives index 2, which is at least count 2, so Yes.
size_t DefaultIndex(unsigned style, size_t count) {
    size_t index = 0;
    if (style & MB_DEFBUTTON3)
        index = 2;
    else if (style & MB_DEFBUTTON2)
        index = 1;
    return index < count ? index : 0;
}

}  // namespace

int DefaultMessageBoxAnswer(unsigned style) {
    std::vector<ButtonChoice> buttons = ButtonsOf(style);
    return buttons[DefaultIndex(style, buttons.size())].id;
}

int ShowMessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned style) {
    if (CurrentAnswerer()) return CurrentAnswerer()(MessageBoxRequest{parent, text, caption, style});

    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
        return DefaultMessageBoxAnswer(style);
    }

    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (style & 0xF0) {
        case MB_ICONERROR:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONWARNING:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONINFORMATION:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    std::vector<ButtonChoice> buttons = ButtonsOf(style);
    std::vector<std::pair<QAbstractButton*, int>> ids;
    for (const ButtonChoice& b : buttons) ids.emplace_back(box.addButton(b.button), b.id);
    // addButton with a standard button creates a QPushButton, which makes this cast hold.
    box.setDefaultButton(static_cast<QPushButton*>(ids[DefaultIndex(style, ids.size())].first));
    CancelMouseCapture();
    box.exec();
    // The button that was clicked is matched against the pointers recorded when the buttons were
    // added.
    for (const auto& [button, id] : ids)
        if (box.clickedButton() == button) return id;
    // Closed without a button (Escape or the close box): Cancel where there
    // is one, else the only button.
    for (const ButtonChoice& b : buttons)
        if (b.id == IDCANCEL) return IDCANCEL;
    // Reached only when the set has no Cancel: a single button returns its own id, and
    // Abort/Retry/Ignore or Yes/No return IDCANCEL.
    return buttons.size() == 1 ? buttons[0].id : IDCANCEL;
}

ScopedMessageBoxAnswerer::ScopedMessageBoxAnswerer(MessageBoxAnswerer answerer)
    : previous_(std::exchange(CurrentAnswerer(), std::move(answerer))) {}

ScopedMessageBoxAnswerer::~ScopedMessageBoxAnswerer() {
    CurrentAnswerer() = std::move(previous_);
}

}  // namespace plat
