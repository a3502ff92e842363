// The stages that are not built into the program yet. When a stage's code is
// added, its definition here is removed and the stage's own file defines it
// (stage 1: stage1_driver.cpp).
#include "compiler/core/stage_bodies.h"

#include "compiler/core/critical_error.h"

namespace {

[[noreturn]] void StageNotBuilt(const char* stage) {
    CriticalError("The %s stage is not built into this program yet: the level is incomplete.\n", stage);
}

}  // namespace

void RunLightingStage() {
    StageNotBuilt("lighting");
}
