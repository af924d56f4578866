// In this file, in order:
//   small helpers: box frames, the ray slab test, clamping to a box, mesh triangles near a box
//   triangle tests: ray-triangle, corner weights, box-box and box-triangle separating axes
//   distance searches: golden-section narrowing, point and segment to box, sphere sweeps against triangles
//   nearest points: on a mesh, a segment and a triangle
//   per-shape answers: bounds, sphere overlaps, the closest point on a shape
//   capsules: convex pieces, segment distances, sweeps, touches and overlaps

#include "engine/physics/internal/QueryGeometry.h"

#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/MeshBuild.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine::Detail
{

namespace
{

// Direction components below this count as parallel to a slab and mesh scales below it as flat.
// Both are divided by, so the threshold also keeps the quotients finite.
constexpr float kEpsilon = 1e-7f;

float MaxComponent(const Vector3& v)
{
    return std::max(v.x, std::max(v.y, v.z));
}

// Rotates into and out of a box's frame.
Vector3 ToLocal(const WorldShape& shape, const Vector3& point)
{
    // Undoes the mapping center + rotation * local, so the subtraction has to come before the
    // turn.
    return Inverse(shape.rotation) * (point - shape.center);
}

// Solves for the entry point only and needs a unit direction, since the quadratic's leading term
// is taken as 1. From 5 in front of a sphere of radius 1, b is -5 and c is 24, the discriminant is
// 1 and t is 4.
bool RaySphere(const Vector3& origin, const Vector3& direction, const Vector3& center, float radius, float maxT,
               float& t)
{
    Vector3 m = origin - center;
    float b = Dot(m, direction);
    float c = Dot(m, m) - radius * radius;
    // The origin is outside and the ray points away from the centre, so both roots lie behind it.
    if (c > 0.0f && b > 0.0f)
        return false;
    float discriminant = b * b - c;
    if (discriminant < 0.0f)
        return false;
    // An origin inside the sphere has a negative entry root, which becomes 0: an immediate hit.
    // RayShape, which wants no such hit, tests for it beforehand.
    t = std::max(0.0f, -b - std::sqrt(discriminant));
    return t <= maxT;
}

// Slab test in box space. Returns the entry t and the entry axis (-1 when the origin is inside).
bool RaySlab(const Vector3& origin, const Vector3& direction, const Vector3& half, float maxT, float& t, int& axis)
{
    // The ray is inside the box where its three per-axis intervals overlap. tMin collects the
    // latest entry and tMax the earliest exit; with half size 1, origin -3 and direction +1, X
    // gives the interval 2 to 4.
    float tMin = -Mathf::Infinity;
    float tMax = Mathf::Infinity;
    axis = -1;
    for (int i = 0; i < 3; ++i)
    {
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // them, and otherwise the axis sets no limit.
        if (std::fabs(direction[i]) < kEpsilon)
        {
            if (origin[i] < -half[i] || origin[i] > half[i])
                return false;
            continue;
        }
        float inv = 1.0f / direction[i];
        float t1 = (-half[i] - origin[i]) * inv;
        float t2 = (half[i] - origin[i]) * inv;
        // A negative direction meets the far face first, so the two are swapped into entry and
        // exit.
        if (t1 > t2)
            std::swap(t1, t2);
        // The axis entered last is the face through which the ray really gets into the box, and
        // RayShape builds the normal from it.
        if (t1 > tMin)
        {
            tMin = t1;
            axis = i;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
            return false;
    }
    // The whole box lies behind the origin.
    if (tMax < 0.0f)
        return false;
    // Entry behind and exit ahead means the origin is inside. RayShape takes the axis of -1 as no
    // hit, while SphereSweepShape goes on from t = 0.
    if (tMin < 0.0f)
    {
        t = 0.0f;
        axis = -1;
        return true;
    }
    t = tMin;
    return t <= maxT;
}

Vector3 ClampToBox(const Vector3& local, const Vector3& half)
{
    // Gives the nearest point of the solid box, so a point already inside comes back unchanged.
    return glm::clamp(local, -half, half);
}

// Calls `visit(a, b, c, triangleIndex)` for the mesh triangles (world space) whose local
// bounds may meet the world box [min, max]; `visit` returns false to stop.
template <typename F> void ForTrianglesNear(const WorldShape& shape, const Vector3& min, const Vector3& max, F&& visit)
{
    if (shape.mesh == nullptr)
        return;
    const Vector3 scale = shape.scale;
    // The inverse mapping divides by the scale, so a mesh flattened on an axis is treated as
    // having no triangles.
    if (std::fabs(scale.x) < kEpsilon || std::fabs(scale.y) < kEpsilon || std::fabs(scale.z) < kEpsilon)
        return;
    const Quaternion inverse = Inverse(shape.rotation);
    Vector3 localMin(Mathf::Infinity);
    Vector3 localMax(-Mathf::Infinity);
    // Triangles are stored unscaled in the mesh's own frame, so the search box is taken there.
    // After a rotation or a negative scale no two corners are sure to stay the extremes, so all
    // eight are mapped. The resulting box can be larger than needed, which is why visitors must
    // test each triangle themselves.
    for (int i = 0; i < 8; ++i)
    {
        Vector3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        Vector3 local = (inverse * (corner - shape.center)) / scale;
        localMin = Min(localMin, local);
        localMax = Max(localMax, local);
    }
    struct Callback : btTriangleCallback
    {
        const WorldShape* Shape;
        F* Visit;
        // Bullet's callback returns nothing and so cannot end the walk. After `visit` returns
        // false, the remaining triangles are still delivered but skipped here.
        bool Stopped = false;
        void processTriangle(btVector3* triangle, int, int triangleIndex) override
        {
            if (Stopped)
                return;
            Vector3 world[3];
            // Scale first, then rotation, then position: the exact reverse of the mapping applied
            // to the corners above.
            for (int k = 0; k < 3; ++k)
                world[k] = Shape->center + Shape->rotation * (ToEngine(triangle[k]) * Shape->scale);
            if (!(*Visit)(world[0], world[1], world[2], triangleIndex))
                Stopped = true;
        }
    } callback;
    callback.Shape = &shape;
    callback.Visit = &visit;
    // A little slack in mesh units keeps triangles lying right on the edge of the box from being
    // lost to rounding.
    const float pad = 1e-4f;
    shape.mesh->shape->processAllTriangles(&callback, ToBullet(localMin - Vector3(pad)),
                                           ToBullet(localMax + Vector3(pad)));
}

// Möller-Trumbore; fills t and the weights of the three corners.
bool RayTriangle(const Vector3& origin, const Vector3& direction, const Vector3& a, const Vector3& b, const Vector3& c,
                 float& t, Vector3& weights)
{
    Vector3 e1 = b - a;
    Vector3 e2 = c - a;
    Vector3 p = Cross(direction, e2);
    float det = Dot(e1, p);
    // The determinant vanishes when the ray runs parallel to the triangle or the triangle has no
    // area. Its sign is ignored, so both sides are hit and the caller sorts out back faces.
    if (std::fabs(det) < 1e-12f)
        return false;
    float inv = 1.0f / det;
    Vector3 s = origin - a;
    float u = Dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f)
        return false;
    Vector3 q = Cross(s, e1);
    float v = Dot(direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    t = Dot(e2, q) * inv;
    // u is the weight of b and v that of c; a takes the rest, so the three add up to 1.
    weights = Vector3(1.0f - u - v, u, v);
    // Only hits behind the origin are refused here; the caller must compare t with its own
    // maximum.
    return t >= 0.0f;
}

// Weights of `p` projected onto the triangle's plane; a negative one means the projection falls
// outside. For corners (0,0,0), (1,0,0), (0,1,0) and p (0.25,0.25,5) they are 0.5, 0.25 and 0.25.
Vector3 TriangleWeights(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c)
{
    Vector3 v0 = b - a, v1 = c - a, v2 = p - a;
    float d00 = Dot(v0, v0), d01 = Dot(v0, v1), d11 = Dot(v1, v1), d20 = Dot(v2, v0), d21 = Dot(v2, v1);
    float denominator = d00 * d11 - d01 * d01;
    // A triangle without area has no unique weights, so everything goes to the first corner
    // instead of dividing by about zero.
    if (std::fabs(denominator) < 1e-20f)
        return Vector3(1.0f, 0.0f, 0.0f);
    float v = (d11 * d20 - d01 * d21) / denominator;
    float w = (d00 * d21 - d01 * d20) / denominator;
    return Vector3(1.0f - v - w, v, w);
}

// Separating-axis test of two boxes given by centre, rotation and half sizes.
bool BoxesOverlap(const Vector3& ca, const Quaternion& ra, const Vector3& ha, const Vector3& cb, const Quaternion& rb,
                  const Vector3& hb)
{
    // Two boxes are apart exactly when one of 15 axes separates their projections: three face
    // directions of each box and the nine cross products of their edges.
    Vector3 axesA[3] = {ra * Vectors::Right, ra * Vectors::Up, ra * Vectors::Forward};
    Vector3 axesB[3] = {rb * Vectors::Right, rb * Vectors::Up, rb * Vectors::Forward};
    Vector3 d = cb - ca;
    auto separated = [&](const Vector3& axis)
    {
        float length = SqrMagnitude(axis);
        // Nearly parallel edges give a cross product of about zero, on which everything projects
        // to one point. It says nothing about separation, so it is left to the face axes.
        if (length < 1e-10f)
            return false;
        float projA = 0.0f, projB = 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            projA += ha[i] * std::fabs(Dot(axesA[i], axis));
            projB += hb[i] * std::fabs(Dot(axesB[i], axis));
        }
        // The axis is not normalised, so the tolerance is scaled by its length to mean the same
        // distance on each axis. Boxes that just touch count as overlapping.
        return std::fabs(Dot(d, axis)) > projA + projB + 1e-6f * std::sqrt(length);
    };
    for (int i = 0; i < 3; ++i)
        if (separated(axesA[i]) || separated(axesB[i]))
            return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(Cross(axesA[i], axesB[j])))
                return false;
    return true;
}

// Separating-axis test of a box (centre, rotation, half sizes) and a triangle.
bool BoxTriangleOverlap(const Vector3& center, const Quaternion& rotation, const Vector3& half, const Vector3& a,
                        const Vector3& b, const Vector3& c)
{
    Quaternion inverse = Inverse(rotation);
    // In the box's own frame its axes are the coordinate axes and its centre the origin, so its
    // projection on an axis is simply the range from -r to r.
    Vector3 v[3] = {inverse * (a - center), inverse * (b - center), inverse * (c - center)};
    Vector3 edges[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    auto separated = [&](const Vector3& axis)
    {
        // Comes up for an edge parallel to a box axis, or for the normal of a triangle without
        // area; such an axis cannot separate anything.
        if (SqrMagnitude(axis) < 1e-12f)
            return false;
        float p0 = Dot(v[0], axis), p1 = Dot(v[1], axis), p2 = Dot(v[2], axis);
        float r = half.x * std::fabs(axis.x) + half.y * std::fabs(axis.y) + half.z * std::fabs(axis.z);
        // Strict comparisons make mere contact count as overlap.
        return std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r;
    };
    const Vector3 boxAxes[3] = {Vectors::Right, Vectors::Up, Vectors::Forward};
    for (const Vector3& axis : boxAxes)
        if (separated(axis))
            return false;
    // The triangle's own normal, which catches a box lying wholly on one side of its plane.
    if (separated(Cross(edges[0], edges[1])))
        return false;
    for (const Vector3& axis : boxAxes)
        for (const Vector3& edge : edges)
            if (separated(Cross(axis, edge)))
                return false;
    return true;
}

// Narrows [lo, hi] towards the minimum of a function that is convex on it, one golden-section
// step per iteration.
template <typename F> void GoldenSectionNarrow(const F& f, int iterations, float& lo, float& hi)
{
    // This ratio satisfies r * r = 1 - r, so one inner point of the old interval falls on an inner
    // point of the new one and each step needs a single new evaluation. On [0, 1] the points are
    // 0.382 and 0.618; if the left value is lower, the interval becomes [0, 0.618] with points
    // 0.236 and 0.382.
    const float ratio = 0.6180339887f;
    float x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < iterations; ++i)
    {
        if (f1 < f2)
        {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - ratio * (hi - lo);
            f1 = f(x1);
        }
        else
        {
            // Equal values also come here. With a convex function the minimum then lies between
            // the two points, and that stretch is kept.
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + ratio * (hi - lo);
            f2 = f(x2);
        }
    }
}

float SqrDistancePointBox(const Vector3& point, const Vector3& center, const Quaternion& rotation, const Vector3& half)
{
    // A point inside the box is not moved by the clamp, so its distance is zero.
    Vector3 local = Inverse(rotation) * (point - center);
    return SqrMagnitude(local - ClampToBox(local, half));
}

// Squared distance from a segment to a box; convex along the segment, so a golden-section
// search finds the minimum.
float SqrDistanceSegmentBox(const Vector3& a, const Vector3& b, const Vector3& center, const Quaternion& rotation,
                            const Vector3& half)
{
    auto f = [&](float t) { return SqrDistancePointBox(a + (b - a) * t, center, rotation, half); };
    float lo = 0.0f, hi = 1.0f;
    // Each step keeps 0.618 of the interval, so 48 steps would shrink it to about 1e-10 of the
    // segment, past what a float can resolve here.
    GoldenSectionNarrow(f, 48, lo, hi);
    // The search approaches the ends but does not evaluate them, so they are checked separately
    // for a minimum lying exactly there.
    return std::min({f(0.0f), f(1.0f), f((lo + hi) * 0.5f)});
}

// Sphere of `radius` swept from `origin` along unit `direction` against a triangle; the sphere
// must not overlap the triangle at the start.
bool SphereSweepTriangle(const Vector3& origin, float radius, const Vector3& direction, float maxT, const Vector3& a,
                         const Vector3& b, const Vector3& c, float& t)
{
    bool found = false;
    float best = maxT;
    // The cross product is zero for a triangle without area; the face test is skipped then and the
    // edges alone decide.
    Vector3 n = Normalize(Cross(b - a, c - a));
    if (SqrMagnitude(n) > 0.0f)
    {
        float distance = Dot(origin - a, n);
        // The normal is turned towards the sphere's side, so the winding of the triangle does not
        // matter.
        if (distance < 0.0f)
        {
            n = -n;
            distance = -distance;
        }
        float approach = Dot(direction, n);
        // The face can be met first only if the sphere starts clear of the plane and moves towards
        // it. In other cases contact is left to the edges.
        if (distance > radius && approach < -kEpsilon)
        {
            // The gap to the plane divided by the closing speed: a centre 5 above it with radius 1
            // moving straight down arrives at t = 4, at half that speed at t = 8.
            float faceT = (distance - radius) / -approach;
            if (faceT <= best)
            {
                Vector3 touch = origin + direction * faceT - n * radius;
                Vector3 w = TriangleWeights(touch, a, b, c);
                // The sphere may reach the plane beside the triangle; the contact counts only if
                // the touching point lies within all three edges.
                if (w.x >= 0.0f && w.y >= 0.0f && w.z >= 0.0f)
                {
                    best = faceT;
                    found = true;
                }
            }
        }
    }
    const Vector3* corners[3] = {&a, &b, &c};
    // A sphere meeting an edge is the same as its centre meeting a capsule of that radius around
    // the edge. The capsule's rounded ends cover the corners, and `best` limits each test to
    // contacts no later than those found.
    for (int i = 0; i < 3; ++i)
    {
        float edgeT;
        if (RayCapsule(origin, direction, *corners[i], *corners[(i + 1) % 3], radius, best, edgeT) && edgeT <= best)
        {
            best = edgeT;
            found = true;
        }
    }
    // Without a hit this is just `maxT`, so it has meaning only when the result is true.
    t = best;
    return found;
}

void MeshNearest(const WorldShape& shape, const Vector3& point, Vector3& nearest, int& triangle)
{
    float bestSqr = Mathf::Infinity;
    // With no triangles to visit the results stay like this: index -1 and the query point itself.
    triangle = -1;
    nearest = point;
    // Passing the mesh's full bounds visits its triangles at large, so the cost grows with the
    // size of the mesh. SphereSweepShape therefore calls this once for its final contact, not per
    // triangle.
    ForTrianglesNear(shape, shape.bounds.Min(), shape.bounds.Max(),
                     [&](const Vector3& a, const Vector3& b, const Vector3& c, int index)
                     {
                         Vector3 q = ClosestPointOnTriangle(point, a, b, c);
                         float d = SqrMagnitude(q - point);
                         if (d < bestSqr)
                         {
                             bestSqr = d;
                             nearest = q;
                             triangle = index;
                         }
                         return true;
                     });
}

} // namespace

