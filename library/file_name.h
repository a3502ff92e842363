#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// File and directory names. Paths keep the programs' own syntax: '\' and '/' both separate, and
// the separators of a path are kept as written (archive entry names are looked up as stored).

// A new heap copy of text (free it with delete[]); a null text gives a new empty text.
char* StrDupNew(const char* text);

// Collapses every run of separators to its first character, in place; null is ignored.
void NormalizePath(char* path);

// out = dir, then '/' when dir is not empty and does not end in a separator, then name.
std::string& JoinPath(const char* dir, const char* name, std::string& out);

// JoinPath into a caller's buffer of size bytes (name may point into that buffer). Writes nothing
// and returns false when out is null or the result does not fit.
bool JoinPathInPlace(const char* dir, const char* name, char* out, size_t size = 260);

// fname_t(path).HasExtIn(list).
int FileHasExtIn(const char* path, const char* list);

// A file path with its name, extension and directory length found once.
class fname_t {
public:
    fname_t();
    explicit fname_t(const char* path);
    // Copies own their text.
    fname_t(const fname_t& other);
    fname_t& operator=(const fname_t& other);

    // Virtual operations, in slot order.
    virtual ~fname_t();
    // Replaces the path (null gives an empty one), collapsing runs of separators; returns it.
    virtual const char* Set(const char* path);
    // Replaces the extension (with or without its leading '.'); an empty or null ext removes it.
    // Returns the new extension, or null.
    virtual const char* SetExt(const char* ext);

    const char* GetFullPath() const { return path; }
    operator const char*() const { return path; }
    // The part after the last separator.
    const char* GetFileName() const { return name; }
    const char* GetName() const { return name; }
    // The text after the last '.' of the name, or null.
    const char* GetExt() const { return ext; }
    // The name without its extension, made once; null when there is no path.
    const char* GetBaseName();
    // Characters before the name, without the separator between them.
    int GetDirLen() const { return dirlen; }
    // 0 when text equals the path (text with a separator) or the name (without), ignoring case.
    int Compare(const char* text) const;
    // 1 when the extension equals, in its first three characters and ignoring case, the three
    // characters after any '.' of list (".bmp.pcx", "*.mdl *.hmp").
    int HasExtIn(const char* list) const;

protected:
    void FreeBaseName();

    char* path;      // owned; null before the first Set
    char* name;      // into path
    char* ext;       // into path, or null
    int32_t dirlen;  //
    char* basename;  // owned, made on demand

private:
    void Assign(const char* text);
};

// fname_t with its directory text cached.
class CFName : public fname_t {
public:
    CFName() = default;
    explicit CFName(const char* path);

    // A new path drops the cached directory.
    const char* Set(const char* path) override;

    // The path cut at the directory length, cached; null when there is no path or no directory.
    const char* GetDir();
    // Forgets the cached directory and base name; both are made again on next use.
    void ClearCache();

private:
    std::string dir_cache;
};

// A directory path, kept without a trailing separator.
class dname_t {
public:
    dname_t();
    dname_t(const dname_t& other);
    dname_t& operator=(const dname_t& other);
    virtual ~dname_t();

    void Set(const char* path);
    // The directory part of a file path; empty when it has none.
    void SetFromFile(const char* path);
    const char* GetPath() const { return path; }
    operator const char*() const { return path; }

protected:
    char* path;  // owned; null until set
};
