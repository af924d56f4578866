#pragma once
// Developer tool: Sends a shot event stamped with the current game time at its own position with its radius, when a
// scene control calls SendShootEvent(). No game code calls it. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Velmora::QES
{

class QueriedEventSystem;

class DebugSendShootEvent final : public Engine::Behaviour
{
public:
    void Construct(QueriedEventSystem& queriedEventSystem);
    void Serialize(Engine::Archive& archive) override;

    void SendShootEvent();

private:
    // Metres.
    float _radius = 10.0f;
    Engine::Ref<QueriedEventSystem> _queriedEventSystem;
};

} // namespace Velmora::QES
