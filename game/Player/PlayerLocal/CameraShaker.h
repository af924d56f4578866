#pragma once
// Holds how long and how hard a head transform would shake; the body keeps a reference and the player's
// health asks it to shake on every hit. The shake itself moves nothing. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Transform;
}

class CameraShaker final : public Engine::Behaviour
{
public:
    // Moves nothing; counts the requests, so a caller's hit can be followed to here.
    void Shake() { ++_shakeRequests; }
    int ShakeRequests() const { return _shakeRequests; }

    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Ref<Engine::Transform> _head;
    float _shakeDuration = 0.5f; // seconds
    float _shakeStrength = 1.0f;
    int _shakeRequests = 0;
};
