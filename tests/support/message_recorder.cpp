/*
 * Keeps every message the platform layer hands this widget, using the handler set at construction.
 * Take empties the store, while Codes filters it and leaves it unchanged.
 */
#include "tests/support/message_recorder.h"

#include <utility>

#include "platform/ui/window_messages.h"

namespace testing_support {

MessageRecorder::MessageRecorder(QWidget* parent) : QWidget(parent) {
    plat::SetMessageHandler(this, [this](const plat::Message& message) { messages_.push_back(message); });
}

std::vector<plat::Message> MessageRecorder::Take() {
    // std::exchange leaves an empty vector behind, so a second Take called straight after returns
    // nothing.
    return std::exchange(messages_, {});
}

std::vector<intptr_t> MessageRecorder::Codes(unsigned id) const {
    std::vector<intptr_t> codes;
    for (const plat::Message& m : messages_)
        if (m.id == id) codes.push_back(m.lParam);
    return codes;
}

}  // namespace testing_support
