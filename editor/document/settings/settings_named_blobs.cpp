/*
 * Keeps named byte blocks in a vector. Lookup is linear and compares the first 31 characters of
 * the name, ignoring case. Every access depends on the session's keepNamedBlobs setting: while it
 * is off, Get finds nothing and Set changes nothing.
 */
#include "editor/document/settings/settings_named_blobs.h"

#include <strings.h>

#include <cstring>

#include "level/services/settings_records.h"

namespace {

bool KeepBlobs() {
    return gSettings.session.keepNamedBlobs != 0;
}

// Names are stored cut to 31 characters, so a longer name finds the entry
// stored under its first 31.
bool SameName(const char* stored, const char* name) {
    return strncasecmp(stored, name, NamedBlob::kNameSize - 1) == 0;
}

}  // namespace

int CNamedBlobs::Find(const char* name) const {
    if (!name) return -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        const NamedBlob& entry = entries[i];
        // Entries with no bytes never match.
        if (!entry.data.empty() && SameName(entry.name, name)) return static_cast<int>(i);
    }
    return -1;
}

int CNamedBlobs::Get(const char* name, const void** data, int32_t* length) const {
    if (!KeepBlobs()) return 0;
    const int index = Find(name);
    if (index < 0) return 0;
    const NamedBlob& entry = entries[static_cast<size_t>(index)];
    if (data) *data = entry.data.data();
    if (length) *length = entry.Length();
    return 1;
}

int CNamedBlobs::Set(const char* name, const void* data, int32_t length) {
    if (!KeepBlobs()) return 1;
    const bool hasData = data && length > 0;
    const int index = Find(name);
    if (index >= 0) {
        NamedBlob& entry = entries[static_cast<size_t>(index)];
        // A block of the same length is overwritten in place, so the entry keeps its position and
        // pointers from Get stay valid. Any other change erases the entry and appends a new one at
        // the end.
        if (hasData && entry.Length() == length) {
            std::memcpy(entry.data.data(), data, static_cast<size_t>(length));
            return 1;
        }
        entries.erase(entries.begin() + index);
    }
    if (!hasData || !name) return 1;
    NamedBlob blob;
    // The name buffer starts zeroed and at most 31 characters are copied, so its last byte stays
    // the terminator.
    std::strncpy(blob.name, name, NamedBlob::kNameSize - 1);
    const auto* bytes = static_cast<const uint8_t*>(data);
    blob.data.assign(bytes, bytes + length);
    entries.push_back(std::move(blob));
    return 1;
}
