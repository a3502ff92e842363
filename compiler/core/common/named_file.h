#pragma once
// Base of the compiler's two file objects (the compiled level and the level
// source reader): it holds the file's name.
#include <optional>
#include <string>

class NamedFile {
public:
    // Keeps a copy of the name; null leaves the object without a name.
    explicit NamedFile(const char* name = nullptr);
    virtual ~NamedFile();
    NamedFile(const NamedFile&) = delete;
    NamedFile& operator=(const NamedFile&) = delete;

    // Replaces the held name with a copy of the new one; null leaves no name.
    virtual void SetName(const char* name);
    virtual bool Open() = 0;
    virtual void Close() = 0;

    // The held name, or null when there is none.
    const char* Name() const { return name_ ? name_->c_str() : nullptr; }

private:
    std::optional<std::string> name_;
};
