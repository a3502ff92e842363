// The fly-through navigator on its own: starting, the smoothed movement of
// a held key, the exit keys, the mouse's turn and the levelled camera at
// the stop. The worker of these navigators steps only once an hour, so
// every step the tests see is one they ran.

#include "editor/ui/views/fly_navigator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "editor/document/settings/settings_store.h"

namespace {

constexpr int kNoWorkerSteps = 3600 * 1000;
constexpr float kDeg = 57.29577951f;

struct Camera {
    CVec3 eye, target, up;
    int reports = 0;
    int exits = 0;
};

void Sink(void* user, const CVec3& eye, const CVec3& target, const CVec3& up) {
    auto* c = static_cast<Camera*>(user);
    c->eye = eye;
    c->target = target;
    c->up = up;
    ++c->reports;
}

void Source(void* user, CVec3& eye, CVec3& target, CVec3& up) {
    auto* c = static_cast<Camera*>(user);
    eye = c->eye;
    target = c->target;
    up = c->up;
}

void Exit(void* user, int) {
    ++static_cast<Camera*>(user)->exits;
}

// The pitch in degrees, folded into 0..360.
float FoldedPitch(const CFlyNavigator& fly) {
    const float p = std::fmod(fly.Snapshot().angles.x * kDeg, 360.0f);
    return p < 0.0f ? p + 360.0f : p;
}

class FlyNavigatorTest : public testing::Test {
protected:
    void SetUp() override {
        ResetSettingsForTests();
        gSettings.editor.walkSpeed = 20;
        camera_.eye = CVec3(0, 0, 0);
        camera_.target = CVec3(0, 100, 0);
        camera_.up = CVec3(0, 0, 1);
        fly_.SetCameraSink(&Sink);
        fly_.SetCameraSource(&Source);
        fly_.SetExitCallback(&Exit);
        fly_.SetUserData(&camera_);
    }
    void TearDown() override {
        fly_.Stop();
        ResetSettingsForTests();
    }

    Camera camera_;
    CFlyNavigator fly_{kNoWorkerSteps};
};

}  // namespace

TEST_F(FlyNavigatorTest, StartNeedsItsCallbacksAndAnEyeApartFromTheLookAtPoint) {
    CFlyNavigator bare(kNoWorkerSteps);
    EXPECT_EQ(bare.Start(), 0);
    camera_.target = camera_.eye;
    EXPECT_EQ(fly_.Start(), 0);
    EXPECT_FALSE(fly_.IsRunning());
    camera_.target = CVec3(0, 100, 0);
    EXPECT_EQ(fly_.Start(), 1);
    EXPECT_TRUE(fly_.IsRunning());
    EXPECT_EQ(fly_.Start(), 0);  // running already
    EXPECT_EQ(fly_.Snapshot().distance, 100.0f);
}

TEST_F(FlyNavigatorTest, AHeldKeyMovesFasterStepByStepAndAReleasedOneFadesOut) {
    ASSERT_EQ(fly_.Start(), 1);
    // Up with walk speed 20: 20 * 0.05 * 5 = 5 a step, half of it at first.
    EXPECT_EQ(fly_.OnKey(0x26, 1, 0), 1);
    EXPECT_NEAR(fly_.Snapshot().moveRate.y, 2.5f, 1e-5f);
    EXPECT_NEAR(camera_.eye.y, 2.5f, 1e-4f);
    EXPECT_NEAR(camera_.target.y, 102.5f, 1e-3f);
    for (int i = 0; i < 60; ++i) fly_.Step();
    EXPECT_NEAR(fly_.Snapshot().moveRate.y, 5.0f * 0.5f / 0.45f, 1e-3f);
    // Shift with the key: two and a half times as fast.
    fly_.OnKey(0x20026, 1, 1);
    EXPECT_EQ(fly_.Snapshot().speedFactor, 2.5f);
    // Released, the movement fades over a few steps and stops reporting.
    fly_.OnKey(0x26, 0, 0);
    for (int i = 0; i < 200; ++i) fly_.Step();
    EXPECT_LT(std::fabs(fly_.Snapshot().moveRate.y), 1e-6f);
    const int reports = camera_.reports;
    const CVec3 eye = camera_.eye;
    // Keys that steer nothing are not taken.
    EXPECT_EQ(fly_.OnKey(0x41, 1, 0), 0);
    EXPECT_EQ(camera_.eye, eye);
    EXPECT_LE(camera_.reports, reports + 1);
}

