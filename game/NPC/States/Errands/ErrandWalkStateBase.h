#pragma once
// What the errands that take the actor to one point of the actor world share: the mixer's walk from the
// start, and the move there with the errands' settings, done within `_distanceError` of the point. Main
// thread only.

#include "NPC/States/Errands/ErrandStateBase.h"

#include "engine/core/Routine.h"

namespace Engine
{
class Transform;
}
namespace Velmora::Actors
{
class LocomotionAnimatorModule;
}

namespace Velmora::Zoo::Actors
{

class ErrandWalkStateBase : public ErrandStateBase
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnStartState() override;

protected:
    void ConstructBase(RagdollModule& ragdollModule, Velmora::Actors::LocomotionAnimatorModule& locomotion,
                       ActorWorldPoints& worldPoints, ActorZoo& actorZoo);
    // Ends when the move to `point` has ended.
    Engine::Routine WalkTo(Engine::Transform& point);

    Velmora::Actors::LocomotionAnimatorModule* _locomotion = nullptr;

private:
    // Metres from the point at which the walk counts as done.
    float _distanceError = 0.01f;
};

} // namespace Velmora::Zoo::Actors