Vector3 ClosestPointOnSegment(const Vector3& point, const Vector3& a, const Vector3& b)
{
    Vector3 ab = b - a;
    float length = SqrMagnitude(ab);
    // The two ends coincide, so the division below would be by about zero and either end will do.
    if (length < 1e-12f)
        return a;
    // The fraction is clamped because the nearest point on the endless line may lie past an end.
    float t = Mathf::Clamp01(Dot(point - a, ab) / length);
    return a + ab * t;
}

// Finds which region around the triangle holds the point, corner, edge or face, from dot products,
// and each region has its own formula. The order counts: the face formula at the end is valid only
// after the corners and edges have been ruled out.
Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c)
{
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a;
    Vector3 bp = p - b;
    float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return b;
    float vc = d1 * d4 - d3 * d2;
    // Beside edge ab. With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,0), d1 is 4, d3 is -12 and
    // vc is -128, so the fraction is 4 / 16 and the answer (1,0,0).
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    // Beside edge bc. Both differences are lengths along that edge, measured from b and from c, so
    // their share of the sum is the fraction from b.
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // The projection falls inside the triangle, and va, vb and vc are its corner weights before
    // scaling to a sum of 1.
    float denominator = 1.0f / (va + vb + vc);
    float v = vb * denominator, w = vc * denominator;
    return a + ab * v + ac * w;
}

