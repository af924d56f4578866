#pragma once
// Switches a locomotion hand off while its paw hovers a dynamic object, and both hands off (or on) after a
// cooldown. Its handlers have the surface detector's around-hover signature; only scene bindings reach them.
// Main thread, tweens.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace Engine
{
class Collider;
}
namespace Velmora::VR::Locomotion
{
class LocomotionRig;
}

class WalkInteractSelector final : public Engine::Behaviour
{
public:
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void OnLeftTouch(Engine::Collider* collider);
    void OnLeftDetouch(Engine::Collider* collider);
    void OnRightTouch(Engine::Collider* collider);
    void OnRightDetouch(Engine::Collider* collider);
    // After `cooldown` seconds both hands and the selector are disabled (or enabled again).
    void DisableControl(float cooldown);
    void EnableControl(float cooldown);

    bool IsLeftDynamicHovered = false;
    bool IsRightDynamicHovered = false;
    bool IsControlDisabled = false;

private:
    void SetLeft(bool hovered);
    void SetRight(bool hovered);
    void SetControlDisabled(bool disabled);
    void After(float cooldown, bool disabled);

    Engine::Ref<Velmora::VR::Locomotion::LocomotionRig> _locomotionRig;
    Engine::Sequence _cooldown;
};
