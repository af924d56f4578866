#pragma once
// Developer tool: Sends an explosion event (force 1, player damage -1) at its own position with its radius, when a
// scene control calls Explode(). No game code calls it. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Velmora::QES
{

class QueriedEventSystem;

class DebugInvokeExplosionEvent final : public Engine::Behaviour
{
public:
    void Construct(QueriedEventSystem& queriedEventSystem);
    void Serialize(Engine::Archive& archive) override;

    void Explode();

private:
    // Metres.
    float _radius = 10.0f;
    Engine::Ref<QueriedEventSystem> _queriedEventSystem;
};

} // namespace Velmora::QES
