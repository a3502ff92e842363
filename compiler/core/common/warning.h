#pragma once
// Compiler warnings. A warning's text is given whole by the caller, leading
// line end and "WARNING Wnnn: " included (" \nWARNING W072: block %d - ...");
// this file decides whether it is printed and whether it counts.
//
// The rule: a warning is printed only without -quiet, and only the first time
// its kind occurs unless -verbose is set. Every warning adds 1 to
// WarningCount, except the kinds W013, W030, W064, W066, W201 and W202 (and
// warnings their callers mark as not counted, such as the W050 of a texture
// missing from the WAD file). Some warnings are printed whatever the options;
// their callers say so with WarningShow::kAlways.
#include <atomic>
#include <cstdint>

// The number of counted warnings of the current reading of the level source;
// the automatic zoom search compares it between passes.
extern std::atomic<int32_t> WarningCount;

enum class WarningShow {
    kFirstOfKind,  // the rule above
    kEveryTime,    // every time, but not with -quiet
    kVerboseOnly,  // only with -verbose (and not with -quiet), every time
    kAlways,       // whatever the options
};

enum class WarningCounting {
    kByCode,      // counted unless the code is one of the uncounted kinds
    kCounted,     // always counted
    kNotCounted,  // never counted
};

struct WarningKind {
    const char* code;  // as printed: "W072", "W071a", "177"
    // Kinds whose first occurrence is tracked per box index or hull number
    // pass that number here.
    int instance = 0;
    // Kinds that share one first-occurrence flag (W201 and W202) name the
    // same flag here; null means the code's own flag.
    const char* flag = nullptr;
    WarningShow show = WarningShow::kFirstOfKind;
    WarningCounting counting = WarningCounting::kByCode;
};

// Counts the warning and prints it (through LogPrintf) as its kind says.
// Returns whether it was printed.
bool Warning(const WarningKind& kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The plain rule for the code.
bool Warning(const char* code, const char* format, ...) __attribute__((format(printf, 2, 3)));

// True when the code is one of the kinds that do not count.
bool IsUncountedWarningCode(const char* code);

// Marks the kind as met; returns true when it had not been met before. The
// flag is set whether or not the warning is printed (so a warning met during a
// quiet pass stays hidden afterwards unless -verbose).
bool TakeWarningFlag(const char* flag, int instance = 0);

// Clears WarningCount and every first-occurrence flag (a new run; tests).
void ResetWarnings();
