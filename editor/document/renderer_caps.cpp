/*
 * Keeps a table that pairs renderer objects with their capability words, searched linearly by
 * pointer. Setting an object that is already in the table overwrites its word, and an object not
 * in the table reads as 0.
 */
#include "editor/document/renderer_caps.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A handful of objects: the two defaults, and those of a switch.
std::vector<std::pair<const IViewRenderer*, int32_t>>& Table() {
    // A function-local static, so the table is built on first use.
    static std::vector<std::pair<const IViewRenderer*, int32_t>> table;
    return table;
}

auto Find(const IViewRenderer* object) {
    auto& t = Table();
    return std::find_if(t.begin(), t.end(), [object](const auto& entry) { return entry.first == object; });
}

}  // namespace

void SetRendererCaps(const IViewRenderer* object, int32_t caps) {
    // A null object is never stored.
    if (!object) return;
    const auto it = Find(object);
    if (it != Table().end())
        it->second = caps;
    else
        Table().emplace_back(object, caps);
}

void ForgetRendererCaps(const IViewRenderer* object) {
    const auto it = Find(object);
    if (it != Table().end()) Table().erase(it);
}

int32_t GetRendererCaps(const IViewRenderer* object) {
    const auto it = Find(object);
    return it != Table().end() ? it->second : 0;
}
