// Entry point of the test programs that open real windows. The application
// object lives for the whole run; without a display it runs offscreen.
#include <gtest/gtest.h>

#include "platform/ui/application.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    plat::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
