#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace plat {

// The form run time kept text in files in the Windows ANSI code page
// (Windows-1252), one byte a character. Files written by the old programs and
// by ours stay interchangeable by using the same bytes.

// Characters that code page cannot hold become '?', as the run time wrote them.
std::string ToAnsi(const QString& text);
QString FromAnsi(std::string_view bytes);

// Text to show that may hold file names (titles, menus, messages, tree items):
// names are the file system's bytes, UTF-8, while the editor's own texts are
// code-page text. A valid UTF-8 sequence is taken as one character of a name,
// any other byte as a character of the code page.
QString FromNameText(std::string_view bytes);

}  // namespace plat
