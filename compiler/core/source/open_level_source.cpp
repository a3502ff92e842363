/*
 * Tries the format-51 reader first and keeps it when it accepts the source; otherwise a format-50
 * reader is built for the same path only when the first reader reports format 50.
 */
#include "compiler/core/source/open_level_source.h"

#include "compiler/core/common/critical_error.h"
#include "compiler/core/source/lvx_reader50.h"
#include "compiler/core/source/lvx_reader51.h"

std::unique_ptr<LvxReader> OpenLevelSource(const std::string& path) {
    auto reader51 = std::make_unique<LvxReader51>(path.c_str());
    reader51->Reset();
    reader51->Load(true);
    if (reader51->AcceptFormat()) return reader51;

    // The format is read before the reader is freed and destroyed, since it is needed afterwards.
    int format = reader51->Format();
    reader51->FreeBuffer();
    reader51.reset();
    if (format == LvxReader::kFormat50) {
        auto reader50 = std::make_unique<LvxReader50>(path.c_str());
        reader50->Reset();
        reader50->Load(true);
        return reader50;
    }
    CriticalError("\nUnrecognized map file format %s !", path.c_str());
}
