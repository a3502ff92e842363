#pragma once
// Angle helpers shared by the vector, matrix and camera code.

class CVec3;

// The float values of pi the level model has always used.
inline constexpr float kPi = 3.1415927f;
inline constexpr float kHalfPi = 1.5707964f;

// Angle of the pair (u, v) measured from +v towards +u, in -pi..pi:
// atan(u / v), moved by pi when v is not positive; +-pi/2 when v is 0.
float HeadingAngle(float u, float v);

// Camera angles looking from one point to another: x tilts, y is 0, z turns.
// When the direction is vertical the turn comes from fallback and 1 is returned.
int EulerFromDirection(CVec3& outAngles, const CVec3& from, const CVec3& to, const CVec3& fallback);

// Angle (degrees) cut down to a whole multiple of step, towards zero.
// A step of 0 leaves the angle as it is (there is nothing to snap to).
float SnapAngleToStep(float angle, float step);
