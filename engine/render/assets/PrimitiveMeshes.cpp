/*
 * Generates the basic shapes from formulas. Shape functions add vertices to a Builder, which
 * orients the triangles by their normals and turns its lists into a Mesh with tangents. For round
 * shapes, WithLevels builds the same shape again with fewer columns and measures how far each
 * outline strays, which decides the screen size it may serve at. Parse and Name convert between
 * types and their names.
 */
#include "engine/render/assets/PrimitiveMeshes.h"

#include "engine/render/assets/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace Engine
{

namespace
{
// Positions, normals and UVs grow together, one entry each per vertex. Add returns the index that
// Triangle and Quad take, so vertices must be added before the triangles that use them.
struct Builder
{
    std::vector<Vector3> Positions;
    std::vector<Vector3> Normals;
    std::vector<Vector2> Uvs;
    std::vector<int> Triangles;

    int Add(const Vector3& p, const Vector3& n, const Vector2& uv)
    {
        Positions.push_back(p);
        Normals.push_back(n);
        Uvs.push_back(uv);
        return static_cast<int>(Positions.size()) - 1;
    }

    // Adds a triangle wound clockwise seen from the side its vertex normals face.
    void Triangle(int a, int b, int c)
    {
        const Vector3& pa = Positions[static_cast<size_t>(a)];
        Vector3 face = Cross(Positions[static_cast<size_t>(b)] - pa, Positions[static_cast<size_t>(c)] - pa);
        // The cross product is near zero when two corners coincide, as where a sphere's row
        // shrinks to its pole. The sine of a float pi is not exactly 0, hence a threshold instead
        // of a test for zero.
        if (SqrMagnitude(face) < 1e-14f)
            return; // degenerate (poles)
        Vector3 hint =
            Normals[static_cast<size_t>(a)] + Normals[static_cast<size_t>(b)] + Normals[static_cast<size_t>(c)];
        // Callers may list corners in either direction: a face pointing against its summed normals
        // has two corners swapped.
        if (Dot(face, hint) < 0.0f)
            std::swap(b, c);
        Triangles.insert(Triangles.end(), {a, b, c});
    }

    // Splits along the diagonal from a to c, so the corners must be given in order around the
    // outline. In a pole row one of the two triangles is dropped and the other remains.
    void Quad(int a, int b, int c, int d)
    {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Positions go first because they size the mesh the other streams must match; tangents come
    // last because they are computed from the normals and UVs.
    std::shared_ptr<Mesh> Build(const char* name)
    {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(Positions);
        mesh->SetNormals(Normals);
        mesh->SetUVs(0, Uvs);
        mesh->SetTriangles(Triangles, 0, true);
        mesh->RecalculateTangents();
        return mesh;
    }
};

constexpr float kPi = std::numbers::pi_v<float>;

// n and up must be perpendicular unit vectors, so that their cross product is one too. Each face
// adds its own four vertices because a cube corner needs a different normal on each face. With n
// (1,0,0) and up (0,1,0), right is (0,0,1) and the first corner is (0.5,-0.5,-0.5).
void CubeFace(Builder& b, const Vector3& n, const Vector3& up, float half)
{
    Vector3 right = Cross(n, up);
    Vector3 c = n * half;
    int bl = b.Add(c - right * half - up * half, n, {0, 0});
    int tl = b.Add(c - right * half + up * half, n, {0, 1});
    int tr = b.Add(c + right * half + up * half, n, {1, 1});
    int br = b.Add(c + right * half - up * half, n, {1, 0});
    b.Quad(bl, tl, tr, br);
}

// A latitude/longitude band of a sphere of `radius` centred at `center`, from polar angle
// theta0 to theta1 (0 = +Y), with `rings` rows; v runs over vRange.
void SphereBand(Builder& b, const Vector3& center, float radius, float theta0, float theta1, int rings, int segments,
                float v0, float v1)
{
    // Remembering the first index lets several bands share one Builder, as in Capsule.
    int start = static_cast<int>(b.Positions.size());
    for (int i = 0; i <= rings; ++i)
    {
        float theta = theta0 + (theta1 - theta0) * static_cast<float>(i) / static_cast<float>(rings);
        // The last column repeats the position of the first but has u = 1 instead of 0; sharing
        // one vertex would squeeze the whole texture backwards into the last column.
        for (int j = 0; j <= segments; ++j)
        {
            float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            float v = v0 + (v1 - v0) * static_cast<float>(i) / static_cast<float>(rings);
            // v is flipped on output: Sphere passes 0 to 1, so the top pole gets 1 and the bottom
            // pole 0.
            b.Add(center + n * radius, n, {static_cast<float>(j) / static_cast<float>(segments), 1.0f - v});
        }
    }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j)
        {
            // A row has segments + 1 vertices. With 24 segments, row 1 column 2 gives a = start +
            // 27, and c = start + 52 lies directly below it.
            int a = start + i * (segments + 1) + j;
            int c = a + segments + 1;
            b.Quad(a, a + 1, c + 1, c);
        }
}

std::shared_ptr<Mesh> Cube()
{
    Builder b;
    CubeFace(b, Vectors::Right, Vectors::Up, 0.5f);
    CubeFace(b, Vectors::Left, Vectors::Up, 0.5f);
    CubeFace(b, Vectors::Forward, Vectors::Up, 0.5f);
    CubeFace(b, Vectors::Back, Vectors::Up, 0.5f);
    // The top and bottom faces need another up vector, since one parallel to the normal would make
    // the cross product zero.
    CubeFace(b, Vectors::Up, Vectors::Forward, 0.5f);
    CubeFace(b, Vectors::Down, Vectors::Back, 0.5f);
    return b.Build("Cube");
}

std::shared_ptr<Mesh> Sphere(int rings, int segments)
{
    Builder b;
    SphereBand(b, Vectors::Zero, 0.5f, 0.0f, kPi, rings, segments, 0.0f, 1.0f);
    return b.Build("Sphere");
}

void CylinderSide(Builder& b, float radius, float y0, float y1, int segments, float v0, float v1)
{
    int start = static_cast<int>(b.Positions.size());
    // Row 0 is the upper edge, at y1 with v1. Unlike SphereBand, v is written as given, without a
    // flip.
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= segments; ++j)
        {
            float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            Vector3 n(std::cos(phi), 0.0f, std::sin(phi));
            b.Add(Vector3(n.x * radius, i == 0 ? y1 : y0, n.z * radius), n,
                  {static_cast<float>(j) / static_cast<float>(segments), i == 0 ? v1 : v0});
        }
    for (int j = 0; j < segments; ++j)
    {
        int a = start + j;
        int c = a + segments + 1;
        b.Quad(a, a + 1, c + 1, c);
    }
}

// Straight sides: rows make no difference.
std::shared_ptr<Mesh> Cylinder(int /*rings*/, int segments)
{
    Builder b;
    CylinderSide(b, 0.5f, -1.0f, 1.0f, segments, 0.0f, 1.0f);
    // The caps do not reuse the side's rim vertices, whose normals point outwards. The half height
    // is 1, so y serves both as the cap's position and as its normal.
    for (float y : {1.0f, -1.0f})
    {
        Vector3 n(0.0f, y, 0.0f);
        int center = b.Add(Vector3(0.0f, y, 0.0f), n, {0.5f, 0.5f});
        int first = static_cast<int>(b.Positions.size());
        for (int j = 0; j <= segments; ++j)
        {
            float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            b.Add(Vector3(std::cos(phi) * 0.5f, y, std::sin(phi) * 0.5f), n,
                  {0.5f + std::cos(phi) * 0.5f, 0.5f + std::sin(phi) * 0.5f});
        }
        for (int j = 0; j < segments; ++j)
            b.Triangle(center, first + j, first + j + 1);
    }
    return b.Build("Cylinder");
}

// `rings` per end cap.
std::shared_ptr<Mesh> Capsule(int rings, int segments)
{
    Builder b;
    // The top band flips 0..0.25 to 1..0.75, the side runs from 0.75 down to 0.25, and the bottom
    // band flips 0.75..1 to 0.25..0, so v falls from pole to pole without a jump.
    SphereBand(b, Vector3(0.0f, 0.5f, 0.0f), 0.5f, 0.0f, kPi * 0.5f, rings, segments, 0.0f, 0.25f);
    CylinderSide(b, 0.5f, -0.5f, 0.5f, segments, 0.25f, 0.75f);
    SphereBand(b, Vector3(0.0f, -0.5f, 0.0f), 0.5f, kPi * 0.5f, kPi, rings, segments, 0.75f, 1.0f);
    return b.Build("Capsule");
}

// Most a coarser form's outline may lie inside the round shape's, in pixels.
constexpr float kMaxOutlineErrorPixels = 0.25f;

// Distance of a point from the core line (or point) of a round shape of radius 0.5.
float FromSphereCentre(const Vector3& p)
{
    return Magnitude(p);
}
float FromCapsuleAxis(const Vector3& p)
{
    // Clamping y finds the nearest point of the core segment: for the tip (0,1,0) that is
    // (0,0.5,0), a distance of 0.5.
    return Magnitude(p - Vector3(0.0f, std::clamp(p.y, -0.5f, 0.5f), 0.0f));
}
float FromCylinderAxis(const Vector3& p)
{
    return Magnitude(Vector3(p.x, 0.0f, p.z));
}

// Deepest the middle of an edge between two points of the round surface lies inside it: where an
// outline drawn from the mesh strays furthest from the true one.
float MaxSag(const Mesh& mesh, float (*fromCore)(const Vector3&))
{
    const std::vector<Vector3>& p = mesh.GetVertices();
    std::vector<int> t = mesh.GetTriangles();
    float sag = 0.0f;
    // Leaves out edges that touch a cylinder's cap centre, which lies on the axis and not on the
    // round surface.
    auto onSurface = [&](const Vector3& v) { return std::abs(fromCore(v) - 0.5f) < 1e-4f; };
    for (size_t i = 0; i < t.size(); ++i)
    {
        const Vector3& a = p[static_cast<size_t>(t[i])];
        // The next corner within the same triangle, wrapping from the third back to the first.
        const Vector3& b = p[static_cast<size_t>(t[i % 3 == 2 ? i - 2 : i + 1])];
        // With 4 columns, neighbouring rim points are 90 degrees apart, so their middle lies 0.5 *
        // cos(45°) = 0.354 from the axis and the sag is about 0.146.
        if (onSurface(a) && onSurface(b))
            sag = std::max(sag, 0.5f - fromCore((a + b) * 0.5f));
    }
    return sag;
}

// The full form (24 columns, `rings` rows over `ringSpan` radians) and coarser ones, each serving
// while its outline stays within kMaxOutlineErrorPixels of the round shape's.
std::shared_ptr<Mesh> WithLevels(std::shared_ptr<Mesh> (*make)(int, int), int rings, float ringSpan,
                                 float (*fromCore)(const Vector3&))
{
    std::shared_ptr<Mesh> full = make(rings, 24);
    std::vector<Mesh::ScreenSizeLevel> levels;
    // Rising column counts put the coarsest form first, the order the levels are kept in. A sphere
    // with 8 columns spaces them pi/4 apart and so gets 4 rows; a span of 0 is raised to 1 row.
    for (int segments : {4, 8, 12, 16, 20})
    {
        // Rows about as far apart as the columns.
        int levelRings =
            std::max(1, static_cast<int>(std::lround(ringSpan / (2.0f * kPi / static_cast<float>(segments)))));
        std::shared_ptr<Mesh> form = make(levelRings, segments);
        float sag = MaxSag(*form, fromCore);
        // Sag is in object units, so the limit divided by it is the scale where the error reaches
        // a quarter pixel: a cylinder with 8 columns sags 0.038 and serves below about 6.6 pixels
        // per unit. The test also avoids dividing by zero.
        if (sag > 0.0f)
            levels.push_back({kMaxOutlineErrorPixels / sag, std::move(form)});
    }
    full->SetScreenSizeLevels(std::move(levels));
    return full;
}

std::shared_ptr<Mesh> Plane()
{
    Builder b;
    const int cells = 10;
    // Ten cells need 11 points per side, 121 in all, spaced one unit apart from -5 to 5.
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
        {
            float u = static_cast<float>(x) / cells;
            float v = static_cast<float>(z) / cells;
            b.Add(Vector3(u * 10.0f - 5.0f, 0.0f, v * 10.0f - 5.0f), Vectors::Up, {u, v});
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
        {
            // Rows are 11 vertices apart: cell x = 2, z = 1 starts at 13 and has corners 13, 24,
            // 25 and 14.
            int a = z * (cells + 1) + x;
            b.Quad(a, a + cells + 1, a + cells + 2, a + 1);
        }
    return b.Build("Plane");
}

std::shared_ptr<Mesh> QuadMesh()
{
    Builder b;
    // The quad is one-sided: its triangles are wound to face the same way as this normal.
    Vector3 n = Vectors::Back;
    int bl = b.Add({-0.5f, -0.5f, 0.0f}, n, {0, 0});
    int tl = b.Add({-0.5f, 0.5f, 0.0f}, n, {0, 1});
    int tr = b.Add({0.5f, 0.5f, 0.0f}, n, {1, 1});
    int br = b.Add({0.5f, -0.5f, 0.0f}, n, {1, 0});
    b.Quad(bl, tl, tr, br);
    return b.Build("Quad");
}
} // namespace

// Builds a new mesh on each call; a round shape takes six builds, the full form and five levels.
std::shared_ptr<Mesh> PrimitiveMeshes::Create(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::Sphere:
        return WithLevels(&Sphere, 16, kPi, &FromSphereCentre);
    case PrimitiveType::Capsule:
        // The row count and span are per end cap, hence a quarter turn instead of the sphere's
        // half turn.
        return WithLevels(&Capsule, 8, kPi * 0.5f, &FromCapsuleAxis);
    case PrimitiveType::Cylinder:
        return WithLevels(&Cylinder, 1, 0.0f, &FromCylinderAxis);
    case PrimitiveType::Cube:
        return Cube();
    case PrimitiveType::Plane:
        return Plane();
    case PrimitiveType::Quad:
        return QuadMesh();
    }
    return Cube();
}

std::optional<PrimitiveType> PrimitiveMeshes::Parse(std::string_view name)
{
    // The match is exact, so "sphere" in lower case gives nullopt. A new type must be added to
    // this list as well as to Name and Create.
    for (PrimitiveType t : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder, PrimitiveType::Cube,
                            PrimitiveType::Plane, PrimitiveType::Quad})
        if (name == Name(t))
            return t;
    return std::nullopt;
}

const char* PrimitiveMeshes::Name(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::Sphere:
        return "Sphere";
    case PrimitiveType::Capsule:
        return "Capsule";
    case PrimitiveType::Cylinder:
        return "Cylinder";
    case PrimitiveType::Cube:
        return "Cube";
    case PrimitiveType::Plane:
        return "Plane";
    case PrimitiveType::Quad:
        return "Quad";
    }
    // A value without a case is named as a cube, in step with the fallback in Create.
    return "Cube";
}

} // namespace Engine
