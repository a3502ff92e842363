#pragma once
// The number rules of the spin edits, apart from the widgets: reading typed
// text, the range with clamping or wrap-around, rounding reals to
// thousandths and the text a value is shown with.
//
// Numbers that do not fit 32 bits saturate: typed digits stop growing the
// value at the 32-bit limits, and steps and wrap-around are worked out wide
// and clamped to them.
#include <cstdint>
#include <string>
#include <string_view>

// Reads an integer: characters before the number other than "-" and digits
// are skipped (each makes the result false), then an optional "-" and the
// digits up to the first other character. True when nothing was skipped and
// at most one character was left unread. The value is set either way.
bool SpinParseInt(std::string_view text, int32_t* value);

// Reads a real the same way, with "." also starting the number and up to 7
// fraction digits after a ".". No rounding.
bool SpinParseReal(std::string_view text, double* value);

// Applies the range. Integers: nothing when min == max; reals: nothing unless
// min < max. Without wrap the value is clamped; with wrap a value below min
// comes back from max and one at or above max from min, by the remainder of
// its distance (so max itself becomes min).
void SpinLimitInt(int32_t* value, int32_t min, int32_t max, bool wrap);
void SpinLimitReal(double* value, double min, double max, bool wrap);

// Rounds to thousandths, halves away from zero.
double SpinRoundThousandths(double value);

// "%d"; reals rounded to thousandths with "%3.3f" less trailing zeros, one
// digit staying after the point ("1.5", "2.0", "0.125").
std::string SpinFormatInt(int32_t value);
std::string SpinFormatReal(double value);

// Adds count steps, saturating at the 32-bit limits.
int32_t SpinAddSteps(int32_t value, int count, int32_t step);
