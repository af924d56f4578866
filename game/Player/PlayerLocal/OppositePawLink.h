#pragma once
// Gives a paw the components of the paw on the other side, looked up at creation: its push movement and
// its climb markers. Scene component on each paw; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class GameObject;
}
class Climb;
class MovementLikeIceCube;
class StepClimb;

class OppositePawLink final : public Engine::Behaviour
{
public:
    void Awake() override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Ref<MovementLikeIceCube> Movement;
    Engine::Ref<::Climb> Climb;
    Engine::Ref<::StepClimb> StepClimb;

private:
    Engine::Ref<Engine::GameObject> _oppositePaw;
};
