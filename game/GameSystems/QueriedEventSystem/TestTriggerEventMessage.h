#pragma once
// Sent by TriggerQESEventOnLeaveArea when a listed agent leaves its area; the position stays zero.
// Made by its sender, delivered by QueriedEventSystem on the main thread.

#include "GameSystems/QueriedEventSystem/QESEventMessage.h"

#include "engine/math/Vector.h"

namespace Velmora::QES
{

class TestTriggerEventMessage final : public QESEventMessage
{
public:
    Engine::Vector3 position{0.0f};
};

} // namespace Velmora::QES