// Tests the side wall as an endless cylinder cut to the segment, then a sphere at each end, and
// keeps the earliest. The direction must be a unit vector. An origin inside the wall gives no side
// hit, so callers rule out such starts first.
bool RayCapsule(const Vector3& origin, const Vector3& direction, const Vector3& a, const Vector3& b, float radius,
                float maxT, float& t)
{
    bool found = false;
    float best = maxT;
    Vector3 axis = b - a;
    float length = Magnitude(axis);
    if (length > 1e-6f)
    {
        Vector3 n = axis / length;
        Vector3 m = origin - a;
        // Taking out the part along the axis leaves a flat problem: a ray against a circle of the
        // capsule's radius.
        Vector3 mPerp = m - n * Dot(m, n);
        Vector3 dPerp = direction - n * Dot(direction, n);
        float qa = Dot(dPerp, dPerp);
        float qb = 2.0f * Dot(mPerp, dPerp);
        float qc = Dot(mPerp, mPerp) - radius * radius;
        // A ray parallel to the axis cannot cross the side wall, so only the end spheres can be
        // met.
        if (qa > 1e-12f)
        {
            float discriminant = qb * qb - 4.0f * qa * qc;
            if (discriminant >= 0.0f)
            {
                // The smaller root is the entry. For a capsule from (0,0,0) to (0,2,0) of radius
                // 0.5 and a ray from (-3,1,0) along +X, qa is 1, qb -6 and qc 8.75, which gives t1
                // = 2.5.
                float t1 = (-qb - std::sqrt(discriminant)) / (2.0f * qa);
                if (t1 >= 0.0f && t1 <= best)
                {
                    // Where along the axis the wall is met; beyond either end the cylinder is not
                    // part of the capsule.
                    float s = Dot(origin + direction * t1 - a, n);
                    if (s >= 0.0f && s <= length)
                    {
                        best = t1;
                        found = true;
                    }
                }
            }
        }
    }
    float sphereT;
    // Passing the best distance so far as the limit means an end sphere replaces the side hit only
    // when it is met no later.
    if (RaySphere(origin, direction, a, radius, best, sphereT) && sphereT <= best)
    {
        best = sphereT;
        found = true;
    }
    if (RaySphere(origin, direction, b, radius, best, sphereT) && sphereT <= best)
    {
        best = sphereT;
        found = true;
    }
    t = best;
    return found;
}

