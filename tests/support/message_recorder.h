#pragma once
// A parent window for controls under test: it keeps the numeric messages
// posted to it, in posting order, as the witness of what a control told its
// owner.
#include <QWidget>
#include <vector>

#include "platform/ui/posted_message.h"

namespace testing_support {

class MessageRecorder : public QWidget {
public:
    explicit MessageRecorder(QWidget* parent = nullptr);

    // Everything posted so far (run PumpEvents first).
    const std::vector<plat::Message>& messages() const { return messages_; }
    // The messages recorded so far, forgetting them.
    std::vector<plat::Message> Take();
    // The lParam values of the recorded messages with the id, in order.
    std::vector<intptr_t> Codes(unsigned id) const;
    void Clear() { messages_.clear(); }

private:
    std::vector<plat::Message> messages_;
};

}  // namespace testing_support
