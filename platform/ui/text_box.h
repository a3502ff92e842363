#pragma once
#include <QLineEdit>

namespace plat {

class TypingLimitValidator;

// A one-line text box of the form run time. Its maximum length limits what
// the user types or pastes (a paste is cut to fit), but text that the program
// puts in is kept whole, as the run time did; QLineEdit's own maximum length
// would cut both.
class TextBox : public QLineEdit {
public:
    explicit TextBox(QWidget* parent = nullptr);

    // 0: no limit.
    void setTypingLimit(int characters);
    int typingLimit() const;

    // Puts text in as the program does: not cut to the typing limit. Hides
    // QLineEdit::setText on purpose.
    void setText(const QString& text);

private:
    TypingLimitValidator* limit_;
};

}  // namespace plat
