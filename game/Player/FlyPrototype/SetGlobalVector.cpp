/*
 * Looks up the ids of the two configured shader names when enabled, then writes both vectors to
 * the render world's globals under those ids each frame. A name changed while the component is
 * enabled is picked up only at the next enable.
 */
#include "Player/FlyPrototype/SetGlobalVector.h"

#include "GeneralTools/SpeedometerSystem/Speedometer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Shader.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(SetGlobalVector)

void SetGlobalVector::Serialize(Engine::Archive& archive)
{
    archive.Field("_speedometer", _speedometer);
    archive.Field("_positionName", _positionName);
    archive.Field("_directionName", _directionName);
    archive.Field("_referenceTransform", _referenceTransform);
}

void SetGlobalVector::OnEnable()
{
    _posHash = Engine::Shader::PropertyToID(_positionName);
    _dirHash = Engine::Shader::PropertyToID(_directionName);
}

void SetGlobalVector::Update()
{
    Engine::PropertySheet& globals = Engine::RenderWorld::Of(GetRuntime()).Globals();
    // Without a reference object the position is not written, so the global keeps its last value,
    // while the direction is written every frame.
    if (const Engine::Transform* reference = _referenceTransform.Get())
    {
        Engine::Vector3 position = reference->GetPosition();
        globals.SetVector(_posHash, Engine::Vector4(position, 0.0f));
    }
    // A meter that is gone or not yet measured reads as no movement.
    Engine::Vector3 direction{0.0f};
    if (const Speedometer* speedometer = _speedometer.Get())
        direction = speedometer->DirectionGlobal();
    globals.SetVector(_dirHash, Engine::Vector4(direction, 0.0f));
}
