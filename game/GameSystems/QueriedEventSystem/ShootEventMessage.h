#pragma once
// Sent where a gun's shot lands, with the time since the level was loaded (seconds); pedestrians' sensors hear
// it. Made by its sender, delivered by QueriedEventSystem on the main thread.

#include "GameSystems/QueriedEventSystem/QESEventMessage.h"

#include "engine/math/Vector.h"

namespace Velmora::QES
{

class ShootEventMessage final : public QESEventMessage
{
public:
    ShootEventMessage(const Engine::Vector3& position, float time) : position(position), time(time) {}

    Engine::Vector3 position{0.0f};
    // Seconds since the level was loaded.
    float time = 0.0f;
};

} // namespace Velmora::QES
