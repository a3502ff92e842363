/*
 * Saves and restores the key of every shortcut entry that is not fixed, as a record that carries
 * section 6's id but starts with kShortcutStateTag. Write builds the body (tag, count, then
 * command and key pairs from gShortcutTable), puts a header in front of it and writes it in one
 * call. Read takes only a record whose body starts with the tag; for any other record with id 6 it
 * rewinds and returns 0, so the record stays available to the ordinary section 6 reader. Accepted
 * pairs go to ApplyShortcutState, which changes only the entries they name.
 */
#include "editor/document/settings/shortcut_state_section.h"

#include <vector>

#include "editor/document/commands/shortcut_table.h"
#include "editor/document/settings/settings_store.h"

namespace {

constexpr int32_t kShortcutSectionId = 6;

// Appends the value low byte first, so 0x01020304 becomes the bytes 04 03 02 01.
void Put32(std::vector<uint8_t>& bytes, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
}

// Reverses Put32: the four bytes at `at`, the lowest first, as one int32.
int32_t Get32(const uint8_t* at) {
    return static_cast<int32_t>(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 |
                                uint32_t(at[3]) << 24);
}

ShortcutEntry* EntryOf(int commandIndex) {
    ShortcutEntry* entry = FindShortcutByCommand(commandIndex);
    // Unknown command indexes and fixed entries give null, so a stored state can never change a
    // fixed key.
    return entry && !(entry->flags & kShortcutFixed) ? entry : nullptr;
}

// Scans every entry, fixed ones included, so a key a fixed entry holds is never handed to another
// entry.
bool KeyHeld(int32_t key) {
    for (int i = 0; i < gShortcutCount; ++i)
        if (gShortcutTable[size_t(i)].key == key) return true;
    return false;
}

class ShortcutStateSection : public CSettingsSection {
public:
    // The fixed payload length is 0 because Write and Read are overridden and never use the base
    // payload.
    ShortcutStateSection() : CSettingsSection(kShortcutSectionId, 0) {}
    // Nothing to reset: when no such record is read, the table keeps the keys it already has.
    void SetDefaults() override {}

    int Write(std::FILE* file) override {
        std::vector<uint8_t> body;
        Put32(body, kShortcutStateTag);
        // The count is only known after the loop below, so four zero bytes hold its place until
        // then.
        Put32(body, 0);
        int32_t count = 0;
        for (int i = 0; i < gShortcutCount; ++i) {
            const ShortcutEntry& entry = gShortcutTable[size_t(i)];
            if (entry.flags & kShortcutFixed) continue;
            Put32(body, entry.commandIndex);
            Put32(body, entry.key);
            ++count;
        }
        const std::vector<uint8_t> counted = [&] {
            std::vector<uint8_t> c;
            Put32(c, count);
            return c;
        }();
        // Overwrites bytes 4..7, just after the tag, with the real count; three entries that are
        // not fixed give a 32-byte body (8 + 3 × 8) with count 3.
        std::copy(counted.begin(), counted.end(), body.begin() + 4);
        std::vector<uint8_t> bytes;
        Put32(bytes, id);
        Put32(bytes, 0);
        Put32(bytes, static_cast<int32_t>(body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        stamp = 0;
        // Returns the size of the whole record, header included, or 0 on a short write.
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()
                   ? static_cast<int>(bytes.size())
                   : 0;
    }

    int Read(std::FILE* file, const SettingsRecordHeader& header) override {
        // A body shorter than 8 bytes cannot hold the tag and the count, so it is not this record.
        if (header.id != id || header.length < 8) return 0;
        uint8_t head[8];
        // The position before the body is kept so that a record without the tag can be left
        // unread.
        const long start = std::ftell(file);
        if (std::fread(head, 1, 8, file) != 8) return -1;
        if (Get32(head) != kShortcutStateTag) {
            // Section 6's own record: not this one.
            std::fseek(file, start, SEEK_SET);
            return 0;
        }
        const int32_t count = Get32(head + 4);
        // The count must match the body exactly: length 32 allows (32 − 8) / 8 = 3 pairs, so count
        // must be 3; length 30 fails the remainder test.
        if (count < 0 || count != (header.length - 8) / 8 || (header.length - 8) % 8 != 0) return -1;
        std::vector<uint8_t> body(size_t(count) * 8);
        if (!body.empty() && std::fread(body.data(), 1, body.size(), file) != body.size()) return -1;
        std::vector<int32_t> pairs(size_t(count) * 2);
        // Even slots get command indexes and odd slots get keys, as ApplyShortcutState expects.
        for (size_t i = 0; i < pairs.size(); ++i) pairs[i] = Get32(&body[i * 4]);
        ApplyShortcutState(pairs.data(), count);
        stamp = 0;
        loaded = 1;
        // The whole body has been consumed, so its length is what the store skips.
        return header.length;
    }
};

}  // namespace

std::unique_ptr<CSettingsSection> MakeShortcutStateSection() {
    return std::make_unique<ShortcutStateSection>();
}

void ApplyShortcutState(const int32_t* pairs, int count) {
    // Every named entry lets go of its key first, so that keys can change
    // places.
    std::vector<std::pair<ShortcutEntry*, int32_t>> named;
    // Pairs for unknown commands or fixed entries are dropped here and never reach the loops
    // below.
    for (int i = 0; i < count; ++i)
        if (ShortcutEntry* entry = EntryOf(pairs[2 * i])) named.emplace_back(entry, pairs[2 * i + 1]);
    // Every named key is cleared before any is set. If A and B swap keys, both are free by the
    // time each is checked.
    for (auto& [entry, key] : named) entry->key = entry->appliedKey = 0;
    for (auto& [entry, key] : named) {
        // Key 0 is always applied and removes the key. A nonzero key already held, including one
        // set by an earlier pair in this state, leaves the entry at 0.
        if (key != 0 && KeyHeld(key)) continue;
        entry->key = entry->appliedKey = key;
    }
}
