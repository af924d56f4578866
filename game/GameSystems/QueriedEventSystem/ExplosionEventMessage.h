#pragma once
// Sent by explosives and rockets when they explode (their explosion radius); the player's, actors', drones' and
// the tank's health, vehicles and breakables hear it. Made by its sender, delivered by QueriedEventSystem on the
// main thread.

#include "GameSystems/QueriedEventSystem/QESEventMessage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/physics/LayerMask.h"

namespace Velmora::QES
{

class ExplosionEventMessage final : public QESEventMessage
{
public:
    Engine::Vector3 Position{0.0f};
    float Force = 0.0f;
    // Damage to the player; negative means the player's health decides.
    float PlayerDamage = -1.0f;
    // Who set it off: the explosive itself, or the launcher that fired the rocket; none for shooters that
    // do not say (the police's). Receivers credit the bird by the invoker's layer.
    Engine::Ref<Engine::GameObject> Invoker;

    // Whether the invoker is still there and lies on one of `layerMask`'s layers.
    bool IsSetOffBy(int layerMask) const
    {
        const Engine::GameObject* invoker = Invoker.Get();
        return invoker != nullptr && Engine::LayerMask::Contains(layerMask, invoker->GetLayer());
    }
};

} // namespace Velmora::QES
