/*
 * Turns the culling events of one occludee into enable and disable calls on a list of components.
 * OnEnable switches the list on before it subscribes, and later events toggle it only when the
 * result differs from _wasActive. OnDisable drops the subscription and leaves the list in its
 * current state.
 */
#include "Plugins/ColorCulling/SimpleColorCullingActivityController.h"

#include "Plugins/ColorCulling/ColorCullingOcclude.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(SimpleColorCullingActivityController)

void SimpleColorCullingActivityController::Serialize(Engine::Archive& archive)
{
    archive.Field("colorCullingOcclude", colorCullingOcclude);
    archive.Field("scriptsToToggle", scriptsToToggle);
    archive.Field("minimumDistance", minimumDistance);
}

void SimpleColorCullingActivityController::OnEnable()
{
    // Set together with the list, so a first event that finds the occludee hidden and far counts
    // as a change.
    _wasActive = true;
    SetActivity(true);
    ColorCullingOcclude* occlude = colorCullingOcclude.Get();
    if (occlude == nullptr)
    {
        Engine::Log::Warning("[SimpleColorCullingActivityController] '{}' has no occludee; its list stays on",
                             GetGameObject().GetName());
        return;
    }
    _connection =
        occlude->OnCullingStateChanged.Subscribe([this](const ColorCullingEvent& e) { OnCullingStateChanged(e); });
}

void SimpleColorCullingActivityController::OnDisable()
{
    _connection.Reset();
}

void SimpleColorCullingActivityController::OnCullingStateChanged(const ColorCullingEvent& cullingEvent)
{
    // With minimumDistance 1, a hidden occludee in band 1 stays active and one in band 2 does not.
    const bool active = cullingEvent.isVisible || cullingEvent.currentDistance <= minimumDistance;
    if (active != _wasActive)
        SetActivity(active);
    _wasActive = active;
}

void SimpleColorCullingActivityController::SetActivity(bool isActive)
{
    for (const Engine::Ref<Engine::Component>& entry : scriptsToToggle)
        if (auto* behaviour = dynamic_cast<Engine::Behaviour*>(entry.Get()))
            behaviour->SetEnabled(isActive);
}
