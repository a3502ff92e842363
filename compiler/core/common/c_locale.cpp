/*
 * Switches the calling thread to one shared C locale for the life of a scope, and parses numbers
 * inside such a scope.
 */
#include "compiler/core/common/c_locale.h"

#include <locale.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

locale_t CLocale() {
    // Made once and kept for the life of the process.
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c_locale;
}

}  // namespace

CLocaleScope::CLocaleScope() : previous_(nullptr) {
    locale_t c_locale = CLocale();
    // When newlocale failed, previous_ stays null, and both the constructor and the destructor
    // leave the thread's locale alone.
    if (c_locale) previous_ = uselocale(c_locale);
}

CLocaleScope::~CLocaleScope() {
    if (previous_) uselocale(static_cast<locale_t>(previous_));
}

double TextToFloat(const char* text) {
    if (!text) return 0.0;
    CLocaleScope c_locale;
    return std::strtod(text, nullptr);
}

int TextToInt(const char* text) {
    if (!text) return 0;
    CLocaleScope c_locale;
    errno = 0;
    long value = std::strtol(text, nullptr, 10);
    // strtol returns a long, which can be 64 bits wide; "3000000000", for example, is clamped to
    // INT_MAX.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
