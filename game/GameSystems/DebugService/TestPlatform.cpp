/*
 * Swings a rigid body with two endless tweens and, separately, forwards area events for the
 * watched agent type to the gameplay event hub. The subscription follows enabling and disabling,
 * and Construct renews it when injection comes later. _subscribed keeps the two connections in
 * step, so they are made and dropped together.
 */
#include "GameSystems/DebugService/TestPlatform.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(TestPlatform)

void TestPlatform::Construct(DistanceCheckSystem& distanceCheckSystem, GameplayEventSystem& gameplayEventSystem)
{
    // Injection may come after the first enable; subscribe then.
    bool wasSubscribed = _subscribed;
    // Must come before the pointers change: with _subscribed still set, Subscribe would return
    // early and the connections would stay on the previous system.
    Unsubscribe();
    _distanceCheckSystem = &distanceCheckSystem;
    _gameplayEventSystem = &gameplayEventSystem;
    if (wasSubscribed || IsActiveAndEnabled())
        Subscribe();
}

void TestPlatform::Serialize(Engine::Archive& archive)
{
    archive.Field("_targetTransform", _targetTransform);
    archive.Field("_duration", _duration);
    archive.Field("_checkAgentType", _checkAgentType);
    archive.Field("_distanceCheckArea", _distanceCheckArea);
}

void TestPlatform::Start()
{
    _rb = GetComponent<Engine::Rigidbody>();
    Engine::Transform* target = _targetTransform.Get();
    // A platform that fails this check stays still, but if it has a body it still reports riders.
    if (_rb == nullptr || target == nullptr || _duration <= 0.0f)
    {
        Engine::Log::Error("[TestPlatform] '{}' needs a rigid body, a target transform and a duration above 0 to move",
                           GetGameObject().GetName());
        return;
    }
    // The lambdas capture the body itself, and SetLink ties each tween to the body's life token,
    // so neither outlives it.
    Engine::Rigidbody* rb = _rb;
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    // The target pose is read once, here. With a _duration of 2, the body takes 2 seconds to reach
    // it and 2 to return, and -1 repeats this without end. Fixed updates keep MovePosition in the
    // physics step.
    tweens
        .To([rb] { return rb->GetPosition(); }, [rb](Engine::Vector3 p) { rb->MovePosition(p); }, target->GetPosition(),
            _duration)
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetUpdate(Engine::TweenUpdateType::Fixed)
        .SetTarget(this)
        .SetLink(rb->LifeToken());
    tweens
        .To([rb] { return rb->GetRotation(); }, [rb](Engine::Quaternion r) { rb->MoveRotation(r); },
            target->GetRotation(), _duration)
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetUpdate(Engine::TweenUpdateType::Fixed)
        .SetTarget(this)
        .SetLink(rb->LifeToken());
}

void TestPlatform::OnEnable()
{
    Subscribe();
}

void TestPlatform::OnDisable()
{
    Unsubscribe();
}

void TestPlatform::Subscribe()
{
    DistanceCheckSystem* system = _distanceCheckSystem.Get();
    // The system is null when OnEnable runs before injection, in which case Construct subscribes
    // later. The flag prevents a second pair of connections, which would report each rider twice.
    if (_subscribed || system == nullptr)
        return;
    _inAreaConnection = system->OnAgentInArea.Subscribe([this](DistanceCheckAgent& agent, DistanceCheckArea& area)
                                                        { OnAgentInArea(agent, area); });
    _leaveAreaConnection = system->OnAgentLeaveArea.Subscribe([this](DistanceCheckAgent& agent, DistanceCheckArea& area)
                                                              { OnAgentLeaveArea(agent, area); });
    _subscribed = true;
}

void TestPlatform::Unsubscribe()
{
    if (!_subscribed)
        return;
    _subscribed = false;
    _inAreaConnection.Reset();
    _leaveAreaConnection.Reset();
}

// The area is matched by identity, since the system raises its events for other areas too.
bool TestPlatform::IsWatched(const DistanceCheckAgent& agent, const DistanceCheckArea& area) const
{
    // Without its body the platform has nothing to hand the riders.
    return _rb != nullptr && agent.agentType == _checkAgentType && &area == _distanceCheckArea.Get();
}

void TestPlatform::OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    // The hub needs no null check: subscribing requires the distance system, and Construct sets
    // both together.
    if (IsWatched(agent, area))
        _gameplayEventSystem->InvokeOnMovingPlatformEntered(_rb);
}

void TestPlatform::OnAgentLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    if (IsWatched(agent, area))
        _gameplayEventSystem->InvokeOnMovingPlatformExit(_rb);
}
