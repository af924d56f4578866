/*
 * Moves a rigidbody back and forth between two offsets from its starting position. Start fixes the
 * origin, and each FixedUpdate advances a stored position and passes it to the body; without a
 * rigidbody nothing moves.
 */
#include "Interactables/MovingPlatform/MovingPlatform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(MovingPlatform)

void MovingPlatform::Serialize(Engine::Archive& archive)
{
    archive.Field("pointA", _pointA);
    archive.Field("pointB", _pointB);
    archive.Field("speed", _speed);
}

void MovingPlatform::Start()
{
    _rigidbody = GetGameObject().GetComponent<Engine::Rigidbody>();
    _origin = GetTransform().GetPosition();
    _position = _origin + _pointA;
}

void MovingPlatform::FixedUpdate()
{
    Engine::Rigidbody* body = _rigidbody.Get();
    if (body == nullptr)
        return;
    const Engine::Vector3 target = _origin + (_towardB ? _pointB : _pointA);
    // The step is capped at the target, so the platform never overshoots. At 1.5 m/s and a 0.02 s
    // step it moves 0.03 m, which makes 200 steps for 6 m.
    _position = Engine::MoveTowards(_position, target, _speed * GetWorld().GetTime().DeltaTime());
    if (Engine::Distance(_position, target) < 0.0001f)
        _towardB = !_towardB;
    body->MovePosition(_position);
}
