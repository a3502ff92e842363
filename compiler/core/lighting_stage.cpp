#include "compiler/core/critical_error.h"
#include "compiler/core/stage_bodies.h"

// The lighting stage is being built; until then it fails like every stage
// that is not in the program yet.
void RunLightingStage() {
    CriticalError("The %s stage is not built into this program yet: the level is incomplete.\n", "lighting");
}
