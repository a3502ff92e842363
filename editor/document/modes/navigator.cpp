/*
 * Keeps a process-wide list of key and navigator pairs in insertion order. Registering appends
 * without checking for duplicates, unregistering drops every pair that holds the navigator, and a
 * lookup stops at the first pair with the key.
 */
#include "editor/document/modes/navigator.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Built before main and gone after the navigators that unregister at exit.
std::vector<std::pair<int, CNavigator*>> gNavigators;

}  // namespace

void RegisterNavigator(int key, CNavigator* navigator) {
    gNavigators.emplace_back(key, navigator);
}

int UnregisterNavigator(CNavigator* navigator) {
    std::erase_if(gNavigators, [navigator](const auto& pair) { return pair.second == navigator; });
    if (gNavigators.empty()) gNavigators.shrink_to_fit();
    return int(gNavigators.size());
}

int FindNavigator(int key, CNavigator** out) {
    for (const auto& [k, navigator] : gNavigators) {
        if (k == key) {
            if (out) *out = navigator;
            return 1;
        }
    }
    return 0;
}