// Places a collider's own description in the world once, so the queries need no object transform.
// For a mesh it keeps plain pointers to the build and to the mesh data, and both must stay alive
// as long as the result is used.
WorldShape MakeWorldShape(const ColliderShape& shape, const MeshBuild* mesh, const Vector3& objectPosition,
                          const Quaternion& objectRotation, const Vector3& objectScale)
{
    WorldShape world;
    world.kind = shape.kind;
    world.rotation = objectRotation;
    // The offset is scaled in the object's frame before it is turned, so it follows an object that
    // is stretched along its own axes.
    world.center = objectPosition + objectRotation * (shape.center * objectScale);
    Vector3 absScale = glm::abs(objectScale);
    switch (shape.kind)
    {
    case ColliderShape::Kind::Box:
        // The absolute value keeps half sizes non-negative under a mirrored scale, which the clamp
        // and slab tests depend on.
        world.halfExtents = glm::abs(shape.size * objectScale) * 0.5f;
        break;
    case ColliderShape::Kind::Sphere:
        // A sphere stays a sphere under uneven scale, so it takes the largest factor: radius 1
        // with scale (1,3,2) becomes 3.
        world.radius = std::fabs(shape.radius) * MaxComponent(absScale);
        break;
    case ColliderShape::Kind::Capsule:
    {
        int axis = std::clamp(shape.direction, 0, 2);
        // The radius grows with the larger of the two scales across the capsule's axis.
        float other = std::max(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]);
        world.radius = std::fabs(shape.radius) * other;
        // The height includes both caps, so the radius is taken off its half. Height 2, radius 0.5
        // and scale 3 along the axis give 3 - 0.5 = 2.5. A capsule no taller than its width gets
        // 0, and its two points coincide.
        float halfSegment = std::max(0.0f, std::fabs(shape.height) * absScale[axis] * 0.5f - world.radius);
        Vector3 localAxis(0.0f);
        localAxis[axis] = 1.0f;
        Vector3 worldAxis = objectRotation * localAxis;
        world.a = world.center - worldAxis * halfSegment;
        world.b = world.center + worldAxis * halfSegment;
        break;
    }
    case ColliderShape::Kind::Mesh:
        // Replaces the centre set above, so the shape's offset has no effect on a mesh.
        world.center = objectPosition;
        // The sign is kept here, so a mirrored object mirrors its triangles.
        world.scale = objectScale;
        world.mesh = mesh;
        world.meshData = shape.mesh.get();
        break;
    }
    // Has to come last, since it reads the fields set above for the shape's kind.
    world.bounds = ComputeBounds(world);
    return world;
}

