/*
 * Keeps the command text with a flag for each byte, true only for the blanks of fixed pieces, and
 * splits the text at those flagged blanks.
 */
#include "launcher/game_command.h"

void GameCommand::AppendFixed(std::string_view text) {
    for (char c : text) {
        text_ += c;
        separates_.push_back(c == ' ');
    }
}

void GameCommand::AppendTyped(std::string_view text) {
    text_ += text;
    // Typed bytes, blanks included, never cut.
    separates_.insert(separates_.end(), text.size(), false);
}

std::vector<std::string> GameCommand::arguments() const {
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < text_.size(); ++i) {
        if (separates_[i]) {
            // Skipping an empty current drops runs of blanks, so "a  b" yields two arguments.
            if (!current.empty()) args.push_back(std::move(current));
            current.clear();
        } else {
            current += text_[i];
        }
    }
    if (!current.empty()) args.push_back(std::move(current));
    return args;
}
