#include "platform/ui/text_box.h"

#include <QValidator>
#include <algorithm>

namespace plat {

// Lets the text grow past the limit only when the program sets it; a user's
// edit that would make it longer than both the limit and the text before the
// edit loses the characters just inserted in excess.
class TypingLimitValidator : public QValidator {
public:
    explicit TypingLimitValidator(QLineEdit* edit) : QValidator(edit) {
        QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { before_ = t; });
    }

    State validate(QString& input, int& pos) const override {
        if (limit_ <= 0 || programSetting_) return Acceptable;
        const qsizetype allowed = std::max<qsizetype>(limit_, before_.size());
        if (input.size() <= allowed) return Acceptable;
        qsizetype excess = input.size() - allowed;
        qsizetype from = std::max<qsizetype>(0, pos - excess);
        excess = std::min(excess, pos - from);
        input.remove(from, excess);
        pos = static_cast<int>(from);
        // Nothing of the insertion fits (a key typed into a full box), or it
        // cannot be cut to fit: refuse the edit, which keeps the undo history.
        if (input == before_ || input.size() > allowed) return Invalid;
        return Acceptable;
    }

    int limit_ = 0;
    bool programSetting_ = false;

private:
    QString before_;
};

TextBox::TextBox(QWidget* parent) : QLineEdit(parent), limit_(new TypingLimitValidator(this)) {
    setValidator(limit_);
}

void TextBox::setTypingLimit(int characters) {
    limit_->limit_ = characters > 0 ? characters : 0;
}

int TextBox::typingLimit() const {
    return limit_->limit_;
}

void TextBox::setText(const QString& text) {
    limit_->programSetting_ = true;
    QLineEdit::setText(text);
    limit_->programSetting_ = false;
}

}  // namespace plat
