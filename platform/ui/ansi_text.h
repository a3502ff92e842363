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

}  // namespace plat
