#pragma once
// The main frame's bar layout as the program left it in its settings file
// (the "FRAME" block of section 12); no bars when there is none.

#include <filesystem>
#include <string>

#include "editor/ui/app/bar_layout.h"
#include "tests/editor/document/core_test_support.h"
#include "tests/support/file_bytes.h"

namespace app_test {

inline BarLayout FrameLayoutIn(const std::filesystem::path& settings) {
    BarLayout layout;
    for (const auto& record : core_test::SplitRecords(testing_support::ReadBytes(settings.string()))) {
        if (record.id != 12) continue;
        size_t at = 4;
        const int32_t count = core_test::ReadI32(record.body, 0);
        for (int32_t i = 0; i < count && at + 36 <= record.body.size(); ++i) {
            const std::string name(reinterpret_cast<const char*>(&record.body[at]));
            const auto length = size_t(core_test::ReadI32(record.body, at + 32));
            at += 36;
            if (name == "FRAME" && at + length <= record.body.size())
                DecodeBarLayout(&record.body[at], int32_t(length), layout);
            at += length;
        }
    }
    return layout;
}

}  // namespace app_test
