#pragma once
// The records the level's walk handed over in the last frame of a view, in
// the order of its SetWorldMatrix calls: the object the matrix lies in and
// the arrays the object drew with. A redraw mostly walks the same level the
// same way, and the walk reads each object once, long after it left the
// cache: following the last frame's trail a few objects ahead, the memory is
// asked for them before they are needed. A trail that no longer fits the
// level only costs the prefetches of memory nobody reads (a prefetch never
// faults); what is drawn never depends on it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace byx {

class WalkTrail {
public:
    // A new frame: the trail laid so far becomes the one to follow.
    void Begin();
    // The next object's matrix: noted, and the memory of the object as many
    // objects ahead in the last frame is asked for.
    void Object(const void* matrix);
    // The arrays the current object draws with.
    void Arrays(const void* first, size_t firstBytes, const void* second, size_t secondBytes);

private:
    struct Step {
        const char* matrix = nullptr;
        const char* first = nullptr;
        const char* second = nullptr;
        uint32_t firstBytes = 0;
        uint32_t secondBytes = 0;
    };

    std::vector<Step> last_;
    std::vector<Step> current_;
};

}  // namespace byx
