#pragma once
// What a level file writer could not do, as data: the step that failed, the
// file it concerned and the system's error number. The editor words it for
// the designer from its string table.

#include <string>

enum class FileStep {
    kNone,           // nothing failed
    kNotReady,       // no document, or a level without file name, palette or root
    kRefusedForm,    // a save path neither a level source nor a compiler export
    kCreating,       // the temporary file at path could not be created
    kWriting,        // the temporary file at path could not be written completely
    kReplacing,      // the file at path could not be replaced
    kKeepingBackup,  // the previous file could not be kept as the backup at path
};

struct FileFailure {
    FileStep step = FileStep::kNone;
    std::string path;
    int error = 0;  // errno; 0 when the step has none
    bool Failed() const { return step != FileStep::kNone; }
};
