#pragma once
// Turns the actor's head and spine toward a look target through the animator's look-at IK. The weights and
// the look point ease toward their goals at limited speeds, the point travelling on a unit sphere around
// the head, so looks start, move and stop smoothly. Works only while the body is seen. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Transform;
} // namespace Engine
struct ColorCullingEvent;

namespace Velmora::Actors
{

class AnimatorModule;
class BodyReferencesModule;

class HeadIKModule final : public ActorModuleOf<HeadIKModule>
{
public:
    void Construct(AnimatorModule& animatorModule, BodyReferencesModule& bodyReferences);
    void InitializeModule() override;
    void Start() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void SetWeight(float weight) { _weight = weight; }
    void SetTarget(Engine::Transform* target) { _target = target; }
    // A negative value (or NaN) restores the template's value.
    void SetBodyWeight(float weight) { _bodyWeight = weight >= 0.0f ? weight : _bodyWeightDefault; }
    void SetHeadWeight(float weight) { _headWeight = weight >= 0.0f ? weight : _headWeightDefault; }
    void SetClampWeight(float weight) { _clampWeight = weight >= 0.0f ? weight : _clampWeightDefault; }
    void ResetBodyWeight() { SetBodyWeight(-1.0f); }

    float Weight() const { return _weight; }
    float BodyWeight() const { return _bodyWeight; }
    Engine::Transform* Target() const { return _target.Get(); }
    float AppliedWeight() const { return _targetWeightLerp; }
    const Engine::Vector3& LookPoint() const { return _targetPosition; }
    bool IsAttached() const { return _attached; }

    void OnCullingStateChanged(const ColorCullingEvent& e);
    // One IK pass stepped by `dt` seconds (the animator's relay passes its own step).
    void Step(float dt);

private:
    void Attach();
    void Detach();
    void OnAnimatorIK();

    float _weight = 0.0f;
    float _bodyWeight = 0.0f;
    float _headWeight = 0.0f;
    float _clampWeight = 0.0f;
    Engine::Ref<Engine::Transform> _target;
    float _positionLerpSpeed = 1.0f;
    float _weightLerpSpeed = 1.0f;

    Engine::Vector3 _targetPosition{0.0f};
    float _targetWeightLerp = 0.0f;
    float _bodyWeightLerp = 0.0f;
    float _headWeightLerp = 0.0f;
    float _clampWeightLerp = 0.0f;
    float _bodyWeightDefault = 0.0f;
    float _headWeightDefault = 0.0f;
    float _clampWeightDefault = 0.0f;
    Engine::Ref<Engine::Transform> _headTransform;
    AnimatorModule* _animatorModule = nullptr;
    BodyReferencesModule* _bodyReferences = nullptr;
    Engine::ScopedConnection _cullingConnection;
    Engine::ScopedConnection _ikConnection;
    bool _attached = false;
};

} // namespace Velmora::Actors
