#pragma once
// Small value types shared by the physics layer and its callers: force modes, query options,
// hit records and contact points. Plain values; any thread may copy them. Units: metres,
// seconds, kilograms, radians per second for angular velocities.

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <utility>

namespace Engine
{

class Collider;
class Rigidbody;
class ArticulationBody;
class Transform;

// How AddForce and its relatives treat their argument.
enum class ForceMode
{
    Force,          // newtons, spread over the next step, mass matters
    Acceleration,   // metres per second squared over the next step, mass ignored
    Impulse,        // newton seconds, at once, mass matters
    VelocityChange, // metres per second, at once, mass ignored
};

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction
{
    UseGlobal, // as the runtime's Physics::QueriesHitTriggers says
    Ignore,
    Collide,
};

// Whether a query reports triangles of mesh colliders seen from behind.
enum class QueryBackfaceInteraction
{
    UseGlobal, // as the runtime's Physics::QueriesHitBackfaces says
    Ignore,
    Hit,
};

// Who advances the simulation.
enum class SimulationMode
{
    FixedUpdate, // the frame loop's physics step does, once per fixed step
    Script,      // only Physics::Simulate does
};

// How two colliders' friction or bounciness are combined; the higher of the two modes wins.
enum class PhysicMaterialCombine
{
    Average = 0,
    Minimum = 1,
    Multiply = 2,
    Maximum = 3,
};
inline std::span<const std::pair<PhysicMaterialCombine, const char*>> EnumNames(PhysicMaterialCombine)
{
    static constexpr std::pair<PhysicMaterialCombine, const char*> names[] = {
        {PhysicMaterialCombine::Average, "Average"},
        {PhysicMaterialCombine::Minimum, "Minimum"},
        {PhysicMaterialCombine::Multiply, "Multiply"},
        {PhysicMaterialCombine::Maximum, "Maximum"},
    };
    return names;
}

// Axes a rigid body may not move or turn along (world axes).
enum RigidbodyConstraints : uint32_t
{
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

namespace LayerMasks
{
inline constexpr int IgnoreRaycastLayer = 2;
inline constexpr int AllLayers = -1;
// Every layer but "Ignore Raycast": what queries use unless told otherwise.
inline constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
} // namespace LayerMasks

// What a Physics query asks for beyond its geometry. The default, QueryFilter{}, asks for the
// query's own layer default (every layer but "Ignore Raycast" for casts and checks, every layer
// for overlaps) and for the global trigger and back-face settings of the caller's runtime, read
// when the query runs. Write it positionally ({mask}, {mask, triggers}): GCC 12 warns about
// designated initializers that leave members out.
struct QueryFilter
{
    // Bit n picks layer n; empty for the query's own default.
    std::optional<int> layerMask;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
    QueryBackfaceInteraction backfaces = QueryBackfaceInteraction::UseGlobal;
};

// A query's filter with the layer default and the back-face setting resolved: what the worlds
// and the batched queries take.
struct QueryParameters
{
    int layerMask = LayerMasks::DefaultRaycastLayers;
    QueryTriggerInteraction hitTriggers = QueryTriggerInteraction::UseGlobal;
    // Triangles of mesh colliders seen from behind; false by default as Physics::QueriesHitBackfaces.
    bool hitBackfaces = false;
};

// One ray of a batch, as the arguments of a single Raycast: `direction` need not be unit.
struct RaycastRequest
{
    Vector3 origin{0.0f};
    Vector3 direction{0.0f};
    float maxDistance = std::numeric_limits<float>::infinity();
    QueryParameters parameters;
};

// One hit of a ray or sweep. The refs read null once their objects are destroyed, so hits may
// be kept across steps (batched queries read theirs one step later).
struct RaycastHit
{
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<ArticulationBody> articulationBody;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    // Mesh colliders only: the triangle hit and its interpolated texture coordinate; -1 and zero otherwise.
    int triangleIndex = -1;
    Vector2 textureCoord{0.0f};
    // Interpolation weights of the triangle's three corners at the hit point (mesh colliders).
    Vector3 barycentricCoordinate{0.0f};

    // The body's transform when the collider belongs to one, else the collider's own.
    Transform* GetTransform() const;
};

// One point of a contact between two colliders, seen from the receiving side.
struct ContactPoint
{
    Vector3 point{0.0f};
    // Points from the other collider towards this one.
    Vector3 normal{0.0f};
    // Distance between the surfaces; negative when they overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

inline constexpr float PhysicsInfinity = std::numeric_limits<float>::infinity();

} // namespace Engine
