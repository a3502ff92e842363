#pragma once
// The 3D view: the level in perspective through the 3-D default renderer.
// Its camera is eye, look-at point and up vector together with three Euler
// angles in degrees (pitch about x, roll about y, yaw about z) from which the
// navigation rebuilds it. Every change is committed: published in the shared
// camera record, which the 2-D views draw as the camera marker, and handed to
// the renderer.

#include <QWidget>

#include "editor/ui/views/view_widget.h"

class CZIVView_3d : public CZIVViewWidget {
public:
    // Looks from (250, -250, 250) at the origin.
    explicit CZIVView_3d(QWidget* parent = nullptr);
    // Gives the level's textures back first when it holds an object of its
    // own and is the last 3-D view.
    ~CZIVView_3d() override;

    CVec3 angles{45.0f, 0.0f, -45.0f};

    void OnInitialUpdate() override;
    // Render flags from the 3-D style words.
    void ApplyRenderSettings() override;
    // Eye and look-at point move so that the look-at point is the point.
    void MoveTo(const CVec3& point, int redraw) override;
    // Sideways and up or down (Pan), sideways and along the view (Walk),
    // 1.5 units a pixel.
    void Pan(InputPoint point, InputPoint previous, int redraw) override;
    void Walk(InputPoint point, InputPoint previous) override;
    // From the view input's mouse points: pitch (within -90..90) and yaw;
    // the eye circles the look-at point, or the look-at point the eye.
    void Orbit() override;
    void TurnHead() override;
    // Towards or away from the look-at point, 4 units a pixel, never nearer
    // than 1.
    void Zoom(InputPoint point, InputPoint previous) override;
    void SetCamera(const CVec3& newTarget, const CVec3& newEye, const CVec3& newUp, int commit) override;
    void LookAt(const CVec3& newTarget, const CVec3& newEye) override;
    void CommitCamera() override;
    // Where the ray under the client point meets the plane through the
    // look-at point facing the eye.
    int ScreenToWorld(int x, int y, CVec3& out) override;
    int ScreenToPlane(int x, int y, CVec3& out, const CVec3& reference) override;

private:
    void Move(const CVec3& delta);
    void Turn();
    // The Euler angles of the view line with the up vector, in degrees,
    // folded into 0..360, a pitch above 180 taken as negative.
    void AnglesFromView(const CVec3& upVector);
};
