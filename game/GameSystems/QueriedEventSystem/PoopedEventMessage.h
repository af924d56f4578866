#pragma once
// Sent where a dropping lands (radius 10) or an egg breaks.
// Made by its sender, delivered by QueriedEventSystem on the main thread.

#include "GameSystems/QueriedEventSystem/QESEventMessage.h"

#include "engine/math/Vector.h"

namespace Velmora::QES
{

class PoopedEventMessage final : public QESEventMessage
{
public:
    Engine::Vector3 poopedPosition{0.0f};
};

} // namespace Velmora::QES
