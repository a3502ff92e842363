#pragma once
// The fly-through navigator of the Walk-Thru mode: while keys or mouse
// buttons steer, a worker thread moves the camera a step every 50 ms
// (forward and back, sideways, up and down, pitch and turn), smoothing the
// rates so that a released key fades out over a few steps. The camera goes
// out through the sink, from the worker thread; the navigator never touches
// a view. One instance, registered under 45 while the program runs.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "editor/document/modes/navigator.h"

class CFlyNavigator : public CNavigator {
public:
    static constexpr int kSteeringCount = 10;
    static constexpr int kStepMilliseconds = 50;

    // The worker steps every stepMilliseconds (tests take longer ones).
    explicit CFlyNavigator(int stepMilliseconds = kStepMilliseconds) : stepMilliseconds_(stepMilliseconds) {}
    // Stops a worker that still runs and leaves the registry.
    ~CFlyNavigator() override;
    CFlyNavigator(const CFlyNavigator&) = delete;
    CFlyNavigator& operator=(const CFlyNavigator&) = delete;

    // 0 when running already, a callback is missing, or eye and look-at
    // point coincide; else reads the camera and starts the worker.
    int Start() override;
    // Stops and waits for the worker, levels the camera (no roll, pitch
    // within -90..90) and reports it.
    void Stop() override;
    void SetExitCallback(NavExitCallback callback) override;
    void SetUserData(void* user) override;
    // Enter, Escape and Space end the flight; steering keys set their state
    // and run one step at once.
    int OnKey(int keyCode, int held, int repeatCount) override;
    void OnMouseMove(InputPoint point) override;
    void SetButtons(int bits) override;
    void SetCameraSink(NavCameraSink sink) override;
    void SetCameraSource(NavCameraSource source) override;

    // One step (what the worker runs every 50 ms).
    void Step();
    bool IsRunning() const { return running_.load(); }

    // The steering index of a key code (low 16 bits), -1 for none.
    static int KeyToSteering(int keyCode);

    // What the navigator holds, for looking at.
    struct State {
        CVec3 angles;  // radians: pitch, roll, yaw
        CVec3 eye, target, up;
        float distance = 0.0f;
        CVec3 moveRate, turnRate;
        float speedFactor = 1.0f;
    };
    State Snapshot() const;

private:
    void StepLocked();
    void ReportLocked();
    void Worker();

    const int stepMilliseconds_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> running_{false};
    std::thread thread_;

    CVec3 angles_;
    CVec3 eye_, target_, up_;
    float distance_ = 0.0f;
    int repeat_[kSteeringCount] = {};
    int held_[kSteeringCount] = {};
    int speed_ = 0;
    float speedFactor_ = 1.0f;
    bool altTurn_ = false;
    InputPoint lastMouse_{-1, -1};
    InputPoint mouseDir_;
    CVec3 moveRate_, turnRate_;
    NavCameraSink sink_ = nullptr;
    NavCameraSource source_ = nullptr;
    NavExitCallback exit_ = nullptr;
    void* user_ = nullptr;
};

// The program's fly-through navigator.
CFlyNavigator& FlyNavigator();
// Registers it under the Walk-Thru command (45), once.
void RegisterFlyNavigator();