Bounds ComputeBounds(const WorldShape& shape)
{
    switch (shape.kind)
    {
    case ColliderShape::Kind::Box:
    {
        Matrix3x3 r = glm::mat3_cast(shape.rotation);
        Vector3 extents(0.0f);
        // A column of the matrix is a turned box axis, and its absolute value times the half size
        // is what it adds along each world axis. The sum is the smallest upright box around the
        // turned one.
        for (int i = 0; i < 3; ++i)
            extents += glm::abs(r[i]) * shape.halfExtents[i];
        return {shape.center, extents};
    }
    case ColliderShape::Kind::Sphere:
        return {shape.center, Vector3(shape.radius)};
    case ColliderShape::Kind::Capsule:
        return Bounds::FromMinMax(Min(shape.a, shape.b) - Vector3(shape.radius),
                                  Max(shape.a, shape.b) + Vector3(shape.radius));
    case ColliderShape::Kind::Mesh:
    {
        // Uses the mesh data and not its build, so a mesh has bounds even where `mesh` is null.
        // Without data they shrink to a point.
        if (shape.meshData == nullptr)
            return {shape.center, Vector3(0.0f)};
        const Vector3& min = shape.meshData->LocalMin();
        const Vector3& max = shape.meshData->LocalMax();
        Vector3 worldMin(Mathf::Infinity), worldMax(-Mathf::Infinity);
        // Maps all eight corners, as a turn or mirrored scale can make any of them an extreme. The
        // result encloses the mesh but may be looser than its vertices need.
        for (int i = 0; i < 8; ++i)
        {
            Vector3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
            Vector3 world = shape.center + shape.rotation * (corner * shape.scale);
            worldMin = Min(worldMin, world);
            worldMax = Max(worldMax, world);
        }
        return Bounds::FromMinMax(worldMin, worldMax);
    }
    }
    return {};
}

// Needs a unit direction, so that t is a distance in the world. `hit` is written only on success,
// and solid shapes are not hit from inside.
bool RayShape(const WorldShape& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
              bool hitBackfaces, ShapeHit& hit)
{
    float t = 0.0f;
    switch (shape.kind)
    {
    case ColliderShape::Kind::Sphere:
    {
        // RaySphere would report a hit at 0 for an origin inside, so that case is refused first.
        if (SqrMagnitude(origin - shape.center) <= shape.radius * shape.radius)
            return false;
        if (!RaySphere(origin, direction, shape.center, shape.radius, maxDistance, t))
            return false;
        hit.distance = t;
        hit.point = origin + direction * t;
        hit.normal = Normalize(hit.point - shape.center);
        return true;
    }
    case ColliderShape::Kind::Capsule:
    {
        // The origin is inside the capsule when it lies within a radius of the axis segment.
        Vector3 axisPoint = ClosestPointOnSegment(origin, shape.a, shape.b);
        if (SqrMagnitude(origin - axisPoint) <= shape.radius * shape.radius)
            return false;
        if (!RayCapsule(origin, direction, shape.a, shape.b, shape.radius, maxDistance, t))
            return false;
        hit.distance = t;
        hit.point = origin + direction * t;
        // The normal runs from the nearest axis point to the hit, which is right for the side and
        // the caps alike.
        hit.normal = Normalize(hit.point - ClosestPointOnSegment(hit.point, shape.a, shape.b));
        return true;
    }
    case ColliderShape::Kind::Box:
    {
        Quaternion inverse = Inverse(shape.rotation);
        Vector3 localOrigin = inverse * (origin - shape.center);
        Vector3 localDirection = inverse * direction;
        int axis;
        // Turning the ray does not change its length, so t is still a world distance. An axis of
        // -1 marks an origin inside the box.
        if (!RaySlab(localOrigin, localDirection, shape.halfExtents, maxDistance, t, axis) || axis < 0)
            return false;
        Vector3 localNormal(0.0f);
        // The entered face looks against the ray: moving towards +X it comes in through the -X
        // face, so the normal is -1 on that axis.
        localNormal[axis] = localDirection[axis] > 0.0f ? -1.0f : 1.0f;
        hit.distance = t;
        hit.point = origin + direction * t;
        hit.normal = shape.rotation * localNormal;
        return true;
    }
    case ColliderShape::Kind::Mesh:
    {
        if (shape.mesh == nullptr)
            return false;
        const Vector3 scale = shape.scale;
        if (std::fabs(scale.x) < kEpsilon || std::fabs(scale.y) < kEpsilon || std::fabs(scale.z) < kEpsilon)
            return false;
        float length = std::min(maxDistance, 1e5f);
        Quaternion inverse = Inverse(shape.rotation);
        // These local end points only guide Bullet through the mesh. The exact test runs on world
        // triangles, because the scale would distort distances and normals in the mesh's frame.
        Vector3 from = (inverse * (origin - shape.center)) / scale;
        Vector3 to = (inverse * (origin + direction * length - shape.center)) / scale;
        struct Callback : btTriangleCallback
        {
            const WorldShape* Shape;
            Vector3 Origin, Direction;
            float Best;
            bool Backfaces;
            bool Found = false;
            ShapeHit Result;
            void processTriangle(btVector3* triangle, int, int triangleIndex) override
            {
                Vector3 w[3];
                for (int k = 0; k < 3; ++k)
                    w[k] = Shape->center + Shape->rotation * (ToEngine(triangle[k]) * Shape->scale);
                float t;
                Vector3 weights;
                // Triangles arrive in no promised order, so each accepted hit lowers the limit for
                // those after it.
                if (!RayTriangle(Origin, Direction, w[0], w[1], w[2], t, weights) || t > Best)
                    return;
                Vector3 normal = Normalize(Cross(w[1] - w[0], w[2] - w[0]));
                bool front = Dot(Direction, normal) < 0.0f;
                // Checked before the hit is stored, so a skipped back face does not hide a front
                // face further along the ray.
                if (!front && !Backfaces)
                    return;
                Best = t;
                Found = true;
                Result.distance = t;
                Result.point = Origin + Direction * t;
                // Flipped for a back face, so the reported normal points against the ray.
                Result.normal = front ? normal : -normal;
                Result.triangle = triangleIndex;
                Result.barycentric = weights;
            }
        } callback;
        callback.Shape = &shape;
        callback.Origin = origin;
        callback.Direction = direction;
        callback.Best = length;
        callback.Backfaces = hitBackfaces;
        shape.mesh->shape->performRaycast(&callback, ToBullet(from), ToBullet(to));
        if (!callback.Found)
            return false;
        hit = callback.Result;
        return true;
    }
    }
    return false;
}

