#include "compiler/core/critical_error.h"
#include "compiler/core/stage_bodies.h"

// The visibility stage is being built; until then it fails like every stage
// that is not in the program yet.
void RunVisibilityStage() {
    CriticalError("The %s stage is not built into this program yet: the level is incomplete.\n", "visibility");
}
