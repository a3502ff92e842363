#include "compiler/core/common/tokenizer.h"

#include "compiler/core/common/c_locale.h"
#include "compiler/core/common/critical_error.h"

namespace {

// Blanks, tabs, line ends and control characters separate tokens. Bytes above
// 127 belong to tokens (names may be UTF-8).
bool IsSeparator(char c) {
    return static_cast<unsigned char>(c) < '!';
}

}  // namespace

Tokenizer::Tokenizer(const char* buffer, size_t length) : cursor_(buffer), end_(buffer + length) {}

bool Tokenizer::GetToken(bool crossLines) {
    if (unget_) {
        unget_ = false;
        return true;
    }

    for (;;) {
        while (cursor_ < end_ && *cursor_ != '\0' && IsSeparator(*cursor_)) {
            if (*cursor_ == '\n') {
                if (!crossLines) CriticalError(" \nInvalid line %i", line_);
                ++line_;
            }
            ++cursor_;
        }
        if (cursor_ >= end_ || *cursor_ == '\0') {
            if (!crossLines) CriticalError(" \nInvalid line %i", line_);
            return false;
        }
        if (cursor_[0] == '/' && cursor_ + 1 < end_ && cursor_[1] == '/') {
            if (!crossLines) CriticalError(" \nInvalid line %i", line_);
            // The comment's line end is counted by the blank skipping above.
            while (cursor_ < end_ && *cursor_ != '\0' && *cursor_ != '\n') ++cursor_;
            continue;
        }
        break;
    }

    size_t length = 0;
    if (*cursor_ == '"') {
        ++cursor_;
        for (;;) {
            // An unclosed quote (a zero byte or the end of the text before the
            // closing quote) is an error rather than a silently lost word.
            if (cursor_ >= end_ || *cursor_ == '\0') CriticalError(" \nE711");
            if (*cursor_ == '"') break;
            if (length == kMaxToken) CriticalError(" \nE712");
            token_[length++] = *cursor_++;
        }
        ++cursor_;  // the closing quote
    } else {
        while (cursor_ < end_ && !IsSeparator(*cursor_)) {
            if (length == kMaxToken) CriticalError(" \nE712");
            token_[length++] = *cursor_++;
        }
    }
    token_[length] = '\0';
    return true;
}

double Tokenizer::TokenFloat() const {
    return TextToFloat(token_);
}

int32_t Tokenizer::TokenInt() const {
    return TextToInt(token_);
}

void Tokenizer::ReadFloats(float* out, int n) {
    for (int i = 0; i < n; ++i) {
        if (!GetToken(false)) CriticalError("Syntax error reading vector, line %d", line_);
        out[i] = static_cast<float>(TokenFloat());
    }
}

void Tokenizer::ReadInts(std::vector<int32_t>& list, int n) {
    for (int i = 0; i < n; ++i) {
        if (!GetToken(false)) CriticalError("Syntax error reading vector, line %d", line_);
        list.push_back(TokenInt());
    }
}

std::string Tokenizer::ReadTokens(int n) {
    std::string joined;
    for (int i = 0; i < n; ++i) {
        if (!GetToken(i == 0)) CriticalError("Syntax error parsing line %d", line_);
        if (i > 0) joined += ' ';
        joined += token_;
    }
    return joined;
}

int Tokenizer::TokensLeftOnLine() const {
    int count = unget_ ? 1 : 0;
    const char* p = cursor_;
    for (;;) {
        while (p < end_ && *p != '\0' && *p != '\n' && IsSeparator(*p)) ++p;
        if (p >= end_ || *p == '\0' || *p == '\n') return count;
        if (p[0] == '/' && p + 1 < end_ && p[1] == '/') return count;
        ++count;
        if (*p == '"') {
            // A quoted token may hold blanks; an unclosed one runs to the end
            // (reading it is the tokenizer's error, counting it is not).
            ++p;
            while (p < end_ && *p != '\0' && *p != '"') ++p;
            if (p < end_ && *p == '"') ++p;
        } else {
            while (p < end_ && !IsSeparator(*p)) ++p;
        }
    }
}

size_t Tokenizer::BytesLeft() const {
    return cursor_ < end_ ? static_cast<size_t>(end_ - cursor_) : 0;
}
