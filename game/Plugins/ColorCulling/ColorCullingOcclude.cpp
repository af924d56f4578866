/*
 * Links an occludee's enabled time to a slot in the culling system and stores what the system
 * reports. Enabling registers it and disabling removes it; in between, the system calls
 * OnStateChange. The state fields are also scene data, so before the first report the getters
 * return loaded or earlier values.
 */
#include "Plugins/ColorCulling/ColorCullingOcclude.h"

#include "Plugins/ColorCulling/ColorCullingSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ColorCullingOcclude)

void ColorCullingOcclude::Construct(ColorCullingSystem* colorCullingSystem)
{
    _colorCullingSystem = colorCullingSystem;
}

void ColorCullingOcclude::Serialize(Engine::Archive& archive)
{
    archive.Field("drawDebug", drawDebug);
    archive.Field("isVisible", isVisible);
    archive.Field("hasBecomeVisible", hasBecomeVisible);
    archive.Field("hasBecomeInvisible", hasBecomeInvisible);
    archive.Field("lodDistance", lodDistance);
}

void ColorCullingOcclude::OnEnable()
{
    if (ColorCullingSystem* system = _colorCullingSystem.Get())
        system->RegisterOcclude(*this);
    else
        Engine::Log::Warning("[ColorCullingOcclude] '{}' has no colour culling system; it gets no culling state",
                             GetGameObject().GetName());
}

void ColorCullingOcclude::OnDisable()
{
    // Only the report flag is reset; the visibility fields keep their last values.
    _hasReport = false;
    if (ColorCullingSystem* system = _colorCullingSystem.Get())
        system->RemoveOcclude(*this);
}

void ColorCullingOcclude::OnStateChange(const ColorCullingEvent& event)
{
    OnCullingStateChanged.Invoke(event);
    isVisible = event.isVisible;
    hasBecomeVisible = event.hasBecomeVisible;
    hasBecomeInvisible = event.hasBecomeInvisible;
    // Stored uncapped: band 5 reads as 5 from CurrentDistance and as 3 from LODDistance.
    lodDistance = event.currentDistance;
    _hasReport = true;
}
