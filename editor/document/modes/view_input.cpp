/*
 * Holds the one shared mouse-state record and resets it, optionally keeping the pick option.
 */
#include "editor/document/modes/view_input.h"

ViewInput gViewInput;

void ResetViewInput(bool keepOptions) {
    const int32_t pickSameType = gViewInput.pickSameType;
    gViewInput = ViewInput();
    if (keepOptions) gViewInput.pickSameType = pickSameType;
}
