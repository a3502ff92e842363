// The navigator registry: navigators found by the command index of the
// mode that uses them, in the order registered, and gone with every pair
// they hold.

#include "editor/document/modes/navigator.h"

#include <gtest/gtest.h>

namespace {

class NullNavigator : public CNavigator {
public:
    int Start() override { return 0; }
    void Stop() override {}
    void SetExitCallback(NavExitCallback) override {}
    void SetUserData(void*) override {}
    int OnKey(int, int, int) override { return 0; }
    void OnMouseMove(InputPoint) override {}
    void SetButtons(int) override {}
    void SetCameraSink(NavCameraSink) override {}
    void SetCameraSource(NavCameraSource) override {}
};

}  // namespace

TEST(NavigatorRegistry, NavigatorsAreFoundByKeyAndLeaveWithAllTheirPairs) {
    NullNavigator a, b;
    CNavigator* found = nullptr;
    EXPECT_EQ(FindNavigator(7001, &found), 0);
    RegisterNavigator(7001, &a);
    RegisterNavigator(7002, &b);
    RegisterNavigator(7003, &a);
    RegisterNavigator(7001, &b);
    ASSERT_EQ(FindNavigator(7001, &found), 1);
    EXPECT_EQ(found, &a);  // the first registered under the key
    ASSERT_EQ(FindNavigator(7003, &found), 1);
    EXPECT_EQ(found, &a);
    const int others = UnregisterNavigator(&a);
    ASSERT_EQ(FindNavigator(7001, &found), 1);
    EXPECT_EQ(found, &b);
    EXPECT_EQ(FindNavigator(7003, &found), 0);
    EXPECT_EQ(UnregisterNavigator(&b), others - 2);
    EXPECT_EQ(FindNavigator(7001, &found), 0);
    EXPECT_EQ(FindNavigator(7002, nullptr), 0);
}
