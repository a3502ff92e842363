/*
 * Path strings: fname_t owns a heap copy of a normalized path. Assign rebuilds that copy and the
 * name, ext and dirlen positions inside it whenever the path changes. basename is a copy made on
 * first request and freed on each change. CFName adds a folder string cached until its Set, and
 * dname_t holds a folder path without a trailing separator. Comparisons ignore case and treat '/'
 * and '\' alike.
 */
#include "library/file_name.h"

#include <cstring>
#include <string_view>

#include "platform/os/case_lookup.h"
#include "platform/os/path_syntax.h"

namespace {

// Case-insensitive comparison of at most n characters; separators compare equal to each other.
int ComparePaths(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        char ca = plat::AsciiLower(a[i]);
        char cb = plat::AsciiLower(b[i]);
        if (plat::IsPathSeparator(ca)) ca = '/';
        if (plat::IsPathSeparator(cb)) cb = '/';
        // The bytes are compared as unsigned values, so the sign of the result follows the byte
        // order.
        if (ca != cb) return static_cast<unsigned char>(ca) - static_cast<unsigned char>(cb);
        // Equal up to a shared terminator means the texts are equal.
        if (ca == 0) return 0;
    }
    return 0;
}

bool HasSeparator(const char* text) {
    return std::strpbrk(text, "/\\") != nullptr;
}

}  // namespace

