/*
 * Works out what the groups on and above an object do to it: their combined alpha, and whether it
 * may interact or receive raycasts. All three queries share ForEachGroup, which climbs the parents
 * and ends early when the visitor returns false.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(CanvasGroup)

namespace
{
// Visits the enabled groups from `object` upwards, stopping after one that ignores its parents.
template <typename F> void ForEachGroup(const GameObject& object, F&& visit)
{
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent())
    {
        // Acted on only after the whole component list, so other groups on the same object still
        // count.
        bool stop = false;
        // Read off the component list in place: selectables ask every frame.
        for (const auto& component : t->GetGameObject().Components())
        {
            const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (group == nullptr || group->IsPendingDestroy() || !group->IsEnabled())
                continue;
            if (!visit(*group))
                return;
            stop = stop || group->GetIgnoreParentGroups();
        }
        if (stop)
            return;
    }
}
} // namespace

void CanvasGroup::SetAlpha(float alpha)
{
    _alpha = Mathf::Clamp01(alpha);
}

float CanvasGroup::EffectiveAlpha(const GameObject& object)
{
    float alpha = 1.0f;
    ForEachGroup(object,
                 [&](const CanvasGroup& g)
                 {
                     // Multiplying makes the visiting order irrelevant: 0.5 below 0.5 gives 0.25.
                     // With no groups the result stays 1.
                     alpha *= g._alpha;
                     return true;
                 });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object)
{
    bool allowed = true;
    ForEachGroup(object,
                 [&](const CanvasGroup& g)
                 {
                     // Returning the flag ends the climb at the first group that refuses, so a
                     // later group can't overwrite a false.
                     allowed = g._interactable;
                     return allowed;
                 });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object)
{
    bool allowed = true;
    ForEachGroup(object,
                 [&](const CanvasGroup& g)
                 {
                     allowed = g._blocksRaycasts;
                     return allowed;
                 });
    return allowed;
}

void CanvasGroup::Serialize(Archive& archive)
{
    archive.Field("alpha", _alpha);
    archive.Field("interactable", _interactable);
    archive.Field("blocksRaycasts", _blocksRaycasts);
    archive.Field("ignoreParentGroups", _ignoreParentGroups);
    // Reading bypasses SetAlpha, so the 0 to 1 range is restored here.
    if (archive.IsReading())
        _alpha = Mathf::Clamp01(_alpha);
}

} // namespace Engine
