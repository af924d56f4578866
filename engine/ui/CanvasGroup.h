#pragma once
// Fades and gates a whole UI subtree: its alpha multiplies the alpha of every graphic below (nested
// groups multiply), interactable=false disables the selectables below, and blocksRaycasts=false
// lets pointers pass through the graphics below. A group with ignoreParentGroups stops the groups
// above it from reaching further down. A disabled group has no effect. Main thread only.

#include "engine/core/Behaviour.h"

namespace Engine
{

class GameObject;

class CanvasGroup : public Behaviour
{
public:
    float GetAlpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool GetInteractable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool GetBlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool GetIgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    // The product of the alphas of the enabled groups on `object` and above it.
    static float EffectiveAlpha(const GameObject& object);
    // False when an enabled group on `object` or above it is not interactable.
    static bool AllowsInteraction(const GameObject& object);
    // False when an enabled group on `object` or above it does not block raycasts.
    static bool AllowsRaycasts(const GameObject& object);

    void Serialize(Archive& archive) override;

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace Engine