char* StrDupNew(const char* text) {
    // A null text is copied as an empty string.
    if (!text) text = "";
    const size_t n = std::strlen(text);
    // The caller frees the copy with delete[].
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

void NormalizePath(char* path) {
    if (!path) return;
    char* out = path;
    for (const char* in = path; *in; ++in) {
        // A separator is dropped only when both the previous input character and the last written
        // one are separators, so each run keeps its first: "a//b" becomes "a/b" and "//x" becomes
        // "/x".
        if (plat::IsPathSeparator(*in) && out != path && plat::IsPathSeparator(out[-1]) &&
            plat::IsPathSeparator(in[-1])) {
            continue;
        }
        *out++ = *in;
    }
    *out = 0;
}

std::string& JoinPath(const char* dir, const char* name, std::string& out) {
    std::string joined = dir ? dir : "";
    // A '/' is added only between a non-empty folder and the name: "data" and "a.txt" give
    // "data/a.txt", and "" and "a.txt" give "a.txt".
    if (!joined.empty() && !plat::IsPathSeparator(joined.back())) joined.push_back('/');
    joined += name ? name : "";
    // The join is built in a local first, so dir or name may point into out's own text.
    out = std::move(joined);
    return out;
}

bool JoinPathInPlace(const char* dir, const char* name, char* out, size_t size) {
    if (!out) return false;
    std::string joined;
    JoinPath(dir, name, joined);
    // There must be room for the terminator; when there is not, false is returned and out is left
    // as it was.
    if (joined.size() >= size) return false;
    std::memcpy(out, joined.c_str(), joined.size() + 1);
    return true;
}

int FileHasExtIn(const char* path, const char* list) {
    return fname_t(path).HasExtIn(list);
}

// fname_t

fname_t::fname_t() : path(nullptr), name(nullptr), ext(nullptr), dirlen(0), basename(nullptr) {}

fname_t::fname_t(const char* text) : fname_t() {
    Assign(text);
}

fname_t::fname_t(const fname_t& other) : fname_t() {
    // A copy of an empty fname_t stays empty.
    if (other.path) Assign(other.path);
}

fname_t& fname_t::operator=(const fname_t& other) {
    if (this == &other) return *this;
    if (other.path) {
        Assign(other.path);
    } else {
        delete[] path;
        FreeBaseName();
        path = name = ext = nullptr;
        dirlen = 0;
    }
    return *this;
}

fname_t::~fname_t() {
    delete[] path;
    delete[] basename;
}

void fname_t::FreeBaseName() {
    delete[] basename;
    basename = nullptr;
}

void fname_t::Assign(const char* text) {
    // Copy first: text may point into the path being replaced.
    char* fresh = StrDupNew(text);
    delete[] path;
    FreeBaseName();
    path = fresh;
    NormalizePath(path);
    name = path;
    for (char* p = path; *p; ++p) {
        // The name starts after the last separator, or at the start when there is none.
        if (plat::IsPathSeparator(*p)) name = p + 1;
    }
    // The dot is searched only in the name, so "a.d/b" has no extension; ext points past the dot.
    char* dot = std::strrchr(name, '.');
    ext = dot ? dot + 1 : nullptr;
    const int32_t distance = static_cast<int32_t>(name - path);
    // dirlen leaves out the separator: "dir/a.txt" gives 3, and both "/a" and "a" give 0.
    dirlen = distance ? distance - 1 : 0;
}

const char* fname_t::Set(const char* text) {
    Assign(text);
    return path;
}

const char* fname_t::SetExt(const char* new_ext) {
    if (ext) {
        // The old extension is cut off in place by ending the string at its dot, so the cached
        // base name is now stale.
        ext[-1] = 0;
        ext = nullptr;
        FreeBaseName();
    }
    if (new_ext) {
        // The leading dot is optional: "a.txt" with "wad" becomes "a.wad", and with null or "" it
        // becomes "a".
        if (*new_ext == '.') ++new_ext;
        if (*new_ext) {
            std::string joined = path ? path : "";
            joined += '.';
            joined += new_ext;
            Set(joined.c_str());
        }
    }
    return ext;
}

const char* fname_t::GetBaseName() {
    if (!path) return nullptr;
    if (!basename) {
        // ext - 1 is the dot, so the base name of "a.b.txt" is "a.b".
        const size_t n = ext ? static_cast<size_t>(ext - 1 - name) : std::strlen(name);
        basename = new char[n + 1];
        std::memcpy(basename, name, n);
        basename[n] = 0;
    }
    return basename;
}

int fname_t::Compare(const char* text) const {
    if (!text || !path) return 1;
    // A text with a separator is compared with the whole path, any other text only with the name,
    // so "A.TXT" equals "dir/a.txt".
    return ComparePaths(HasSeparator(text) ? path : name, text, SIZE_MAX);
}

int fname_t::HasExtIn(const char* list) const {
    if (!list || !ext) return 0;
    for (const char* dot = std::strchr(list, '.'); dot; dot = std::strchr(dot + 1, '.')) {
        // Each extension in the list follows a '.', and at most 3 characters are compared, so
        // "wad" is found in "*.wad;*.pk3".
        if (ComparePaths(ext, dot + 1, 3) == 0) return 1;
    }
    return 0;
}

// CFName

CFName::CFName(const char* text) : fname_t(text) {}

const char* CFName::Set(const char* text) {
    // The caches are cleared before the path changes.
    ClearCache();
    return fname_t::Set(text);
}

const char* CFName::GetDir() {
    if (!path || dirlen == 0) return nullptr;
    // The folder string is made on first use from the first dirlen characters of the path.
    if (dir_cache.empty()) dir_cache.assign(path, static_cast<size_t>(dirlen));
    return dir_cache.c_str();
}

void CFName::ClearCache() {
    dir_cache.clear();
    FreeBaseName();
}

// dname_t

dname_t::dname_t() : path(nullptr) {}

dname_t::dname_t(const dname_t& other) : path(other.path ? StrDupNew(other.path) : nullptr) {}

dname_t& dname_t::operator=(const dname_t& other) {
    if (this != &other) {
        // The copy is made before the old path is freed, so a failed allocation leaves the old
        // path in place.
        char* fresh = other.path ? StrDupNew(other.path) : nullptr;
        delete[] path;
        path = fresh;
    }
    return *this;
}

dname_t::~dname_t() {
    delete[] path;
}

void dname_t::Set(const char* text) {
    char* fresh = StrDupNew(text);
    delete[] path;
    path = fresh;
    NormalizePath(path);
    const size_t n = std::strlen(path);
    // A trailing separator is dropped unless it is the only character: "data/" becomes "data", and
    // "/" stays as it is.
    if (n >= 2 && plat::IsPathSeparator(path[n - 1])) path[n - 1] = 0;
}

void dname_t::SetFromFile(const char* file_path) {
    const fname_t file(file_path);
    // The folder is the first GetDirLen() characters of the file's full path.
    const std::string dir(file.GetFullPath(), static_cast<size_t>(file.GetDirLen()));
    Set(dir.c_str());
}
