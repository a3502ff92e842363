// The stages that are not built into the program yet. When a stage's code is
// added, its definition here is removed and the stage's own file defines it
// (stage 1: stage1_driver.cpp).
#include "compiler/core/stage_bodies.h"
