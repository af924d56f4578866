/*
 * Walks the actor toward the despawn point, checks the flat distance each frame, and hands the
 * actor to the pool on arrival, after a stall, or at once when there is no point. The move is
 * started without waiting for its end, so the loop in StepByStep decides when the walk is over.
 * Attention goes off in OnStartState and comes back in OnEndState.
 */
#include "NPC/States/Errands/ActorGoToDespawnPointState.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "NPC/States/Errands/ErrandMoves.h"
#include "NPC/World/ActorWorldPoints.h"
#include "NPC/World/ActorZoo.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorGoToDespawnPointState)

void ActorGoToDespawnPointState::Serialize(Engine::Archive& archive)
{
    archive.Field("_despawnDistance", _despawnDistance);
    archive.Field("_giveUpTime", _giveUpTime);
}

void ActorGoToDespawnPointState::OnStartState()
{
    ErrandMoves::BeginMixerState(*_ragdollModule, "walk");
    _attentionModule->SetEnabled(false);
}

float ActorGoToDespawnPointState::FlatDistanceTo(const Engine::Transform& point)
{
    // Height is dropped so that a point on another level still counts as reached: offsets of 3 m
    // in x and 4 m in z give 5 m, whatever the y.
    Engine::Vector3 d = point.GetPosition() - _animatorModule->Root().GetPosition();
    d.y = 0.0f;
    return Engine::Magnitude(d);
}

Engine::Routine ActorGoToDespawnPointState::StepByStep()
{
    _gaveUp = false;
    Engine::Transform* point = _worldPoints->GetDespawnPoint();
    if (point == nullptr)
    {
        _actorZoo->Despawn();
        co_return;
    }
    _locomotion->MoveTo(*point, Velmora::Actors::LocomotionType::Default, Velmora::Actors::PathfindingType::OnStart,
                        false, 0.01f, false, true, true);
    Engine::WaitForNextFrame frame;
    float closest = FlatDistanceTo(*point);
    float stalled = 0.0f;
    while (FlatDistanceTo(*point) > _despawnDistance)
    {
        // A walk that cannot get there (no path, a point off the walkable ground) must not keep the actor out
        // of the pool for ever: without headway for a while it leaves where it stands.
        float distance = FlatDistanceTo(*point);
        // Headway is measured from the closest distance so far, so small steps add up and pacing
        // to and fro does not count: from 10 m, 9.95 m lets the timer run on, 9.85 m resets it.
        if (distance < closest - 0.1f)
        {
            closest = distance;
            stalled = 0.0f;
        }
        else
            stalled += GetWorld().GetTime().DeltaTime();
        if (stalled >= _giveUpTime)
        {
            _gaveUp = true;
            break;
        }
        co_await frame;
    }
    _actorZoo->Despawn();
}

void ActorGoToDespawnPointState::OnEndState(bool)
{
    _attentionModule->SetEnabled(true);
}

} // namespace Velmora::Zoo::Actors
