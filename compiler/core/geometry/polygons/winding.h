#pragma once
// Windings: convex polygons with double-precision corners, for everything that
// is cut many times (the square a brush face starts from, portals, the
// polygons of the visibility stage). A winding never grows: its corner array
// has the capacity given when it was made, and an operation that may add
// corners makes a new winding. Corners are in order around the polygon; seen
// from the front of its plane they run clockwise.
//
// Ownership: windings are held in std::unique_ptr. Chop and the splits take
// the input winding and hand back what is left of it (the same object when the
// plane does not cut it, new ones when it does).
#include <cstdint>
#include <memory>

#include "compiler/core/common/thread_free_list.h"

struct Face;
struct Plane;

// Gives a winding's corner array back to the free list of its size class
// (arrays come in multiples of 4 corners).
struct WindingPointsDeleter {
    int sizeClass = 0;
    void operator()(double (*points)[3]) const;
};
using WindingPoints = std::unique_ptr<double[][3], WindingPointsDeleter>;

// Room for at least `capacity` corners (0 to 64), not yet set.
WindingPoints AllocWindingPoints(int capacity);

class Winding {
public:
    // The most corners a winding may have.
    static constexpr int kMaxPoints = 64;

    // Room for `capacity` corners, numPoints = capacity (callers that fill it
    // from scratch set numPoints to 0 and use AddPoint). More than 64 is the
    // critical error "Too many intersection points requested !".
    explicit Winding(int capacity);
    // Checks the source (Check), then copies its corners; the copy's capacity
    // is the source's corner count.
    Winding(const Winding& other);
    Winding& operator=(const Winding&) = delete;
    ~Winding() = default;

    static std::unique_ptr<Winding> Copy(const Winding& other) { return std::make_unique<Winding>(other); }
    // The corners of a polygon of float corners, widened to doubles; more than
    // 64 is "Too many intersection points requested !".
    static std::unique_ptr<Winding> FromPoints(const float (*corners)[3], int count);
    // The corners of a working face.
    static std::unique_ptr<Winding> FromFace(const Face& face);

    // Frees the corner array; the winding then fails Check.
    void Free();

    // Stops the stage with "\nInvalid extent!" unless 1 <= numPoints <= 64,
    // numPoints is within the capacity and the array exists.
    void Check() const;

    int capacity() const { return capacity_; }

    // Appends a corner; a winding that is already full is the critical error
    // "E052" (it would outgrow its capacity).
    void AddPoint(const double point[3]);

    // The plane through the first three corners: normal = (p2 - p0) x (p1 -
    // p0), normalised in float, dist = dot(p0, normal). Sets the normal and
    // dist of *plane; its type is left as it was. A winding that fails Check
    // or has fewer than 3 corners is "\nInvalid extent!".
    void GetPlane(Plane* plane) const;

    // Bounds of the corners narrowed to float, starting from 9999999 and
    // -9999999 on every axis (a freed winding has no corners).
    void Bounds(float mins[3], float maxs[3]) const;

    // Clips the winding to the front of the plane (corners within epsilon of
    // it count as on it). Returns the input unchanged when nothing lies behind
    // the plane (or, with keepOn, when everything lies on it), nothing when
    // nothing lies in front, else a new winding of capacity numPoints + 4
    // (more than 64 is "Too many intersection points requested !").
    static std::unique_ptr<Winding> Chop(std::unique_ptr<Winding> in, const Plane& plane, bool keepOn,
                                         float epsilon);

    // Divides the winding into the parts in front of and behind the plane,
    // with the -eps value as epsilon. When nothing lies in front the input
    // becomes the back part (and the front part is none); when nothing lies
    // behind it becomes the front part; otherwise two new windings of capacity
    // numPoints + 4 are made, which pass Check, and the input is freed.
    static void Split(std::unique_ptr<Winding> in, const Plane& plane, std::unique_ptr<Winding>* front,
                      std::unique_ptr<Winding>* back);

    // As Split, but each new corner made on the plane is moved by +offset
    // along the normal in the front part and by -offset in the back part.
    static void SplitByNode(std::unique_ptr<Winding> in, const Plane& plane, std::unique_ptr<Winding>* front,
                            std::unique_ptr<Winding>* back, double offset);

    // 0 from every constructor; 1 on the windings read from the portal file.
    // No operation depends on it.
    int32_t flag = 0;
    int32_t numPoints = 0;
    WindingPoints points;

    ZIV_RECYCLED_ALLOCATION(Winding)

private:
    int capacity_ = 0;
};

// A winding on the plane (normal, dist): a square of 2 x the -bound value on a
// side around the point normal * dist, with the corners origin - right + up,
// origin + right + up, origin + right - up, origin - right - up, where up is
// the z axis (the x axis when z is the normal's major axis) made
// perpendicular to the normal and right = up x normal. A normal without a
// major axis (not-a-number values) is the critical error "E051".
std::unique_ptr<Winding> BaseWindingForPlane(const float normal[3], float dist);
