#pragma once
// Keys and values of the start-up keyword file options.scr: a line is
// "key = value", the three separated by blanks or tabs. Every reader takes the
// line's text from its "=" token on; a line without that token, or with a
// malformed value, gives the reader's fallback.

#include <cstdint>

// The 32-bit hash by which keys are recognised (case matters): the sum of
// every character (signed) plus 26, with the first character in the top byte
// and the last in the next; a blank inside or a line end ends the hash early,
// giving the plain sum.
uint32_t ScrKeyHash(const char* token, int length);

// '0' false, '1' true; else, without regard to case, a value starting with ON,
// YES or TRUE is true; anything else (OFF, NO, FALSE, other words, nothing) is
// false.
bool ScrBool(const char* text);
// A value in double quotes (the closing quote may be missing at the line's
// end), cut to size - 1 characters. Without "=" or the opening quote the value
// is kept. True when a value was taken.
bool ScrString(const char* text, char* value, int size);
// An optionally negative decimal number; 0 when there is none.
int32_t ScrInt(const char* text);
// A pattern of at most 33 '0' and '1' digits (also between single quotes), the
// rightmost digit bit 0. Without "=", without a value, with another character
// or a longer pattern the value is kept. True when a value was taken.
bool ScrBits(const char* text, int32_t& value);
