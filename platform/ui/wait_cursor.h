#pragma once
// Shows the hourglass for the lifetime of the object, as long jobs did
// (loading a level, building a WAD). Nests; Qt-free.

namespace plat {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Shows the hourglass again after something (a message box) replaced it.
    void Restore();
};

}  // namespace plat
