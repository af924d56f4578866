#include "GeneralTools/VisibilityHelpers/OverrideSleepThreshold.h"

#include "engine/physics/ArticulationBody.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(OverrideSleepThreshold)

void OverrideSleepThreshold::Serialize(Engine::Archive& archive)
{
    archive.Field("newThreshold", newThreshold);
}

void OverrideSleepThreshold::Awake()
{
    if (auto* body = GetComponent<Engine::Rigidbody>())
        body->SetSleepThreshold(newThreshold);
    if (auto* articulation = GetComponent<Engine::ArticulationBody>())
        articulation->SetSleepThreshold(newThreshold);
}
