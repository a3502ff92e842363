#pragma once
// Navigators move a camera continuously while the user holds keys or mouse
// buttons, independent of mouse messages. They know no view: they read and
// write the camera through two callbacks and end through a third, and are
// found by the command-table index of the tool mode that uses them (the
// fly-through navigator under 45, Walk-Thru).

#include "editor/document/modes/view_input.h"
#include "level/math/vec.h"

// Called with the user value: the camera to show, and the camera to read.
using NavCameraSink = void (*)(void* user, const CVec3& eye, const CVec3& target, const CVec3& up);
using NavCameraSource = void (*)(void* user, CVec3& eye, CVec3& target, CVec3& up);
// The user ended the navigation (code 0).
using NavExitCallback = void (*)(void* user, int code);

class CNavigator {
public:
    virtual ~CNavigator() = default;
    // Reads the camera and starts moving it; 1, or 0 when it cannot start.
    virtual int Start() = 0;
    // Stops (waiting for any worker) and reports the final camera.
    virtual void Stop() = 0;
    virtual void SetExitCallback(NavExitCallback callback) = 0;
    virtual void SetUserData(void* user) = 0;
    // A key went down (held 1, with its auto-repeat count) or up; 1 when used.
    virtual int OnKey(int keyCode, int held, int repeatCount) = 0;
    // The mouse in client pixels.
    virtual void OnMouseMove(InputPoint point) = 0;
    // Bit 0 left button, bit 1 right button held.
    virtual void SetButtons(int bits) = 0;
    virtual void SetCameraSink(NavCameraSink sink) = 0;
    virtual void SetCameraSource(NavCameraSource source) = 0;
};

// The registry. Adding keeps the order; removing drops every pair of the
// navigator and returns how many pairs are left.
void RegisterNavigator(int key, CNavigator* navigator);
int UnregisterNavigator(CNavigator* navigator);
// 1 and the navigator registered first under the key, or 0.
int FindNavigator(int key, CNavigator** out);
