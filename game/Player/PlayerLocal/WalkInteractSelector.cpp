/*
 * Decides whether each locomotion hand is switched off, from two sources. Touch and detouch
 * handlers set one hand through SetLeft or SetRight, while DisableControl and EnableControl set
 * both through a delayed tween. IsControlDisabled ranks above hover: while it is set, hover
 * changes are dropped.
 */
#include "Player/PlayerLocal/WalkInteractSelector.h"

#include "Player/LocomotionSystem/LocomotionHand.h"
#include "Player/LocomotionSystem/LocomotionRig.h"

#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(WalkInteractSelector)

void WalkInteractSelector::Serialize(Engine::Archive& archive)
{
    archive.Field("IsLeftDynamicHovered", IsLeftDynamicHovered);
    archive.Field("IsRightDynamicHovered", IsRightDynamicHovered);
    archive.Field("IsControlDisabled", IsControlDisabled);
    archive.Field("_locomotionRig", _locomotionRig);
}

void WalkInteractSelector::OnDestroy()
{
    // Ends a pending cooldown together with the component.
    if (_cooldown.IsActive())
        _cooldown.Kill();
}

void WalkInteractSelector::SetLeft(bool hovered)
{
    // The call is dropped whole, so neither the hover flag nor the hand changes while control is
    // disabled.
    if (IsControlDisabled)
        return;
    IsLeftDynamicHovered = hovered;
    if (const auto* rig = _locomotionRig.Get())
        if (auto* hand = rig->LeftHand())
            hand->IsDisabled = hovered;
}

void WalkInteractSelector::SetRight(bool hovered)
{
    if (IsControlDisabled)
        return;
    IsRightDynamicHovered = hovered;
    if (const auto* rig = _locomotionRig.Get())
        if (auto* hand = rig->RightHand())
            hand->IsDisabled = hovered;
}

void WalkInteractSelector::OnLeftTouch(Engine::Collider* /*collider*/)
{
    // Hover is a flag and not a count, so the latest touch or detouch decides.
    SetLeft(true);
}

void WalkInteractSelector::OnLeftDetouch(Engine::Collider* /*collider*/)
{
    SetLeft(false);
}

void WalkInteractSelector::OnRightTouch(Engine::Collider* /*collider*/)
{
    SetRight(true);
}

void WalkInteractSelector::OnRightDetouch(Engine::Collider* /*collider*/)
{
    SetRight(false);
}

void WalkInteractSelector::SetControlDisabled(bool disabled)
{
    // This does not test the flag as SetLeft and SetRight do, since it must be able to lift the
    // lock itself. Both hands get the same value, over whatever hover had set.
    IsControlDisabled = disabled;
    if (const auto* rig = _locomotionRig.Get())
        for (auto* hand : {rig->LeftHand(), rig->RightHand()})
            if (hand != nullptr)
                hand->IsDisabled = disabled;
}

void WalkInteractSelector::After(float cooldown, bool disabled)
{
    // The callback holds a reference that it checks when it runs, not a bare this, as the selector
    // may be gone by the time the interval ends.
    const Engine::Ref<WalkInteractSelector> self = this;
    _cooldown = GetRuntime().Tweens().CreateSequence();
    _cooldown.AppendInterval(cooldown).AppendCallback(
        [self, disabled]
        {
            if (WalkInteractSelector* selector = self.Get())
                selector->SetControlDisabled(disabled);
        });
}

void WalkInteractSelector::DisableControl(float cooldown)
{
    After(cooldown, true);
}

void WalkInteractSelector::EnableControl(float cooldown)
{
    After(cooldown, false);
}
