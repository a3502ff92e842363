#include "compiler/core/colour/color_error.h"

#include "compiler/core/common/log.h"

namespace {

// Only the colour stage's thread touches the record.
struct ColorErrorRecord {
    std::string text;
    bool set = false;
};

ColorErrorRecord& Record() {
    static ColorErrorRecord record;
    return record;
}

}  // namespace

void SetColorError(const char* message, const std::string& fileName) {
    ColorErrorRecord& record = Record();
    record.text = std::string(message) + " :  " + fileName;
    record.set = true;
}

bool ColorErrorSet() {
    return Record().set;
}

const std::string& ColorErrorText() {
    return Record().text;
}

void PrintColorError() {
    // Unformatted: a file name must never be taken for a format.
    LogText("\n\nFatal error ->  " + Record().text + "\n", LogChannel::kError);
}

void ClearColorError() {
    Record() = ColorErrorRecord{};
}
