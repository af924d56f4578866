#pragma once
// Swaps two sets of renderers when an activity controller wakes or puts its object to sleep: the detailed
// set shows while awake, the cheap set while asleep. A component found by the controller as an activation
// handler; main thread, in the controller's callbacks.

#include "GeneralTools/ActivityController/IActivationHandler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Renderer;
}

class ObjectActivityLODs final : public Engine::Behaviour, public IActivationHandler
{
public:
    void Serialize(Engine::Archive& archive) override;

    void OnActivateObject() override;
    void OnDeactivateObject() override;
    void OnRigidbodyUpdated(ActivityRigidbody& newRigidbody) override;

private:
    std::vector<Engine::Ref<Engine::Renderer>> renderersOnActive;
    std::vector<Engine::Ref<Engine::Renderer>> renderersOnInactive;
};
