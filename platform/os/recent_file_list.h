#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/profile_file.h"

namespace plat {

// The most-recently-used file list of the File menu: a fixed number of slots, the newest file
// first, kept in the profile as "File1", "File2", ... of its section.
class RecentFileList {
public:
    explicit RecentFileList(int size = 4, std::string section = "Recent File List",
                            std::string entryFormat = "File%d");

    int size() const { return static_cast<int>(names_.size()); }
    // The full path in a slot; "" for an empty slot or an index outside the list.
    const std::string& operator[](int index) const;

    // Puts the file at the top. Relative paths are made full against the current folder. A file
    // already in the list moves up from its slot; otherwise every entry moves down one and the last
    // one drops out. Empty paths are ignored.
    void Add(std::string_view path);
    // Empties a slot, moving the entries below it up.
    void Remove(int index);

    // Slots from the profile (missing entries leave empty slots).
    void ReadList(const ProfileFile& profile);
    // Replaces the profile's section with the non-empty slots.
    void WriteList(ProfileFile& profile) const;

    // The name a menu shows for a slot: just the file name when the file lies in the given current
    // folder, else the full path shortened to at most maxLength characters by putting "..." in
    // place of leading folders ("/home/.../levels/a.lvx"); never shorter than the file name.
    std::string DisplayName(int index, std::string_view currentFolder, size_t maxLength = 30) const;
    // The menu text of a slot: "&1 name" with every '&' of the name doubled; "" for an empty slot.
    std::string MenuText(int index, std::string_view currentFolder, size_t maxLength = 30) const;

private:
    std::string EntryName(int index) const;

    std::string section_;
    std::string entryFormat_;
    std::vector<std::string> names_;
};

}  // namespace plat
