#pragma once
#include <string>
#include <string_view>

namespace plat {

// The form run time's conversions between numbers and text. Numbers are
// written and read with a '.' whatever the user's locale, as the run time's
// files always had them.

// A number as text, the way sequential Write statements put it into a file:
// up to 15 significant digits, no leading zero before the decimal point
// (".5", "-.25"), exponent form from 1E+15 and below 1E-04 ("1E-05"). The
// run time's Str put one blank before a number that is not negative; this is
// that text without the blank.
std::string NumberToText(double value);

// Val: the number that the text begins with. Blanks, tabs and line feeds
// anywhere in the text are ignored; reading stops at the first character
// that cannot continue the number; a text that does not begin with a number
// gives 0. Also reads "&H" hexadecimal and "&O" octal. Returns false only
// when the number does not fit a double (the run time's overflow error).
bool Val(std::string_view text, double* value);

// A whole item of a sequential file as a number: blanks around it are
// allowed, anything else that is not part of the number is an error. An
// empty item reads as 0.
bool ParseNumberItem(std::string_view item, double* value);

}  // namespace plat
