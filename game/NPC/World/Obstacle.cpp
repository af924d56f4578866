/*
 * Keeps an obstacle's registry entry in step with its enabled state and measures how far it moves
 * between updates.
 */
#include "NPC/World/Obstacle.h"

#include "NPC/World/Obstacles.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(Obstacle)

void Obstacle::Serialize(Engine::Archive& archive)
{
    archive.Field("_radius", _radius);
}

void Obstacle::OnEnable()
{
    if (_obstacles != nullptr)
        _obstacles->Register(*this);
}

void Obstacle::OnDisable()
{
    if (_obstacles != nullptr)
        _obstacles->Unregister(*this);
}

void Obstacle::Update()
{
    Engine::Vector3 position = Position();
    // A per-frame displacement, not divided by time: 0.1 metres in a frame gives 0.1 at any frame
    // rate.
    _velocity = position - _lastPosition;
    _lastPosition = position;
}

Engine::Vector3 Obstacle::Position() const
{
    return GetTransform().GetPosition();
}

} // namespace Velmora::Zoo::Actors