// Contact counts as overlap. Spheres, capsules and boxes are solid, but a mesh is only its
// surface: a sphere inside a closed mesh that touches no triangle does not overlap it.
bool SphereOverlapsShape(const WorldShape& shape, const Vector3& center, float radius)
{
    switch (shape.kind)
    {
    case ColliderShape::Kind::Sphere:
        return SqrMagnitude(center - shape.center) <= (radius + shape.radius) * (radius + shape.radius);
    case ColliderShape::Kind::Capsule:
    {
        float r = radius + shape.radius;
        return SqrMagnitude(center - ClosestPointOnSegment(center, shape.a, shape.b)) <= r * r;
    }
    case ColliderShape::Kind::Box:
        return SqrDistancePointBox(center, shape.center, shape.rotation, shape.halfExtents) <= radius * radius;
    case ColliderShape::Kind::Mesh:
    {
        bool overlaps = false;
        ForTrianglesNear(shape, center - Vector3(radius), center + Vector3(radius),
                         [&](const Vector3& a, const Vector3& b, const Vector3& c, int)
                         {
                             // Assigned afresh for each triangle, which works because the walk
                             // stops at the first overlap and so the last value written is the
                             // answer.
                             overlaps =
                                 SqrMagnitude(ClosestPointOnTriangle(center, a, b, c) - center) <= radius * radius;
                             return !overlaps;
                         });
        return overlaps;
    }
    }
    return false;
}

// Expects half sizes of zero or more and a unit rotation, as OverlapBox prepares them.
bool BoxOverlapsShape(const WorldShape& shape, const Vector3& center, const Vector3& halfExtents,
                      const Quaternion& rotation)
{
    switch (shape.kind)
    {
    case ColliderShape::Kind::Sphere:
        // The roles are swapped: the collider's sphere is measured against the query box.
        return SqrDistancePointBox(shape.center, center, rotation, halfExtents) <= shape.radius * shape.radius;
    case ColliderShape::Kind::Capsule:
        return SqrDistanceSegmentBox(shape.a, shape.b, center, rotation, halfExtents) <= shape.radius * shape.radius;
    case ColliderShape::Kind::Box:
        return BoxesOverlap(center, rotation, halfExtents, shape.center, shape.rotation, shape.halfExtents);
    case ColliderShape::Kind::Mesh:
    {
        Matrix3x3 r = glm::mat3_cast(rotation);
        Vector3 extents(0.0f);
        // The upright world box around the turned query box, needed because ForTrianglesNear takes
        // its region as a minimum and a maximum.
        for (int i = 0; i < 3; ++i)
            extents += glm::abs(r[i]) * halfExtents[i];
        bool overlaps = false;
        ForTrianglesNear(shape, center - extents, center + extents,
                         [&](const Vector3& a, const Vector3& b, const Vector3& c, int)
                         {
                             overlaps = BoxTriangleOverlap(center, rotation, halfExtents, a, b, c);
                             return !overlaps;
                         });
        return overlaps;
    }
    }
    return false;
}

// Handles a start in contact first, then moves the sphere's centre as a ray against the shape
// grown by the radius. The tests below depend on that first step, since they expect a start
// outside the shape.
bool SphereSweepShape(const WorldShape& shape, const Vector3& origin, float radius, const Vector3& direction,
                      float maxDistance, ShapeHit& hit)
{
    if (SphereOverlapsShape(shape, origin, radius))
    {
        // A sphere already touching has no direction of arrival, so the normal is simply opposed
        // to the motion. For a mesh no triangle index is set here.
        hit.distance = 0.0f;
        hit.normal = -direction;
        hit.point = ClosestPointOnShape(shape, origin);
        return true;
    }
    float t = 0.0f;
    switch (shape.kind)
    {
    case ColliderShape::Kind::Sphere:
    {
        // With a collider of radius 1 at 10 and a swept radius of 0.5, the centre stops at 8.5 and
        // the contact point lies at 9.
        if (!RaySphere(origin, direction, shape.center, shape.radius + radius, maxDistance, t))
            return false;
        Vector3 c = origin + direction * t;
        hit.distance = t;
        hit.normal = Normalize(c - shape.center);
        hit.point = shape.center + hit.normal * shape.radius;
        return true;
    }
    case ColliderShape::Kind::Capsule:
    {
        if (!RayCapsule(origin, direction, shape.a, shape.b, shape.radius + radius, maxDistance, t))
            return false;
        Vector3 c = origin + direction * t;
        Vector3 q = ClosestPointOnSegment(c, shape.a, shape.b);
        hit.distance = t;
        hit.normal = Normalize(c - q);
        // The ray met the grown capsule; stepping out from the axis by the shape's own radius
        // brings the point back to its real surface.
        hit.point = q + hit.normal * shape.radius;
        return true;
    }
    case ColliderShape::Kind::Box:
    {
        Quaternion inverse = Inverse(shape.rotation);
        Vector3 o = inverse * (origin - shape.center);
        Vector3 d = inverse * direction;
        const Vector3& h = shape.halfExtents;
        int axis;
        // The grown box has square edges where the true outline is rounded, so this time can be
        // too early there. A centre may even start inside such a corner without contact, which
        // gives t = 0 and is sorted out below.
        if (!RaySlab(o, d, h + Vector3(radius), maxDistance, t, axis))
            return false;
        Vector3 p = o + d * t;
        int below = 0, above = 0;
        // Notes on which side of the original box the entry point lies, one bit per axis. With
        // half sizes 1, the point (-1.2, 1.3, 0) gives below = 1 and above = 2, so two axes are
        // outside.
        for (int i = 0; i < 3; ++i)
        {
            if (p[i] < -h[i])
                below |= 1 << i;
            if (p[i] > h[i])
                above |= 1 << i;
        }
        int outside = below | above;
        int count = (outside & 1) + ((outside >> 1) & 1) + ((outside >> 2) & 1);
        // Outside on one axis only, the centre is over a face, where the grown box is right and t
        // stands.
        if (count >= 2)
        {
            // Edge or corner region: the sphere meets the rounded edges, if anything.
            Vector3 corner;
            // An axis that is not outside gets the low side as a placeholder, which the edge set
            // up below overrides.
            for (int i = 0; i < 3; ++i)
                corner[i] = (below >> i) & 1 ? -h[i] : ((above >> i) & 1 ? h[i] : -h[i]);
            // Starts from the full distance and not from t, because the rounded edge is met at or
            // after the entry into the square box.
            float best = maxDistance;
            bool found = false;
            for (int i = 0; i < 3; ++i)
            {
                // Two axes outside leave a single edge, along the third axis. With three outside,
                // the point is at a corner and the three edges meeting there are tried.
                if (count == 2 && ((outside >> i) & 1))
                    continue;
                Vector3 start = corner, end = corner;
                if (count == 2)
                {
                    // Runs over the full length of the box along the free axis; in the corner case
                    // the edge goes from this corner to the opposite end.
                    start[i] = -h[i];
                    end[i] = h[i];
                }
                else
                    end[i] = -corner[i];
                float edgeT;
                if (RayCapsule(o, d, start, end, radius, best, edgeT) && edgeT <= best)
                {
                    best = edgeT;
                    found = true;
                }
            }
            if (!found)
                return false;
            t = best;
        }
        Vector3 c = o + d * t;
        // The contact is the box point nearest to the sphere's centre, so the same formula serves
        // faces, edges and corners.
        Vector3 q = ClampToBox(c, h);
        hit.distance = t;
        hit.normal = shape.rotation * Normalize(c - q);
        hit.point = shape.center + shape.rotation * q;
        return true;
    }
    case ColliderShape::Kind::Mesh:
    {
        // The cap keeps the end point, and with it the search box, finite when the given distance
        // is infinite.
        float length = std::min(maxDistance, 1e5f);
        Vector3 end = origin + direction * length;
        Vector3 min = Min(origin, end) - Vector3(radius);
        Vector3 max = Max(origin, end) + Vector3(radius);
        float best = length;
        bool found = false;
        int bestTriangle = -1;
        ForTrianglesNear(shape, min, max,
                         [&](const Vector3& a, const Vector3& b, const Vector3& c, int index)
                         {
                             float triangleT;
                             // The current best serves as each triangle's limit, so a later
                             // triangle has to be met no later than those before it.
                             if (SphereSweepTriangle(origin, radius, direction, best, a, b, c, triangleT) &&
                                 triangleT <= best)
                             {
                                 best = triangleT;
                                 found = true;
                                 bestTriangle = index;
                             }
                             return true;
                         });
        if (!found)
            return false;
        Vector3 c = origin + direction * best;
        Vector3 nearest;
        int triangle;
        // The sweep yields only a time and a triangle, so the touching point is looked up from the
        // centre's final position, and the normal runs from that point to the centre.
        MeshNearest(shape, c, nearest, triangle);
        hit.distance = best;
        hit.point = nearest;
        hit.normal = Normalize(c - nearest);
        hit.triangle = bestTriangle;
        return true;
    }
    }
    return false;
}

