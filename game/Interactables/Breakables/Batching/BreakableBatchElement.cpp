/*
 * Turns enabling and disabling of the object into OnWakeUp and OnSleep, unless the element is
 * flagged asleep. The batch group listens to both events and moves the element between its two
 * lists.
 */
#include "Interactables/Breakables/Batching/BreakableBatchElement.h"

#include "Interactables/Breakables/Breakable.h"

#include "engine/core/GameObject.h"

BIRDTOWN_REGISTER_COMPONENT(BreakableBatchElement)

void BreakableBatchElement::Serialize(Engine::Archive& archive)
{
    archive.Field("IsSleeping", _isSleeping);
    archive.Field("GroupMaterial", _groupMaterial);
    archive.Field("Breakable", _breakable);
}

void BreakableBatchElement::OnAwake()
{
    // What the editor's reset fills in: the nearest breakable on this object or above it.
    if (!_breakable)
        _breakable = GetComponentInParent<Breakable>(true);
}

void BreakableBatchElement::OnEnable()
{
    if (!_isSleeping)
        OnWakeUp.Invoke(*this);
}

void BreakableBatchElement::OnDisable()
{
    if (!_isSleeping)
        OnSleep.Invoke(*this);
}

void BreakableBatchElement::ForceWake()
{
    _isSleeping = false;
    OnWakeUp.Invoke(*this);
}

void BreakableBatchElement::ForceSleep()
{
    // The flag changes before the event, so listeners see the new state; enabling and disabling
    // then raise nothing until it is cleared.
    _isSleeping = true;
    OnSleep.Invoke(*this);
}

void BreakableBatchElement::UpdateState(Breakable*, const std::vector<Engine::Ref<Engine::Rigidbody>>&)
{
    if (!IsInGroup())
        return;
    // Copied, changed and written back whole, which keeps the record's BatchState.
    BreakableBasedBatchSharedData data = SharedData();
    data.isBroken = true;
    SetSharedData(data);
}
