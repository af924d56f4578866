#pragma once
// A kinematic platform that travels back and forth between two points (local offsets from where it starts)
// at a steady speed, so riders read its velocity from its body. On the platform's body object; main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Rigidbody;
}

class MovingPlatform final : public Engine::Behaviour
{
public:
    void Start() override;
    void FixedUpdate() override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Vector3 _pointA{0.0f};
    Engine::Vector3 _pointB{0.0f, 0.0f, 6.0f};
    float _speed = 1.5f; // metres per second
    Engine::Vector3 _origin{0.0f};
    Engine::Vector3 _position{0.0f};
    bool _towardB = true;
};
