#include "compiler/core/geometry/bsp/leak_report.h"

#include "compiler/core/common/warning.h"

namespace {
// Both kinds share one first-occurrence flag: only the run's first leak is
// shown without -verbose, whichever kind it is.
constexpr char kLeakFlag[] = "leak";
}  // namespace

void ReportLeak(bool startLeafOccupied) {
    if (startLeafOccupied)
        Warning(WarningKind{.code = "W091", .flag = kLeakFlag, .counting = WarningCounting::kCounted},
                " \nWARNING W091: Region disaligned!\n");
    else
        Warning(WarningKind{.code = "W090",
                            .flag = kLeakFlag,
                            .show = WarningShow::kVerboseOnly,
                            .counting = WarningCounting::kCounted},
                " \nWARNING W090: Region leaking!\n");
}
