#pragma once
// A moving platform for testing how the bird rides platforms: its rigid body swings back and forth between
// its start pose and _targetTransform's pose in the physics step, and agents of _checkAgentType entering or
// leaving _distanceCheckArea are reported to the gameplay event hub as boarding or leaving the platform.
// A scene component, injected by its context; main thread.

#include "GeneralTools/ScriptableEnum/CheckAgentType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;
class GameplayEventSystem;

namespace Engine
{
class Rigidbody;
class Transform;
} // namespace Engine

class TestPlatform final : public Engine::Behaviour
{
public:
    void Construct(DistanceCheckSystem& distanceCheckSystem, GameplayEventSystem& gameplayEventSystem);
    void Serialize(Engine::Archive& archive) override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnAgentLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    bool IsWatched(const DistanceCheckAgent& agent, const DistanceCheckArea& area) const;
    void Subscribe();
    void Unsubscribe();

    Engine::Ref<Engine::Transform> _targetTransform;
    // Seconds from one end to the other.
    float _duration = 0.0f;
    CheckAgentType _checkAgentType;
    Engine::Ref<DistanceCheckArea> _distanceCheckArea;

    Engine::Rigidbody* _rb = nullptr;
    // A scene component that may be torn down before this one.
    Engine::Ref<DistanceCheckSystem> _distanceCheckSystem;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    bool _subscribed = false;
    Engine::ScopedConnection _inAreaConnection;
    Engine::ScopedConnection _leaveAreaConnection;
};
