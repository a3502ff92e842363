/*
 * Flies a camera through the level under keyboard and mouse control on a worker thread. Start
 * reads the camera through the source callback, derives pitch, roll and yaw (angles_ x, y and z)
 * and the eye-to-target distance, and launches Worker, which calls StepLocked every
 * stepMilliseconds_. OnKey, SetButtons and OnMouseMove only record the input held, under the same
 * mutex. Each step eases the move and turn rates toward that input, moves eye and target together
 * and hands the camera to the sink. Stop ends the thread and levels the camera; a single
 * process-wide instance is registered under command 45.
 */
#include "editor/ui/views/fly_navigator.h"

#include <chrono>
#include <cmath>

#include "editor/document/settings/settings_store.h"
#include "level/math/angles.h"

namespace {

constexpr int kWalkThruCommand = 45;
constexpr float kTurnStep = 0.043633234f;  // 2.5 degrees
constexpr float kRadToDeg = 57.29577951f;
constexpr float kDegToRad = 0.017453292f;

enum Steering { kForward, kBackward, kLeft, kRight, kUp, kDown, kPitchUp, kPitchDown, kTurnRight, kTurnLeft };

// Rz(yaw) . Rx(pitch) . v, and the same with the roll about y between.
CVec3 Aim(float pitch, float yaw, CVec3 v) {
    return v.RotateX(pitch).RotateZ(yaw);
}

CVec3 AimRolled(float pitch, float roll, float yaw, CVec3 v) {
    return v.RotateY(roll).RotateX(pitch).RotateZ(yaw);
}

float FoldDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d;
}

int Sign(int v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

}  // namespace

CFlyNavigator::~CFlyNavigator() {
    Stop();
    UnregisterNavigator(this);
}

int CFlyNavigator::KeyToSteering(int keyCode) {
    switch (keyCode & 0xFFFF) {
        case 0x26:  // Up
            return kForward;
        case 0x28:  // Down
            return kBackward;
        case 0xBC:  // ,
            return kLeft;
        case 0xBE:  // .
            return kRight;
        case 0x24:  // Home
            return kUp;
        case 0x23:  // End
            return kDown;
        case 0x21:  // Page Up
            return kPitchUp;
        case 0x22:  // Page Down
            return kPitchDown;
        case 0x27:  // Right
        case 733:
            return kTurnRight;
        case 0x25:  // Left
        case 732:
            return kTurnLeft;
        default:
            return -1;
    }
}

int CFlyNavigator::Start() {
    // A worker that ended is waited for outside the lock it takes.
    if (!running_.load() && thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    // Nothing starts while a flight is running or before the sink, source and exit callbacks are
    // set; a return of 0 means no flight started.
    if (running_.load() || !sink_ || !source_ || !exit_) return 0;
    speed_ = gSettings.editor.walkSpeed;
    speedFactor_ = 1.0f;
    for (int i = 0; i < kSteeringCount; ++i) repeat_[i] = held_[i] = 0;
    altTurn_ = false;
    mouseDir_ = InputPoint();
    moveRate_ = turnRate_ = CVec3();
    lastMouse_ = InputPoint{-1, -1};
    source_(user_, eye_, target_, up_);
    EulerFromDirection(angles_, eye_, target_, up_);
    CVec3 line;
    distance_ = line.SetDiff(target_, eye_).Length();
    // An eye sitting on its target gives no direction to fly along, so the flight does not start.
    if (distance_ == 0.0f) return 0;
    running_.store(true);
    thread_ = std::thread([this] { Worker(); });
    return 1;
}

void CFlyNavigator::Worker() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The mutex is held while stepping and released during the wait; the notify from Stop wakes
    // the worker at once instead of after the interval.
    while (running_.load()) {
        StepLocked();
        wake_.wait_for(lock, std::chrono::milliseconds(stepMilliseconds_),
                       [this] { return !running_.load(); });
    }
}

