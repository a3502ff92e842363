#pragma once
// Number text in the C locale. The compiler's files and log use '.' as the
// decimal point; a program that adopts the user's locale (every Qt program
// does) would otherwise read "1.5" as 1 and print 1,5.

// While alive, the calling thread formats and reads numbers in the C locale.
// Other threads are not affected.
class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    void* previous_;
};

// The C library's atof and atoi, read in the C locale: leading blanks are
// skipped, trailing text is ignored, text that is no number gives 0. An
// integer beyond the 32-bit range is clamped to it.
double TextToFloat(const char* text);
int TextToInt(const char* text);
