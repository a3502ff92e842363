#include <new>

#include "library/file.h"
#include "library/partof_file.h"

// A window on this file's stream; the stream stays this file's, so the window must not outlive it.
// The range must lie within the file: an archive directory that names bytes beyond the end must
// not become a window that reads them.
file_t* file_t::create_part(const char* part_name, long part_length, long offset) {
    if (!stream) return nullptr;
    if (!PartFits(part_length, offset)) return nullptr;
    return new (std::nothrow) partof_file_t(part_name, stream, part_length, offset);
}
