#pragma once
// Ties one or more pickups to the distance-check agent that stands for them: the bring-object task hears the
// agent's arrival and takes the whole group. No behaviour of its own. Scene component; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

class DistanceCheckAgent;
class Pickup;

class PickupDCSAgentLink final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

    std::vector<Engine::Ref<Pickup>> Pickups;
    Engine::Ref<::DistanceCheckAgent> DistanceCheckAgent;
};
