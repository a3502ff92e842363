/*
 * Maps a failure's step to a string id and formats that text with the failure's path. A nonzero
 * error number adds the C library's text for it, and kNone gives an empty string.
 */
#include "editor/document/files/file_failure_text.h"

#include <cstring>

#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/ziv_messages.h"

namespace {

// kNone, and any value the switch does not list, return 0, which FileFailureText takes to mean
// that nothing failed.
int StringOfStep(FileStep step) {
    switch (step) {
        case FileStep::kNone:
            break;
        case FileStep::kNotReady:
            return kStrLevelNotReady;
        case FileStep::kRefusedForm:
            return kStrSaveFormRefused;
        case FileStep::kCreating:
            return kStrFailedCreating;
        case FileStep::kWriting:
            return kStrFailedWriting;
        case FileStep::kReplacing:
            return kStrFailedReplacing;
        case FileStep::kKeepingBackup:
            return kStrFailedKeepingBackup;
    }
    return 0;
}

}  // namespace

std::string FileFailureText(const FileFailure& failure) {
    const int id = StringOfStep(failure.step);
    if (!id) return {};
    std::string text = FormatMessageText(FindStringText(id), failure.path.c_str());
    if (failure.error) text += std::string(": ") + std::strerror(failure.error);
    return text;
}