TEST_F(FlyNavigatorTest, EscapeEndsTheFlightOnceAndItsRepeatsDoNothing) {
    ASSERT_EQ(fly_.Start(), 1);
    EXPECT_EQ(fly_.OnKey(27, 1, 0), 1);
    EXPECT_FALSE(fly_.IsRunning());
    EXPECT_EQ(camera_.exits, 1);
    EXPECT_EQ(fly_.OnKey(27, 1, 1), 1);
    EXPECT_EQ(fly_.OnKey(27, 0, 0), 1);
    EXPECT_EQ(camera_.exits, 1);
    // Enter and Space end it too.
    for (int key : {13, 32}) {
        ASSERT_EQ(fly_.Start(), 1);
        fly_.OnKey(key, 1, 0);
        EXPECT_FALSE(fly_.IsRunning());
    }
    EXPECT_EQ(camera_.exits, 3);
}

TEST_F(FlyNavigatorTest, TheMouseTurnsByItsDirectionOnly) {
    ASSERT_EQ(fly_.Start(), 1);
    const float yaw = fly_.Snapshot().angles.z;
    fly_.OnMouseMove(InputPoint{100, 100});  // the first point only sets the start
    fly_.Step();
    EXPECT_EQ(fly_.Snapshot().angles.z, yaw);
    fly_.OnMouseMove(InputPoint{130, 104});  // mostly right: turn right
    fly_.Step();
    const float turned = fly_.Snapshot().angles.z - yaw;
    EXPECT_NEAR(turned, 0.5f * 1.0f * 0.043633234f, 1e-6f);
    // The direction counts once; the turn then fades.
    fly_.Step();
    EXPECT_NEAR(fly_.Snapshot().angles.z - yaw, turned * 1.55f, 1e-6f);
}

TEST_F(FlyNavigatorTest, StopLevelsACameraTurnedOverTheTop) {
    ASSERT_EQ(fly_.Start(), 1);
    // Page Down pitches until the view has turned past straight down.
    fly_.OnKey(0x22, 1, 0);
    while (FoldedPitch(fly_) <= 120.0f) fly_.Step();
    const CFlyNavigator::State before = fly_.Snapshot();
    fly_.Stop();
    float pitch = std::fmod(before.angles.x * kDeg, 360.0f);
    float yaw = std::fmod(before.angles.z * kDeg, 360.0f);
    if (pitch < 0) pitch += 360.0f;
    if (yaw < 0) yaw += 360.0f;
    ASSERT_GT(pitch, 120.0f);
    ASSERT_LT(pitch, 270.0f);
    const CFlyNavigator::State after = fly_.Snapshot();
    EXPECT_NEAR(after.angles.x * kDeg, 180.0f - pitch, 1e-3f);
    EXPECT_NEAR(after.angles.z * kDeg, yaw + 180.0f, 1e-3f);
    EXPECT_EQ(after.angles.y, 0.0f);
    // The reported camera looks the same way as before, upright.
    CVec3 before_dir, after_dir;
    before_dir.SetDiff(before.target, before.eye).Normalize();
    after_dir.SetDiff(camera_.target, camera_.eye).Normalize();
    EXPECT_NEAR(before_dir.Dot(after_dir), 1.0f, 1e-4f);
    EXPECT_GE(camera_.up.z, 0.0f);
    EXPECT_NEAR(camera_.up.Dot(after_dir), 0.0f, 1e-4f);
}
