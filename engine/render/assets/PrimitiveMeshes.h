#pragma once
// Builds the standard primitive meshes: a 1 m cube, a sphere of radius 0.5, a capsule and a
// cylinder 2 m tall with radius 0.5 (along Y), a 10 x 10 m plane facing +Y and a 1 m quad in the
// XY plane facing -Z. All have normals, tangents and UVs; front faces wind clockwise seen from
// outside. The sphere, capsule and cylinder carry coarser screen-size levels for small renderers.
// Stateless, any thread (the meshes are new objects; RenderAssets shares one of each).

#include <memory>
#include <optional>
#include <string_view>

namespace Engine
{

class Mesh;

enum class PrimitiveType
{
    Sphere = 0,
    Capsule = 1,
    Cylinder = 2,
    Cube = 3,
    Plane = 4,
    Quad = 5,
};

class PrimitiveMeshes
{
public:
    PrimitiveMeshes() = delete;

    static std::shared_ptr<Mesh> Create(PrimitiveType type);
    // "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad".
    static std::optional<PrimitiveType> Parse(std::string_view name);
    static const char* Name(PrimitiveType type);
};

} // namespace Engine
