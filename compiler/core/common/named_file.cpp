/*
 * Holds an optional copy of a file's name, where null means no name.
 */
#include "compiler/core/common/named_file.h"

NamedFile::NamedFile(const char* name) {
    if (name) name_ = name;
}

NamedFile::~NamedFile() = default;

void NamedFile::SetName(const char* name) {
    if (name)
        name_ = name;
    else
        name_.reset();
}
