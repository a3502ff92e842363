#pragma once
#include <string>
#include <string_view>
#include <vector>

// The game's command line. It is kept both as the one line of text that the
// launcher builds and as the argument list the game is started with: blanks
// of the launcher's own fixed pieces separate arguments, while text the
// player typed (names, address parts) never does and stays inside the
// argument it touches. No shell ever sees the line, so nothing typed can
// start anything else.
class GameCommand {
public:
    // A piece of the launcher's own text.
    void AppendFixed(std::string_view text);
    // A piece the player typed (UTF-8).
    void AppendTyped(std::string_view text);

    // The whole line, pieces joined as they are.
    const std::string& text() const { return text_; }
    // The line cut at the separating blanks; empty pieces between several
    // blanks in a row are dropped.
    std::vector<std::string> arguments() const;

private:
    std::string text_;
    std::vector<bool> separates_;  // per byte of text_: a blank that cuts
};
