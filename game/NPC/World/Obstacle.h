#pragma once
// A moving obstacle listed in the scene's registry while enabled, with its radius and its displacement
// since the previous frame. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace Velmora::Zoo::Actors
{

class Obstacles;

class Obstacle final : public Engine::Behaviour
{
public:
    void Construct(Obstacles* obstacles) { _obstacles = obstacles; }
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Metres.
    float Radius() const { return _radius; }
    // Metres moved during the last frame (the first frame: from the origin).
    const Engine::Vector3& Velocity() const { return _velocity; }
    Engine::Vector3 Position() const;

private:
    float _radius = 0.5f;
    Engine::Vector3 _velocity{0.0f};
    Engine::Vector3 _lastPosition{0.0f};
    Obstacles* _obstacles = nullptr;
};

} // namespace Velmora::Zoo::Actors
