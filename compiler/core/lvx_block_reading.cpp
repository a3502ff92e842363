// Reading blocks is not part of this compiler yet. Until it is, a source that
// holds blocks is refused here, clearly and before anything is written, rather
// than compiled without its geometry. Reading with blocks skipped (objects
// only) does not come here.
#include "compiler/core/critical_error.h"
#include "compiler/core/lvx_reader50.h"

void LvxReader50::ReadBlock() {
    CriticalError("\nBlocks can't be read yet: block in %s, line %d\n", Name() ? Name() : "",
                  Tokens().Line());
}
