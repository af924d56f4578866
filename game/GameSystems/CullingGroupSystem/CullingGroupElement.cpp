/*
 * Ties a scene object to the culling system while it is enabled and keeps the latest report about
 * it. Construct has to supply the system before the first OnEnable, since registration happens
 * there; the system then passes each report to OnStateChange.
 */
#include "GameSystems/CullingGroupSystem/CullingGroupElement.h"

#include "GameSystems/CullingGroupSystem/CullingGroupSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(CullingGroupElement)

void CullingGroupElement::Construct(CullingGroupSystem* cullingGroupSystem)
{
    _cullingGroupSystem = cullingGroupSystem;
}

void CullingGroupElement::Serialize(Engine::Archive& archive)
{
    archive.Field("_isVisible", _isVisible);
    archive.Field("_hasBecomeVisible", _hasBecomeVisible);
    archive.Field("_hasBecomeInvisible", _hasBecomeInvisible);
    archive.Field("_lodDistance", _lodDistance);
    archive.Field("radius", radius);
    archive.Field("_debug", _debug);
}

void CullingGroupElement::OnEnable()
{
    if (CullingGroupSystem* system = _cullingGroupSystem.Get())
        system->Register(*this);
    else
        Engine::Log::Warning("[CullingGroupElement] '{}' has no culling group system; it gets no reports",
                             GetGameObject().GetName());
}

void CullingGroupElement::OnDisable()
{
    // Without a system there is no registration to undo, so this stays silent where OnEnable
    // warns.
    if (CullingGroupSystem* system = _cullingGroupSystem.Get())
        system->Unregister(*this);
}

void CullingGroupElement::OnStateChange(const Engine::CullingGroupEvent& event)
{
    OnCullingStateChanged.Invoke(event);
    _isVisible = event.isVisible;
    // Both change flags describe the latest report and keep their values until the next one, not
    // just for one frame.
    _hasBecomeVisible = event.hasBecomeVisible();
    _hasBecomeInvisible = event.hasBecomeInvisible();
    _lodDistance = event.currentDistance;
}
