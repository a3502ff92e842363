/*
 * Keeps a fixed-size list of recently used files, newest at index 0. Each path is stored full and
 * tidied, so the same path written two ways takes a single slot. Add moves a path to the front,
 * and Remove closes a gap while keeping the size. ReadList and WriteList move the list to and from
 * one profile section, under numbered entry names built from entryFormat. DisplayName and MenuText
 * turn a slot into shortened menu text.
 */
#include "platform/os/recent_file_list.h"

#include <filesystem>

#include "platform/os/path_syntax.h"

namespace plat {

namespace {

// Returned by reference for out-of-range indexes, so it must outlive every call.
const std::string kEmpty;

// A full, tidy path: '/' separators, no "." or ".." steps, no doubled separators.
std::string FullPath(std::string_view path) {
    std::string native = ToNativePath(path);
    if (!IsAbsolutePath(native)) {
        std::string current = CurrentDirectory();
        native = (current.empty() ? std::string("/") : current + "/") + native;
    }
    // lexically_normal removes "." and ".." steps by text alone, without reading the disk. It can
    // leave a trailing '/', which the next line drops.
    std::string tidy = std::filesystem::path(native).lexically_normal().string();
    if (tidy.size() > 1 && tidy.back() == '/') tidy.pop_back();
    return tidy;
}

// Shortens a full path to maxLength by dropping leading folders after the first one:
// "/first/.../last/file". Only the file name when even that does not fit.
std::string Abbreviate(const std::string& path, size_t maxLength) {
    if (path.size() <= maxLength) return path;
    std::string_view name = LastComponent(path);
    if (maxLength < name.size()) return std::string(name);

    // The kept head: the root and the first folder, when there is a folder besides the file's own.
    size_t head = 0;
    size_t second = path.find('/', 1);
    // Example: "/home/u/docs/file.txt" (21 characters) with maxLength 20. head is 5; the tail
    // moves from 5 to 7, then to 12, where 5+4+9=18 fits. The result is "/home/.../file.txt".
    if (second != std::string::npos && second + 1 + name.size() < path.size()) head = second;
    const size_t ellipsis = 4;  // "/..."
    if (maxLength < head + ellipsis + 1 + name.size()) return std::string(name);

    // Drop whole folders from the front of the rest until the result fits.
    size_t tail = head;
    while (head + ellipsis + (path.size() - tail) > maxLength) {
        size_t next = path.find('/', tail + 1);
        // The check above guarantees a fit by the last separator at the latest, so the break only
        // ends the search.
        if (next == std::string::npos) break;
        tail = next;
    }
    return path.substr(0, head) + "/..." + path.substr(tail);
}

}  // namespace

RecentFileList::RecentFileList(int size, std::string section, std::string entryFormat)
    : section_(std::move(section)), entryFormat_(std::move(entryFormat)), names_(size > 0 ? size : 0) {}

const std::string& RecentFileList::operator[](int index) const {
    if (index < 0 || index >= size()) return kEmpty;
    return names_[index];
}

void RecentFileList::Add(std::string_view path) {
    if (path.empty() || names_.empty()) return;
    std::string full = FullPath(path);
    int slot = 0;
    while (slot < size() - 1 && names_[slot] != full) ++slot;
    for (; slot > 0; --slot) names_[slot] = names_[slot - 1];
    names_[0] = full;
}

void RecentFileList::Remove(int index) {
    if (index < 0 || index >= size()) return;
    names_.erase(names_.begin() + index);
    // The emptied slot goes to the end, so size() never changes.
    names_.emplace_back();
}

std::string RecentFileList::EntryName(int index) const {
    std::string entry = entryFormat_;
    size_t at = entry.find("%d");
    std::string number = std::to_string(index + 1);
    // Numbers start at 1: "File%d" gives "File1" for index 0; "Recent" without %d gives "Recent1".
    if (at == std::string::npos) return entry + number;
    return entry.replace(at, 2, number);
}

void RecentFileList::ReadList(const ProfileFile& profile) {
    // A missing entry reads as "", leaving that slot empty.
    for (int i = 0; i < size(); ++i) names_[i] = profile.GetString(section_, EntryName(i));
}

void RecentFileList::WriteList(ProfileFile& profile) const {
    // Deleting the section first drops entries left from a longer or older list. Empty slots then
    // write nothing.
    profile.DeleteSection(section_);
    for (int i = 0; i < size(); ++i) {
        if (!names_[i].empty()) profile.WriteString(section_, EntryName(i), names_[i]);
    }
}

std::string RecentFileList::DisplayName(int index, std::string_view currentFolder, size_t maxLength) const {
    const std::string& path = (*this)[index];
    if (path.empty()) return {};
    std::string folder = currentFolder.empty() ? std::string() : FullPath(currentFolder);
    // A file directly in the current folder shows by name alone, even when that name exceeds
    // maxLength.
    if (!folder.empty() && ParentPart(path) == folder) {
        std::string name(LastComponent(path));
        return name;
    }
    return Abbreviate(path, maxLength);
}

std::string RecentFileList::MenuText(int index, std::string_view currentFolder, size_t maxLength) const {
    std::string name = DisplayName(index, currentFolder, maxLength);
    if (name.empty()) return {};
    // Under the usual menu convention, '&' marks the shortcut, so the 1-based number becomes the
    // shortcut. Each '&' in the name is doubled to show as itself, so "a&b" at index 0 gives "&1
    // a&&b".
    std::string text = "&" + std::to_string(index + 1) + " ";
    for (char c : name) {
        text += c;
        if (c == '&') text += '&';
    }
    return text;
}

}  // namespace plat
