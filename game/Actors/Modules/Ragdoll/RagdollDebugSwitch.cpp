/*
 * Flips all ragdolls of the scene together when the debug service raises its toggle event. Toggle
 * looks the ragdolls up afresh on each call, so no list has to be kept current.
 */
#include "Actors/Modules/Ragdoll/RagdollDebugSwitch.h"

#include "Actors/BlendollMixer/BlendollMixer.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "GameSystems/DebugService/DebugService.h"

#include "engine/core/Scene.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(RagdollDebugSwitch)

void RagdollDebugSwitch::Start()
{
    if (_debugService != nullptr)
        _connection = _debugService->OnRagdollToggle.Subscribe([this] { Toggle(); });
}

void RagdollDebugSwitch::OnDestroy()
{
    _connection.Reset();
}

void RagdollDebugSwitch::Toggle()
{
    std::vector<RagdollModule*> ragdolls = GetScene().FindObjectsOfType<RagdollModule>();
    // Decided once before the loop, since the loop changes the very state tested here. With one of
    // three actors down, all three take the get-up branch.
    bool anyDown = std::any_of(ragdolls.begin(), ragdolls.end(), [](RagdollModule* r) { return r->IsRagdoll(); });
    for (RagdollModule* ragdoll : ragdolls)
    {
        BlendollMixer* mixer = ragdoll->GetBlendollMixer();
        if (anyDown)
        {
            ragdoll->DeactivateRagdoll();
            if (mixer != nullptr)
                mixer->BeginStateTransition("walk");
        }
        else
        {
            // The mixer state is switched at once, before the ragdoll is activated, whereas
            // getting up deactivates first and then blends.
            if (mixer != nullptr)
                mixer->ChangeStateImmediately("lies_cries");
            ragdoll->ActivateRagdoll();
        }
    }
}
