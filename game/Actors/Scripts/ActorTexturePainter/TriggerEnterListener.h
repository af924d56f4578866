#pragma once
// Relays the trigger contacts of the colliders on its object as events, so a component elsewhere (a
// held tool's logic) can keep a list of what is inside. Main thread, from the physics step's callbacks.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace Engine
{
class Collider;
}

class TriggerEnterListener final : public Engine::Behaviour
{
public:
    void OnTriggerEnter(Engine::Collider& other) override { TriggerEntered(&other); }
    void OnTriggerExit(Engine::Collider& other) override { TriggerExited(&other); }

    Engine::Event<Engine::Collider*> TriggerEntered;
    Engine::Event<Engine::Collider*> TriggerExited;
};
