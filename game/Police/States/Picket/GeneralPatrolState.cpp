/*
 * Runs the patrol as one endless coroutine that pauses, picks the next point and waits for the
 * walk to finish. The pick is a pure function of a walk counter, so the direction along the row
 * needs no state of its own. Initialisation must come first, since it pins the points to the
 * world; the end of the state stops a walk the coroutine may have left half done.
 */
#include "Police/States/Picket/GeneralPatrolState.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "Police/Picket/PicketSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/serialization/Archive.h"

#include <cstdlib>

namespace Velmora::Zoo::Actors
{

using Velmora::Actors::LocomotionType;
using Velmora::Actors::PathfindingType;

BIRDTOWN_REGISTER_COMPONENT(GeneralPatrolState)

void GeneralPatrolState::Serialize(Engine::Archive& archive)
{
    archive.Field("_idleDurationRange", _idleDurationRange);
    archive.Field("_points", _points);
}

void GeneralPatrolState::OnInitializeState()
{
    IdleStateBase::OnInitializeState();
    PlaceIdlePoint(_animatorModule->Root());
    // Points authored under the general stay in the world where he stood, or they would walk with him.
    Engine::Transform& actorRoot = _animatorModule->Root();
    // A point listed twice is recorded once, because after the first pass it is no longer a child
    // of the actor.
    for (const Engine::Ref<Engine::Transform>& ref : _points)
        if (Engine::Transform* point = ref.Get(); point != nullptr && point->IsChildOf(actorRoot))
        {
            point->SetParent(nullptr, true);
            _detachedPoints.push_back(point);
        }
}

void GeneralPatrolState::OnDestroy()
{
    IdleStateBase::OnDestroy();
    // Only points detached at initialisation are destroyed; the others were never part of the
    // actor and are left to the scene.
    for (const Engine::Ref<Engine::Transform>& ref : _detachedPoints)
        if (Engine::Transform* point = ref.Get(); point != nullptr && !point->GetGameObject().IsPendingDestroy())
            Engine::Object::Destroy(&point->GetGameObject());
}

void GeneralPatrolState::OnStartState()
{
    IdleStateBase::OnStartState();
    _headIKModule->SetBodyWeight(0.0f);
    _headIKModule->SetHeadWeight(0.5f);
}

int GeneralPatrolState::PatrolIndex(int counter, int pointCount)
{
    const int last = pointCount - 1;
    // One point (or none) has nowhere to go back and forth to.
    if (last <= 0)
        return 0;
    // Folds the counter into a wave. With 4 points last is 3 and the period 6: counters 1 to 7
    // give 1, 2, 3, 2, 1, 0, 1. For counter 4 that is 3 - |4 - 3| = 2. The early return above also
    // keeps the modulus from being zero.
    return last - std::abs(counter % (2 * last) - last);
}

Engine::Routine GeneralPatrolState::StepByStep()
{
    Engine::WaitForNextFrame frame;
    Engine::WaitWhile moving([this] { return _locomotionAnimator->IsMoving(); });
    // Each entry starts the row afresh. The counter is raised before use, so with two or more
    // points the first walk goes to index 1.
    int counter = 0;
    _currentPoint = -1;
    while (true)
    {
        Engine::WaitForSeconds pause(Engine::Random::Range(_idleDurationRange.x, _idleDurationRange.y));
        co_await pause;
        ++counter;
        const int index = PatrolIndex(counter, static_cast<int>(_points.size()));
        // An empty list gives index 0, which this test turns away. A point that no longer exists
        // costs one more pause and the count moves on past it.
        if (index < static_cast<int>(_points.size()))
        {
            if (Engine::Transform* point = _points[static_cast<size_t>(index)].Get())
            {
                _currentPoint = index;
                _locomotionAnimator->MoveTo(*point, LocomotionType::Default, PathfindingType::Off, true, 0.01f, false,
                                            true, true);
                // Waits only after the move was ordered; before it, the actor would count as
                // standing still and the wait would end at once.
                co_await moving;
            }
        }
        // A walk that ends at once and no pause must still leave the frame.
        co_await frame;
    }
}

void GeneralPatrolState::OnEndState(bool byDestroy)
{
    IdleStateBase::OnEndState(byDestroy);
    _headIKModule->SetBodyWeight(-1.0f);
    _headIKModule->SetHeadWeight(-1.0f);
    _locomotionAnimator->Stop();
    // An actor being destroyed was not knocked out, so its end must not end the picket.
    if (!byDestroy && _picketSystem && StateMachine()->ChangedToStateID() == ActorStatesBase::Knockout)
        _picketSystem->EndPicket(true);
}

} // namespace Velmora::Zoo::Actors
