#pragma once
// Small text helpers of the script scanner.

#include <string>
#include <string_view>
#include <vector>

namespace script_text {

std::string_view Trim(std::string_view text);
// Tokens separated by blanks, tabs, line ends and the extra separators.
std::vector<std::string_view> Tokens(std::string_view text, std::string_view separators = {});
// The first blank-separated token and the text after it (leading blanks
// dropped).
std::string_view FirstToken(std::string_view text, std::string_view* rest = nullptr);
bool StartsWithIgnoringCase(std::string_view text, std::string_view word);
// The token is not empty and equals the start of the word, without regard to
// case, over the token's length.
bool IsAbbreviationOf(std::string_view token, std::string_view word);

}  // namespace script_text
