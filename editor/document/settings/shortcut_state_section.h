#pragma once
// Every shortcut key as the user left it, so that changes survive a restart:
// a removed key stays removed, a key moved to a later command stays there.
// Section 6 itself keeps only the keys that are set, applied through
// SetShortcutKey, which cannot express either change. This record follows
// it as a second section-6 record at the end of the file: readers that only
// know section 6 skip a second record of a section they have read, so older
// editors load the file as before.
//
// Body: int32 tag kShortcutStateTag, int32 count, count pairs {int32 command
// index, int32 key}, one per entry that is not fixed (keys 0 included).

#include <cstdint>
#include <memory>

class CSettingsSection;

// "ZKEY" in the file's byte order.
inline constexpr int32_t kShortcutStateTag = 0x59454B5A;

std::unique_ptr<CSettingsSection> MakeShortcutStateSection();

// Applies a stored state: the entries named get their key (0 removes it); a
// key already held by another entry, an unknown command or a fixed entry
// changes nothing. Entries the state does not name keep their keys.
void ApplyShortcutState(const int32_t* pairs, int count);
