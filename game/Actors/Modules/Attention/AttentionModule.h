#pragma once
// Decides what the actor looks at and hands it to the head IK and the eyes: a look point ("AttentionTarget") that rides
// on the current target, or stays where a position look put it; a timed look ends by itself in real
// time. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class Transform;
}

namespace Velmora::Actors
{

class EyesModule;
class HeadIKModule;

class AttentionModule final : public ActorModuleOf<AttentionModule>
{
public:
    ~AttentionModule() override;

    // The eyes are optional: an actor may have none.
    void Construct(HeadIKModule& headIKModule, EyesModule* eyesModule)
    {
        _headIKModule = &headIKModule;
        _eyesModule = eyesModule;
    }
    void Awake() override;
    void InitializeModule() override {}
    void OnDisable() override;
    void Serialize(Engine::Archive&) override {}

    // `duration` above 0: the look ends after that many real seconds.
    void SetTarget(Engine::Transform* target, float duration = -1.0f, bool changeParent = true);
    void SetTarget(const Engine::Vector3& targetPosition, float duration = -1.0f);
    void ResetAttention() { SetTarget(nullptr, -1.0f, true); }

    Engine::Transform* Target() const { return _target.Get(); }
    Engine::Transform* LookPoint() const { return _internalTarget.Get(); }

private:
    Engine::Ref<Engine::Transform> _target;
    Engine::Ref<Engine::Transform> _internalTarget;
    Engine::Tween _attentionTween;
    HeadIKModule* _headIKModule = nullptr;
    EyesModule* _eyesModule = nullptr;
};

} // namespace Velmora::Actors
