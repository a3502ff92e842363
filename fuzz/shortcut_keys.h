#pragma once
// What the shortcut-file and settings targets share: the keys of the shortcut table, and the rule
// a table stored and loaded again into the default table must follow.
#include <cstdint>
#include <vector>

#include "editor/document/commands/shortcut_table.h"
#include "fuzz/fuzz_input.h"

namespace fuzz {

inline std::vector<int32_t> ShortcutKeys() {
    std::vector<int32_t> keys;
    for (int i = 0; i < gShortcutCount; ++i) keys.push_back(gShortcutTable[static_cast<size_t>(i)].key);
    return keys;
}

// `stored` is the table that was written (one pair per entry in table order; with zeroKeysStored
// false, entries without a key are left out), `reloaded` the default table after loading the pairs
// back. Every entry has its stored key again, except where loading refuses a key: an earlier entry
// holds it by then (0 counts as a key), or it was 0 and not stored. Such an entry keeps its
// default key.
inline void CheckReloadedKeys(const std::vector<int32_t>& stored, const std::vector<int32_t>& reloaded,
                              bool zeroKeysStored) {
    Check(stored.size() == reloaded.size() && static_cast<int>(stored.size()) == kDefaultShortcutCount);
    for (size_t i = 0; i < stored.size(); ++i) {
        const ShortcutEntry& entry = gShortcutTable[i];
        Check(entry.key == reloaded[i]);
        if (reloaded[i] == stored[i]) continue;
        Check(!(entry.flags & kShortcutFixed) && reloaded[i] == entry.defaultKey);
        bool held = stored[i] == 0 && !zeroKeysStored;
        for (size_t j = 0; j < i && !held; ++j) held = reloaded[j] == stored[i];
        Check(held);
    }
}

// The same for a table stored with the record of every key: each entry has its stored key again
// (0 included), except a key an earlier entry holds by then, which leaves the entry without one.
inline void CheckRestoredKeys(const std::vector<int32_t>& stored, const std::vector<int32_t>& reloaded) {
    Check(stored.size() == reloaded.size() && static_cast<int>(stored.size()) == kDefaultShortcutCount);
    for (size_t i = 0; i < stored.size(); ++i) {
        Check(gShortcutTable[i].key == reloaded[i]);
        if (reloaded[i] == stored[i]) continue;
        Check(reloaded[i] == 0);
        bool held = false;
        for (size_t j = 0; j < i && !held; ++j) held = reloaded[j] == stored[i];
        Check(held);
    }
}

}  // namespace fuzz
