/*
 * Runs a small easing machine on the animator's IK event, which it hears only between a visible
 * and an invisible culling event. Each pass scales the frame time by the animator's speed and
 * hands it to Step, which moves the overall weight, then the look point, then the part weights,
 * and writes them to the animator. Setters change only the goals, so a new target or weight takes
 * effect gradually over later passes.
 */
#include "Actors/Modules/IK/HeadIKModule.h"

#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Plugins/ColorCulling/ColorCullingEvent.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/serialization/Archive.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(HeadIKModule)

void HeadIKModule::Construct(AnimatorModule& animatorModule, BodyReferencesModule& bodyReferences)
{
    _animatorModule = &animatorModule;
    _bodyReferences = &bodyReferences;
}

void HeadIKModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_weight", _weight);
    archive.Field("_bodyWeight", _bodyWeight);
    archive.Field("_headWeight", _headWeight);
    archive.Field("_clampWeight", _clampWeight);
    archive.Field("_target", _target);
    archive.Field("_positionLerpSpeed", _positionLerpSpeed);
    archive.Field("_weightLerpSpeed", _weightLerpSpeed);
}

void HeadIKModule::InitializeModule()
{
    // The serialized weights become the defaults that negative setter values restore, so this must
    // run before a state overrides them; otherwise the override would be kept as the default.
    _bodyWeightDefault = _bodyWeight;
    _headWeightDefault = _headWeight;
    _clampWeightDefault = _clampWeight;
    if (_animatorModule != nullptr)
        if (Engine::Animator* animator = _animatorModule->Animator())
            _headTransform = animator->GetBoneTransform(Engine::HumanBodyBones::Head);
}

void HeadIKModule::Start()
{
    if (_bodyReferences != nullptr)
        if (ColorCullingOcclude* occlude = _bodyReferences->ColorCullingOcclude())
            _cullingConnection = occlude->OnCullingStateChanged.Subscribe([this](const ColorCullingEvent& e)
                                                                          { OnCullingStateChanged(e); });
}

void HeadIKModule::OnDestroy()
{
    Detach();
    _cullingConnection.Reset();
}

void HeadIKModule::OnCullingStateChanged(const ColorCullingEvent& e)
{
    if (e.hasBecomeVisible)
        Attach();
    else if (e.hasBecomeInvisible)
        Detach();
}

void HeadIKModule::Attach()
{
    if (_attached || _animatorModule == nullptr)
        return;
    // Set together with the connection, so repeated visible events leave a single subscription and
    // Step is not run twice per pass.
    _attached = true;
    _ikConnection = _animatorModule->OnAnimatorIKAction.Subscribe([this](int) { OnAnimatorIK(); });
}

void HeadIKModule::Detach()
{
    if (!_attached)
        return;
    // The eased weights and look point are kept, so a look resumes from where it stopped when the
    // body is seen again.
    _attached = false;
    _ikConnection.Reset();
}

void HeadIKModule::OnAnimatorIK()
{
    // No null check on the module is needed: Attach refuses to subscribe without one.
    Engine::Animator* animator = _animatorModule->Animator();
    if (animator == nullptr)
        return;
    const Engine::Time& time = GetWorld().GetTime();
    float dt =
        animator->GetUpdateMode() != Engine::AnimatorUpdateMode::Normal ? time.FixedDeltaTime() : time.DeltaTime();
    // Easing follows the animation's pace: at speed 0.5 a 0.02 s frame steps 0.01 s, and at speed
    // 0 the look freezes.
    Step(dt * animator->speed);
}

void HeadIKModule::Step(float dt)
{
    float weightStep = dt * _weightLerpSpeed;
    float positionStep = dt * _positionLerpSpeed;
    Engine::Transform* target = _target.Get();
    // Losing the target fades the look out by easing to 0. With _weight 1, speed 2 and dt 0.1 the
    // step is 0.2, so a full fade takes five passes.
    _targetWeightLerp = Engine::Mathf::MoveTowards(_targetWeightLerp, target != nullptr ? _weight : 0.0f, weightStep);
    Engine::Transform* head = _headTransform.Get();
    Engine::Vector3 headPosition = head != nullptr ? head->GetPosition() : GetTransform().GetPosition();
    if (target == nullptr)
    {
        // Without a target the point drifts to one unit ahead of the head while the look fades.
        // Once the weight is 0 it sits there exactly, so the next look starts from where the head
        // faces.
        Engine::Vector3 ahead = head != nullptr ? head->TransformPoint(Engine::Vector3(0.0f, 0.0f, 1.0f))
                                                : headPosition + GetTransform().Forward();
        _targetPosition = _targetWeightLerp > 0.0f ? Engine::MoveTowards(_targetPosition, ahead, positionStep) : ahead;
    }
    else if (_targetWeightLerp > 0.0f)
        _targetPosition = Engine::MoveTowards(_targetPosition, target->GetPosition(), positionStep);
    Engine::Vector3 offset = _targetPosition - headPosition;
    // Puts the point back at distance 1 from the head, so the position speed acts much like a
    // turning speed however far the target is. With the head at the origin, (0, 0, 1) moved 0.1
    // along x gives (0.1, 0, 1), which becomes about (0.0995, 0, 0.995). A point on the head
    // itself has no direction and is not normalized.
    _targetPosition = Engine::Magnitude(offset) < 0.00001f ? headPosition : headPosition + Engine::Normalize(offset);
    // The part weights below ease only while the look has some weight; at 0 they hold their last
    // values.
    if (_targetWeightLerp == 0.0f)
        return;
    _bodyWeightLerp = Engine::Mathf::MoveTowards(_bodyWeightLerp, _bodyWeight, weightStep);
    _headWeightLerp = Engine::Mathf::MoveTowards(_headWeightLerp, _headWeight, weightStep);
    _clampWeightLerp = Engine::Mathf::MoveTowards(_clampWeightLerp, _clampWeight, weightStep);
    if (_animatorModule != nullptr)
        if (Engine::Animator* animator = _animatorModule->Animator())
        {
            animator->SetLookAtWeight(_targetWeightLerp, _bodyWeightLerp, _headWeightLerp, 0.0f, _clampWeightLerp);
            animator->SetLookAtPosition(_targetPosition);
        }
}

} // namespace Velmora::Actors
