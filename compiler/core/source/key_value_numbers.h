#pragma once
// Numbers in the values of entity pairs: read the way the C library's scanf
// reads "%f %f ..." and "%d ..." (in the C locale: blanks skipped, the first
// text that is no number ends the reading), and written so that a value read
// back gives the same float.
#include <cstdint>
#include <string>

class ValueScanner {
public:
    explicit ValueScanner(const char* text) : cursor_(text ? text : "") {}

    // The next number into out; false (out untouched) once a number is
    // missing, and for every call after that.
    bool Float(float& out);
    bool Double(double& out);
    // A decimal integer (a leading zero does not make it octal), clamped to
    // 32 bits.
    bool Int(int32_t& out);

private:
    const char* cursor_;
    bool failed_ = false;
};

// Up to n numbers from the start of the text; returns how many were read.
// Outputs past that count are left as they were.
int ParseFloats(const char* text, float* out, int n);
int ParseDoubles(const char* text, double* out, int n);

// "%f" when that text reads back as the same float, else the shortest "%g"
// form that does (at most nine digits), so that values placed from a compiled
// level and written again keep every bit.
std::string FormatPairFloat(float value);
// Values joined with one blank.
std::string FormatPairFloats(const float* values, int n);
