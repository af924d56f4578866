#include "GeneralTools/VisibilityHelpers/ObjectActivityLODs.h"

#include "engine/render/components/Renderer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ObjectActivityLODs)

namespace
{
void SetRenderersEnabled(const std::vector<Engine::Ref<Engine::Renderer>>& renderers, bool enabled)
{
    for (const Engine::Ref<Engine::Renderer>& renderer : renderers)
        if (Engine::Renderer* r = renderer.Get())
            r->SetEnabled(enabled);
}
} // namespace

void ObjectActivityLODs::Serialize(Engine::Archive& archive)
{
    archive.Field("renderersOnActive", renderersOnActive);
    archive.Field("renderersOnInactive", renderersOnInactive);
}

void ObjectActivityLODs::OnActivateObject()
{
    SetRenderersEnabled(renderersOnActive, true);
    SetRenderersEnabled(renderersOnInactive, false);
}

void ObjectActivityLODs::OnDeactivateObject()
{
    SetRenderersEnabled(renderersOnActive, false);
    SetRenderersEnabled(renderersOnInactive, true);
}

void ObjectActivityLODs::OnRigidbodyUpdated(ActivityRigidbody&) {}
