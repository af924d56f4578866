/*
 * Calls OnPlayerInArea when the bird enters; the callback is tested first because calling an empty
 * std::function throws.
 */
#include "QuestSystem/Tasks/TriggerArea.h"

#include "Player/LocomotionSystem/Locomotion.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

BIRDTOWN_REGISTER_COMPONENT(TriggerArea)

void TriggerArea::OnTriggerEnter(Engine::Collider& other)
{
    if (other.GetGameObject().GetComponent<Velmora::VR::Locomotion::Locomotion>() != nullptr && OnPlayerInArea)
        OnPlayerInArea();
}