void CFlyNavigator::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!running_.load()) return;
        running_.store(false);
    }
    wake_.notify_all();
    // When Stop runs on the worker thread itself, a join would never return, so it is skipped.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    // Level flight: no roll, the pitch turned back over the top.
    float pitch = FoldDegrees(angles_.x * kRadToDeg);
    float yaw = FoldDegrees(angles_.z * kRadToDeg);
    // Example: pitch 120 and yaw 30 become pitch 60 and yaw 210, which keeps the same line of
    // sight.
    if (pitch > 90.0f && pitch < 270.0f) {
        yaw += 180.0f;
        pitch = 180.0f - pitch;
    }
    angles_ = CVec3(pitch * kDegToRad, 0.0f, yaw * kDegToRad);
    target_.SetSum(eye_, Aim(angles_.x, angles_.z, CVec3(0.0f, distance_, 0.0f)));
    up_ = Aim(angles_.x, angles_.z, CVec3(0.0f, 0.0f, 1.0f));
    ReportLocked();
}

void CFlyNavigator::SetExitCallback(NavExitCallback callback) {
    std::lock_guard<std::mutex> lock(mutex_);
    exit_ = callback;
}

void CFlyNavigator::SetUserData(void* user) {
    std::lock_guard<std::mutex> lock(mutex_);
    user_ = user;
}

void CFlyNavigator::SetCameraSink(NavCameraSink sink) {
    std::lock_guard<std::mutex> lock(mutex_);
    sink_ = sink;
}

void CFlyNavigator::SetCameraSource(NavCameraSource source) {
    std::lock_guard<std::mutex> lock(mutex_);
    source_ = source;
}

int CFlyNavigator::OnKey(int keyCode, int held, int repeatCount) {
    const int key = keyCode & 0xFFFF;
    // Codes 13, 27 and 32 are consumed on every event. Stop is called before the lock is taken
    // because Stop locks the mutex itself.
    if (key == 13 || key == 27 || key == 32) {
        // The first press ends the flight; its auto-repeats do nothing.
        if (held && repeatCount == 0) {
            Stop();
            // The callback and its user data are copied under the lock and called after the lock
            // is released.
            NavExitCallback callback = nullptr;
            void* user = nullptr;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                callback = exit_;
                user = user_;
            }
            if (callback) callback(user, 0);
        }
        return 1;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // These two bits are read from every key event, mapped or not: 0x20000 multiplies the speed by
    // 2.5, and 0x40000 makes the turn keys roll instead of yaw.
    speedFactor_ = (keyCode & 0x20000) ? 2.5f : 1.0f;
    altTurn_ = (keyCode & 0x40000) != 0;
    const int index = KeyToSteering(keyCode);
    if (index < 0) return 0;
    repeat_[index] = repeatCount;
    held_[index] = held ? 1 : 0;
    // A key press steps at once, in addition to the worker's next tick.
    StepLocked();
    return 1;
}

void CFlyNavigator::OnMouseMove(InputPoint point) {
    std::lock_guard<std::mutex> lock(mutex_);
    // lastMouse_ starts at (-1, -1), so the first move after Start only records the point.
    if (lastMouse_.x != -1 || lastMouse_.y != -1 || mouseDir_.x || mouseDir_.y) {
        const int dx = point.x - lastMouse_.x, dy = point.y - lastMouse_.y;
        // The larger axis wins and a tie keeps both, so a move of (3, -1) gives (1, 0) and a move
        // of (2, -2) gives (1, -1). The direction counts for one step, which then clears it.
        if (std::abs(dx) == std::abs(dy)) {
            mouseDir_ = InputPoint{Sign(dx), Sign(dy)};
        } else if (std::abs(dx) > std::abs(dy)) {
            mouseDir_ = InputPoint{Sign(dx), 0};
        } else {
            mouseDir_ = InputPoint{0, Sign(dy)};
        }
    }
    lastMouse_ = point;
}

void CFlyNavigator::SetButtons(int bits) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Button bit 2 flies forward and bit 1 flies backward.
    held_[kForward] = (bits & 2) ? 1 : 0;
    held_[kBackward] = (bits & 1) ? 1 : 0;
}

void CFlyNavigator::Step() {
    std::lock_guard<std::mutex> lock(mutex_);
    StepLocked();
}

