/*
 * Filters what enters the volume and breaks what passes. The collider may sit on a child, so the
 * breakable is searched for up the hierarchy before its flags and kind are tested.
 */
#include "Interactables/Breakables/BreakableTrigger.h"

#include "Interactables/Breakables/Breakable.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(BreakableTrigger)

void BreakableTrigger::Serialize(Engine::Archive& archive)
{
    archive.Field("_onlyFromCollision", _onlyFromCollision);
    archive.Field("_typesToBreak", _typesToBreak);
}

void BreakableTrigger::OnTriggerEnter(Engine::Collider& other)
{
    Breakable* breakable = other.GetGameObject().GetComponentInParent<Breakable>();
    if (breakable == nullptr || !breakable->IsCanBreak)
        return;
    if (_onlyFromCollision && !breakable->CanBreakFromCollision())
        return;
    int kind = breakable->GetBreakableType().Value;
    // The range test comes first because a shift outside the int's 32 bits is undefined. Kind 3
    // tests bit value 8.
    if (kind < 0 || kind >= 32 || (_typesToBreak & (1 << kind)) == 0)
        return;
    breakable->Break(Engine::Vector3(0.0f));
}
