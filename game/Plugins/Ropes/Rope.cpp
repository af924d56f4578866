#include "Plugins/Ropes/Rope.h"

#include "Plugins/Ropes/IRopeJobAssigner.h"
#include "Plugins/Ropes/IRopeUpdatePostProcessor.h"
#include "Plugins/Ropes/IRopeUpdatePreProcessor.h"

#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"

#include "engine/serialization/Archive.h"

namespace Velmora::Cordelle
{

BIRDTOWN_REGISTER_COMPONENT(Rope)

namespace
{
constexpr const char* RopeAccessMessage =
    "This method using native data that cannot be accessed before simulation done. Call it from an "
    "IRopeUpdatePreProcessor or from the physics step instead.";
}

void Rope::SimulationSettings::Serialize(Engine::Archive& archive)
{
    archive.Field("enabled", enabled);
    archive.Field("resolution", resolution);
    archive.Field("massPerMeter", massPerMeter);
    archive.Field("stiffness", stiffness);
    archive.Field("energyLoss", energyLoss);
    archive.Field("lengthMultiplier", lengthMultiplier);
    archive.Field("gravityMultiplier", gravityMultiplier);
    archive.Field("gravity", gravity);
    archive.Field("substeps", substeps);
    archive.Field("solverIterations", solverIterations);
}

void Rope::CollisionSettings::Serialize(Engine::Archive& archive)
{
    archive.Field("enabled", enabled);
    archive.Field("influenceRigidbodies", influenceRigidbodies);
    archive.Field("stride", stride);
    archive.Field("friction", friction);
    archive.Field("collisionMargin", collisionMargin);
    archive.Field("ignoreLayers", ignoreLayers);
    archive.Field("selfCollision", selfCollision);
    archive.Field("selfCollisionRadius", selfCollisionRadius);
    archive.Field("ropesToCollide", ropesToCollide);
}

Rope::Rope() : _dataGuard(RopeAccessMessage) {}
Rope::~Rope() = default;

void Rope::Construct(OverlapSphereFactory* overlapSphereFactory)
{
    _overlapSphereFactory = overlapSphereFactory;
}

void Rope::Serialize(Engine::Archive& archive)
{
    archive.Field("ropeRenderer", ropeRenderer);
    archive.Field("radius", radius);
    archive.Field("isLoop", isLoop);
    archive.Field("spawnPoints", spawnPoints);
    archive.Field("interpolation", interpolation);
    archive.Field("ropePreProcessors", ropePreProcessors);
    archive.Field("ropePostProcessors", ropePostProcessors);
    archive.Field("simulation", simulation);
    archive.Field("collisions", collisions);
}

void Rope::Start() {}
void Rope::OnEnable() {}
void Rope::OnDisable() {}
void Rope::OnDestroy() {}
void Rope::LateUpdate() {}
bool Rope::Initialize()
{
    return _initialized;
}
Measurements Rope::GetMeasurements()
{
    return _measurements;
}
bool Rope::IsChanged()
{
    return false;
}
Engine::JobHandle Rope::UpdateRope(const Engine::JobHandle& handle)
{
    return handle;
}
void Rope::AddRopeJob(IRopeJobAssigner& ropePostProcessor)
{
    _jobsToAssign.push_back(&ropePostProcessor);
}
void Rope::RemoveRopeJob(IRopeJobAssigner&) {}
void Rope::InsertRopePreProcessor(Engine::Behaviour&, int) {}
void Rope::InsertRopePostProcessor(Engine::Behaviour&, int) {}
void Rope::UpdatePostProcessors() {}
void Rope::PushSpawnPoint() {}
void Rope::PopSpawnPoint() {}
int Rope::GetParticleIndexAt(float)
{
    return 0;
}
float Rope::GetScalarDistanceAt(int)
{
    return 0.0f;
}
Engine::Vector3 Rope::GetPositionAt(int, bool)
{
    return {};
}
void Rope::SetPositionAt(int, const Engine::Vector3&) {}
Engine::Vector3 Rope::GetVelocityAt(int)
{
    return {};
}
void Rope::SetVelocityAt(int, const Engine::Vector3&) {}
float Rope::GetMassMultiplierAt(int)
{
    return 0.0f;
}
void Rope::SetMassMultiplierAt(int, float) {}
void Rope::GetClosestParticle(const Engine::Vector3&, int& particleIndex, float& distance)
{
    particleIndex = -1;
    distance = 0.0f;
}
void Rope::GetClosestParticle(const Engine::Ray&, int& particleIndex, float& distance, float& distanceAlongRay)
{
    particleIndex = -1;
    distance = 0.0f;
    distanceAlongRay = 0.0f;
}
void Rope::SetParticleCollisions(int, bool, bool) {}
void Rope::RegisterRigidbodyConnection(int, Engine::Rigidbody&, float, const Engine::Vector3&, float) {}
void Rope::ResetToSpawnCurve() {}
float Rope::GetCurrentLength()
{
    return 0.0f;
}
void Rope::SplitAt(int, std::span<Rope*>) {}
void Rope::SetActive(bool isActive)
{
    simulation.enabled = isActive;
}
void Rope::Dispose() {}
int Rope::CollisionPlaneCount(int) const
{
    return 0;
}
CollisionPlane Rope::GetCollisionPlane(int, int) const
{
    return {};
}

} // namespace Velmora::Cordelle
