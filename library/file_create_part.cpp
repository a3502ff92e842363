#include "library/file.h"

// Windows on a disk file's stream are the read-only partof_file_t objects of the memory-file
// family; until that family exists a disk file hands out no windows, which callers see as the
// ordinary failure result.
file_t* file_t::create_part(const char* /*name*/, long /*length*/, long /*offset*/) {
    return nullptr;
}