// For solid shapes a point inside is its own nearest point. A mesh has no inside here, so the
// answer lies on one of its triangles, or is the point itself if there are none.
Vector3 ClosestPointOnShape(const WorldShape& shape, const Vector3& point)
{
    switch (shape.kind)
    {
    case ColliderShape::Kind::Sphere:
    {
        Vector3 offset = point - shape.center;
        float distance = Magnitude(offset);
        // Returning here also protects the division below: beyond this the distance is greater
        // than the radius and so not zero.
        if (distance <= shape.radius)
            return point;
        return shape.center + offset / distance * shape.radius;
    }
    case ColliderShape::Kind::Capsule:
    {
        Vector3 axisPoint = ClosestPointOnSegment(point, shape.a, shape.b);
        Vector3 offset = point - axisPoint;
        float distance = Magnitude(offset);
        if (distance <= shape.radius)
            return point;
        return axisPoint + offset / distance * shape.radius;
    }
    case ColliderShape::Kind::Box:
    {
        Vector3 local = ToLocal(shape, point);
        return shape.center + shape.rotation * ClampToBox(local, shape.halfExtents);
    }
    case ColliderShape::Kind::Mesh:
    {
        Vector3 nearest;
        int triangle;
        MeshNearest(shape, point, nearest, triangle);
        return nearest;
    }
    }
    return point;
}

} // namespace Engine::Detail

