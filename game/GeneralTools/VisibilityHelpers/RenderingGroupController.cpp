#include "GeneralTools/VisibilityHelpers/RenderingGroupController.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/components/Renderer.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(RenderingGroupController)

void RenderingGroupController::Serialize(Engine::Archive& archive)
{
    archive.Field("renderers", renderers);
    archive.Field("distanceCheckAreas", distanceCheckAreas);
    archive.Field("deactivationDelay", deactivationDelay);
    archive.Field("_catAgent", _catAgent);
}

void RenderingGroupController::Start()
{
    if (const DistanceCheckAgent* agent = _catAgent.Get(); agent != nullptr && !agent->collectAreas)
        Engine::Log::Warning("[RenderingGroupController] '{}': agent '{}' does not collect its areas; the group "
                             "is hidden after its delay",
                             GetGameObject().GetName(), agent->GetGameObject().GetName());
}

void RenderingGroupController::FixedUpdate()
{
    ApplyAreasChanges();
}

void RenderingGroupController::ApplyAreasChanges()
{
    const DistanceCheckAgent* agent = _catAgent.Get();
    if (agent == nullptr)
    {
        // Without an agent nothing is known: the group keeps its state.
        if (!_warnedNoAgent)
            Engine::Log::Error("[RenderingGroupController] '{}' has no agent; its group is left as it is",
                               GetGameObject().GetName());
        _warnedNoAgent = true;
        return;
    }
    const float now = GetWorld().GetTime().TimeSinceLevelLoad();
    for (const Engine::Ref<DistanceCheckArea>& area : agent->Areas())
    {
        const DistanceCheckArea* current = area.Get();
        if (current == nullptr)
            continue;
        const bool listed =
            std::any_of(distanceCheckAreas.begin(), distanceCheckAreas.end(),
                        [current](const Engine::Ref<DistanceCheckArea>& a) { return a.Get() == current; });
        if (!listed)
            continue;
        if (!_isActive)
            ActivateGroup();
        _lastActivation = now;
        return;
    }
    if (_isActive && now - _lastActivation > deactivationDelay)
        DeactivateGroup();
}

void RenderingGroupController::ActivateGroup()
{
    if (_isActive)
        return;
    _isActive = true;
    for (const Engine::Ref<Engine::Renderer>& renderer : renderers)
        if (Engine::Renderer* r = renderer.Get())
            r->SetForceRenderingOff(false);
}

void RenderingGroupController::DeactivateGroup()
{
    if (!_isActive)
        return;
    _isActive = false;
    for (const Engine::Ref<Engine::Renderer>& renderer : renderers)
        if (Engine::Renderer* r = renderer.Get())
            r->SetForceRenderingOff(true);
}
