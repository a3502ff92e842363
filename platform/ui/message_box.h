#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace plat {

// Button sets, icons and default buttons of a message box, numbered as the
// programs' message boxes always were, so style words can be passed through.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};

// The answers: which button closed the box.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct MessageBoxRequest {
    QWidget* parent = nullptr;
    QString text;
    QString caption;
    unsigned style = MB_OK;
};

using MessageBoxAnswerer = std::function<int(const MessageBoxRequest&)>;

// Shows a modal message box and returns the id of the pressed button. Every
// message box of the programs goes through here, so that tests can answer
// them: while an answerer is installed it is asked instead of showing a box.
// On the offscreen platform without an answerer nobody could press a button,
// so the text goes to standard error and the default button is the answer.
int ShowMessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned style = MB_OK);

// The button a box of this style answers with when Enter is pressed.
int DefaultMessageBoxAnswer(unsigned style);

// Installs an answerer for its lifetime (tests); the previous one returns
// afterwards.
class ScopedMessageBoxAnswerer {
public:
    explicit ScopedMessageBoxAnswerer(MessageBoxAnswerer answerer);
    ~ScopedMessageBoxAnswerer();
    ScopedMessageBoxAnswerer(const ScopedMessageBoxAnswerer&) = delete;
    ScopedMessageBoxAnswerer& operator=(const ScopedMessageBoxAnswerer&) = delete;

private:
    MessageBoxAnswerer previous_;
};

}  // namespace plat
