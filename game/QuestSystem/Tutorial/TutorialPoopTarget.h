#pragma once
// A dropping target of the tutorial: every hit wobbles it; the first one also sends it out of the way to its
// destination and reports it. Scene component; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

class PoopDetector;

class TutorialPoopTarget final : public Engine::Behaviour
{
public:
    static constexpr float WobbleDuration = 0.5f;
    static constexpr float MoveDelay = 0.5f;
    static constexpr float MoveDuration = 3.0f;

    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnPooped();
    bool IsPooped() const { return _isPooped; }
    bool IsWobbling() const { return _targetTween.IsPlaying(); }

    Engine::Event<> OnTargetPooped;

private:
    bool _isPooped = false;
    Engine::Ref<PoopDetector> _poopDetector;
    Engine::Ref<Engine::Transform> _target;
    Engine::Ref<Engine::Transform> _completeDestination;
    Engine::Tween _targetTween;
    Engine::Tween _moveTween;
    Engine::ScopedConnection _poopConnection;
};
