// The beep is counted, since tests cannot hear it.
#include "platform/ui/message_beep.h"

#include <gtest/gtest.h>

#include "platform/ui/message_box.h"

namespace {

TEST(MessageBeep, CountsEveryBeep) {
    const int before = plat::MessageBeepCount();
    plat::MessageBeep(plat::MB_ICONWARNING);
    plat::MessageBeep(plat::MB_OK);
    EXPECT_EQ(plat::MessageBeepCount(), before + 2);
}

}  // namespace