void CFlyNavigator::StepLocked() {
    // Example: walk speed 20 at factor 1 gives s = 1, so holding forward asks for 5 units per step
    // and holding a turn key asks for one kTurnStep.
    const float s = float(speed_) * speedFactor_ * 0.05f;
    const float k = kTurnStep;
    const int* h = held_;
    const CVec3 m(s * float(h[kRight] - h[kLeft]) * 1.5f, s * float(h[kForward] - h[kBackward]) * 5.0f,
                  s * float(h[kUp] - h[kDown]) * 1.5f);
    // Positive mouse y is subtracted, so it pitches the same way as Page Down.
    const float pitchTurn = s * float(h[kPitchUp] - h[kPitchDown] - mouseDir_.y) * k;
    CVec3 t;
    if (!altTurn_)
        t = CVec3(s * float(h[kTurnRight] + mouseDir_.x - h[kTurnLeft]) * k, pitchTurn, 0.0f);
    else
        t = CVec3(0.0f, pitchTurn, s * float(h[kTurnLeft] + mouseDir_.x - h[kTurnRight]) * k);
    const CVec3 zero;
    // With no rates and no input nothing moves and nothing is reported.
    if (moveRate_ == zero && m == zero && turnRate_ == zero && t == zero) return;
    if (t != zero || turnRate_ != zero) {
        // Each rate eases toward the input as r = 0.5 in + 0.55 r. Holding forward at 5 gives 2.5,
        // then 3.875, tending to 0.5 x 5 / 0.45, about 5.56; after release the rate shrinks by a
        // factor of 0.55 per step.
        turnRate_ = CVec3(0.5f * t.x + 0.55f * turnRate_.x, 0.5f * t.y + 0.55f * turnRate_.y,
                          0.5f * t.z + 0.55f * turnRate_.z);
        // The y of turnRate_ drives pitch (negated), x drives yaw and z drives roll. The target is
        // re-aimed without roll, and the up vector is re-aimed with it.
        angles_.x -= turnRate_.y;
        angles_.z += turnRate_.x;
        angles_.y += turnRate_.z;
        target_.SetSum(eye_, Aim(angles_.x, angles_.z, CVec3(0.0f, distance_, 0.0f)));
        up_ = AimRolled(angles_.x, angles_.y, angles_.z, CVec3(0.0f, 0.0f, 1.0f));
    }
    moveRate_ = CVec3(0.5f * m.x + 0.55f * moveRate_.x, 0.5f * m.y + 0.55f * moveRate_.y,
                      0.5f * m.z + 0.55f * moveRate_.z);
    // Rz(yaw) . Ry(roll) . Rx(pitch) . rate
    CVec3 d = moveRate_;
    // The move is given in camera space and turned by pitch, roll and yaw into world space. Eye
    // and target move by the same amount, so the distance between them stays the same.
    d.RotateX(angles_.x).RotateY(angles_.y).RotateZ(angles_.z);
    eye_.Add(d);
    target_.Add(d);
    mouseDir_ = InputPoint();
    if (moveRate_ != zero || turnRate_ != zero) ReportLocked();
}

void CFlyNavigator::ReportLocked() {
    if (sink_) sink_(user_, eye_, target_, up_);
    // Go on from the camera as the view took it.
    if (source_) source_(user_, eye_, target_, up_);
}

CFlyNavigator::State CFlyNavigator::Snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    State state;
    state.angles = angles_;
    state.eye = eye_;
    state.target = target_;
    state.up = up_;
    state.distance = distance_;
    state.moveRate = moveRate_;
    state.turnRate = turnRate_;
    state.speedFactor = speedFactor_;
    return state;
}

CFlyNavigator& FlyNavigator() {
    static CFlyNavigator navigator;
    return navigator;
}

void RegisterFlyNavigator() {
    CNavigator* found = nullptr;
    // If this navigator already holds command 45, it is not registered a second time.
    if (FindNavigator(kWalkThruCommand, &found) && found == &FlyNavigator()) return;
    RegisterNavigator(kWalkThruCommand, &FlyNavigator());
}