namespace Engine::Detail
{

namespace
{

// One convex piece a capsule is tested against: a box, sphere or capsule collider, or one
// triangle of a mesh.
struct ConvexPiece
{
    // A mesh must not be given here as a whole: the searches below rely on the piece being convex,
    // which is why meshes are taken apart into triangles.
    const WorldShape* shape = nullptr; // null for a triangle
    Vector3 a{0.0f}, b{0.0f}, c{0.0f};
};

Vector3 NearestOnPiece(const ConvexPiece& piece, const Vector3& point)
{
    if (piece.shape == nullptr)
        return ClosestPointOnTriangle(point, piece.a, piece.b, piece.c);
    return ClosestPointOnShape(*piece.shape, point);
}

// Distance from segment [a, b] to the piece, with the nearest points on both. The distance to
// a convex set is convex along a segment, so a golden-section search finds its minimum.
float SegmentPieceNearest(const ConvexPiece& piece, const Vector3& a, const Vector3& b, Vector3& onSegment,
                          Vector3& onPiece)
{
    // Squared distances have their minimum in the same place as plain ones and save a root per
    // evaluation.
    auto f = [&](float t)
    {
        Vector3 p = a + (b - a) * t;
        return SqrMagnitude(NearestOnPiece(piece, p) - p);
    };
    float lo = 0.0f, hi = 1.0f;
    GoldenSectionNarrow(f, 40, lo, hi);
    float best = (lo + hi) * 0.5f;
    float bestValue = f(best);
    // The search only closes in on the ends, so a minimum right at one of them is checked for
    // directly. On a tie the inner point is kept.
    for (float end : {0.0f, 1.0f})
    {
        float value = f(end);
        if (value < bestValue)
        {
            best = end;
            bestValue = value;
        }
    }
    onSegment = a + (b - a) * best;
    onPiece = NearestOnPiece(piece, onSegment);
    // The distance from the capsule's axis, not its surface: callers compare it with the radius or
    // subtract that. It is 0 where the axis enters a solid piece.
    return std::sqrt(bestValue);
}

// Sweeps a capsule that starts clear of the piece. Each step moves it up to the plane through
// the nearest points, which the piece lies wholly behind, so no contact is ever stepped over.
bool CapsuleSweepPiece(const ConvexPiece& piece, const Vector3& point0, const Vector3& point1, float radius,
                       const Vector3& direction, float maxT, ShapeHit& hit)
{
    constexpr float kTouch = 1e-5f;
    float t = 0.0f;
    for (int i = 0; i < 64; ++i)
    {
        Vector3 onSegment, onPiece;
        Vector3 offset = direction * t;
        // The space left between the capsule's surface and the piece at this point of the sweep.
        float gap = SegmentPieceNearest(piece, point0 + offset, point1 + offset, onSegment, onPiece) - radius;
        Vector3 normal = Normalize(onSegment - onPiece);
        // The steps close in on the contact without having to land on it exactly, so a tiny
        // remaining gap counts as touching.
        if (gap <= kTouch)
        {
            hit.distance = t;
            hit.point = onPiece;
            // If the axis itself meets the piece, the nearest points coincide and give no
            // direction, so the normal falls back to facing the motion.
            hit.normal = SqrMagnitude(normal) > 0.0f ? normal : -direction;
            return true;
        }
        // How much of each unit moved goes towards the plane. At zero or below, the capsule slides
        // along it or moves away and can never reach the piece behind it.
        float closing = -Dot(normal, direction);
        if (closing <= 1e-6f)
            return false;
        // A gap of 4 closing at 0.5 per unit advances by 8. That reaches the plane and not
        // necessarily the piece, so the nearest points are found again from there.
        t += gap / closing;
        if (t > maxT)
            return false;
    }
    // The number of steps is bounded; a sweep that has not come within the tolerance by then
    // counts as a miss.
    return false;
}

// Whether the capsule touches the shape; `touch` gets the shape point nearest to its axis.
bool CapsuleTouches(const WorldShape& shape, const Vector3& point0, const Vector3& point1, float radius, Vector3* touch)
{
    Vector3 onSegment, onPiece;
    if (shape.kind != ColliderShape::Kind::Mesh)
    {
        ConvexPiece piece{&shape};
        if (SegmentPieceNearest(piece, point0, point1, onSegment, onPiece) > radius)
            return false;
        if (touch != nullptr)
            *touch = onPiece;
        return true;
    }
    bool touches = false;
    ForTrianglesNear(shape, Min(point0, point1) - Vector3(radius), Max(point0, point1) + Vector3(radius),
                     [&](const Vector3& a, const Vector3& b, const Vector3& c, int)
                     {
                         ConvexPiece piece{nullptr, a, b, c};
                         // Stopping at the first touching triangle leaves `onPiece` on that
                         // triangle, so for a mesh `touch` is a point of the first one found,
                         // which need not be the nearest of all.
                         touches = SegmentPieceNearest(piece, point0, point1, onSegment, onPiece) <= radius;
                         return !touches;
                     });
    if (touches && touch != nullptr)
        *touch = onPiece;
    return touches;
}

} // namespace

bool CapsuleOverlapsShape(const WorldShape& shape, const Vector3& point0, const Vector3& point1, float radius)
{
    return CapsuleTouches(shape, point0, point1, radius, nullptr);
}

// Tries the cheap and special cases in turn: no length, contact at the start, no motion. Only then
// does it sweep, once for a convex shape and per triangle for a mesh.
bool CapsuleSweepShape(const WorldShape& shape, const Vector3& point0, const Vector3& point1, float radius,
                       const Vector3& direction, float maxDistance, ShapeHit& hit)
{
    // A capsule without length is a sphere; its sweep is exact.
    if (SqrMagnitude(point1 - point0) < 1e-12f)
        return SphereSweepShape(shape, point0, radius, direction, maxDistance, hit);
    Vector3 touch;
    // CapsuleSweepPiece expects a clear start, so contact at the start is answered here, with
    // distance 0 and a normal against the motion.
    if (CapsuleTouches(shape, point0, point1, radius, &touch))
    {
        hit.distance = 0.0f;
        hit.normal = -direction;
        hit.point = touch;
        return true;
    }
    // Without motion only the start could touch, and that has just been ruled out.
    if (SqrMagnitude(direction) == 0.0f)
        return false;
    if (shape.kind != ColliderShape::Kind::Mesh)
        return CapsuleSweepPiece(ConvexPiece{&shape}, point0, point1, radius, direction, maxDistance, hit);

    // An infinite distance times a zero direction component would be NaN and spoil the search box,
    // so the distance is capped first.
    float length = std::min(maxDistance, 1e5f);
    Vector3 offset = direction * length;
    Vector3 min = Min(Min(point0, point1), Min(point0 + offset, point1 + offset)) - Vector3(radius);
    Vector3 max = Max(Max(point0, point1), Max(point0 + offset, point1 + offset)) + Vector3(radius);
    bool found = false;
    ShapeHit best;
    // Doubles as the limit for the first triangle; each accepted hit then shortens the sweep for
    // those that follow.
    best.distance = length;
    ForTrianglesNear(shape, min, max,
                     [&](const Vector3& a, const Vector3& b, const Vector3& c, int index)
                     {
                         ShapeHit candidate;
                         if (CapsuleSweepPiece(ConvexPiece{nullptr, a, b, c}, point0, point1, radius, direction,
                                               best.distance, candidate) &&
                             candidate.distance <= best.distance)
                         {
                             best = candidate;
                             // The piece sweep does not know which triangle it was given, so the
                             // index is added after the copy.
                             best.triangle = index;
                             found = true;
                         }
                         return true;
                     });
    // `hit` is left untouched on a miss, because `best` then holds only the starting limit.
    if (found)
        hit = best;
    return found;
}

} // namespace Engine::Detail
