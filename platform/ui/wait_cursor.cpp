#include "platform/ui/wait_cursor.h"

#include "platform/ui/cursor_control.h"

namespace plat {

WaitCursor::WaitCursor() {
    BeginWaitCursor();
}

WaitCursor::~WaitCursor() {
    EndWaitCursor();
}

void WaitCursor::Restore() {
    // The depth stays; taking one and adding it back shows the shape anew.
    EndWaitCursor();
    BeginWaitCursor();
}

}  // namespace plat
