#include "GeneralTools/VisibilityHelpers/VelocityBasedAreaChanger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(VelocityBasedAreaChanger)

void VelocityBasedAreaChanger::Serialize(Engine::Archive& archive)
{
    archive.Field("rigidbody", rigidbody);
    archive.Field("minScale", minScale);
    archive.Field("maxScale", maxScale);
    archive.Field("minVelocity", minVelocity);
    archive.Field("maxVelocity", maxVelocity);
}

void VelocityBasedAreaChanger::Start()
{
    _minVelSq = minVelocity * minVelocity;
    _maxVelSq = maxVelocity * maxVelocity;
    if (!(_maxVelSq > _minVelSq))
        Engine::Log::Warning("[VelocityBasedAreaChanger] '{}': minVelocity {} is not below maxVelocity {}; the scale "
                             "jumps from minScale to maxScale at {} m/s",
                             GetGameObject().GetName(), minVelocity, maxVelocity, maxVelocity);
}

void VelocityBasedAreaChanger::Update()
{
    const Engine::Rigidbody* body = rigidbody.Get();
    if (body == nullptr)
        return;
    const Engine::Vector3 velocity = body->GetVelocity();
    const float speedSq = Engine::Dot(velocity, velocity);
    float scale = minScale;
    if (_maxVelSq > _minVelSq)
    {
        const float clamped = std::clamp(speedSq, _minVelSq, _maxVelSq);
        scale = minScale + (maxScale - minScale) * (clamped - _minVelSq) / (_maxVelSq - _minVelSq);
    }
    else if (speedSq >= _maxVelSq)
        // An empty speed range has no slope: the scale steps at the one speed given.
        scale = maxScale;
    if (std::abs(_currentScale - scale) < MinScaleChange)
        return;
    _currentScale = scale;
    GetTransform().SetLocalScale(Engine::Vector3(scale));
}
