/*
 * Couples two event sources to drive the hands: culling events decide whether the module listens
 * to the animator, and while it listens each animator IK event runs one pass that writes the
 * goals. Targets and weights set from outside are only stored until that pass reads them, except
 * that clearing a target reaches the animator at once. Construct has to run before Start, which
 * finds the culling source through the body references.
 */
#include "Actors/Modules/IK/HandsIKModule.h"

#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Plugins/ColorCulling/ColorCullingEvent.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(HandsIKModule)

void HandsIKModule::Construct(Velmora::Actors::AnimatorModule& animatorModule,
                              Velmora::Actors::BodyReferencesModule& bodyReferences)
{
    _animatorModule = &animatorModule;
    _bodyReferences = &bodyReferences;
}

void HandsIKModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_leftHandTarget", _leftHandTarget);
    archive.Field("_rightHandTarget", _rightHandTarget);
}

void HandsIKModule::Start()
{
    if (_bodyReferences != nullptr)
        if (ColorCullingOcclude* occlude = _bodyReferences->ColorCullingOcclude())
            _cullingConnection = occlude->OnCullingStateChanged.Subscribe([this](const ColorCullingEvent& e)
                                                                          { OnCullingStateChanged(e); });
}

void HandsIKModule::OnDestroy()
{
    // Both handlers capture this, so the connections are dropped here. Clearing the flag keeps it
    // in step with the IK connection.
    _ikConnection.Reset();
    _attached = false;
    _cullingConnection.Reset();
}

void HandsIKModule::OnCullingStateChanged(const ColorCullingEvent& e)
{
    // The flag admits one IK subscription at a time, so a repeated visible event does not make
    // ApplyIK run twice per pass.
    if (e.hasBecomeVisible && !_attached && _animatorModule != nullptr)
    {
        _attached = true;
        _ikConnection = _animatorModule->OnAnimatorIKAction.Subscribe([this](int) { ApplyIK(); });
    }
    else if (e.hasBecomeInvisible && _attached)
    {
        _attached = false;
        _ikConnection.Reset();
    }
}

namespace
{
void FreeHand(Velmora::Actors::AnimatorModule* module, Engine::AvatarIKGoal goal)
{
    if (module != nullptr)
        if (Engine::Animator* animator = module->Animator())
        {
            animator->SetIKPositionWeight(goal, 0.0f);
            animator->SetIKRotationWeight(goal, 0.0f);
        }
}
} // namespace

void HandsIKModule::SetLeftHandTarget(Engine::Transform* target)
{
    if (target == nullptr)
    {
        // ApplyIK skips a hand without a target, so the zero weights must be written to the
        // animator here. The stored weights drop too: after SetWeightToAll(1) and a null left
        // target, left is 0 and right 1, and a new left target has no pull until its weights are
        // raised again.
        LeftHandPositionWeight = LeftHandRotationWeight = 0.0f;
        FreeHand(_animatorModule, Engine::AvatarIKGoal::LeftHand);
    }
    _leftHandTarget = target;
}

void HandsIKModule::SetRightHandTarget(Engine::Transform* target)
{
    if (target == nullptr)
    {
        RightHandPositionWeight = RightHandRotationWeight = 0.0f;
        FreeHand(_animatorModule, Engine::AvatarIKGoal::RightHand);
    }
    _rightHandTarget = target;
}

void HandsIKModule::SetWeightToAll(float weight)
{
    // Only stores the values; the animator gets them in the next ApplyIK, and only for hands that
    // have a target.
    LeftHandPositionWeight = LeftHandRotationWeight = RightHandPositionWeight = RightHandRotationWeight = weight;
}

void HandsIKModule::ApplyIK()
{
    Engine::Animator* animator = _animatorModule != nullptr ? _animatorModule->Animator() : nullptr;
    if (animator == nullptr)
        return;
    auto pin = [animator](Engine::AvatarIKGoal goal, Engine::Transform* target, float position, float rotation)
    {
        // Skipping leaves the goal untouched instead of writing weight 0, so other users of that
        // goal are not overwritten.
        if (target == nullptr)
            return;
        animator->SetIKPositionWeight(goal, position);
        animator->SetIKRotationWeight(goal, rotation);
        animator->SetIKPosition(goal, target->GetPosition());
        animator->SetIKRotation(goal, target->GetRotation());
    };
    pin(Engine::AvatarIKGoal::RightHand, _rightHandTarget.Get(), RightHandPositionWeight, RightHandRotationWeight);
    pin(Engine::AvatarIKGoal::LeftHand, _leftHandTarget.Get(), LeftHandPositionWeight, LeftHandRotationWeight);
}
