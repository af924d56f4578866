#pragma once
// A one-of-many selector whose state is set by its owner: it keeps the state it was told and the other controls of
// its group, and reports changes as every physical control does. On the selector's object, beside a speed meter;
// main thread.

#include "Sockets/PhysicController/PhysicController.h"

#include <vector>

class RadialSelector final : public PhysicController
{
public:
    void Serialize(Engine::Archive& archive) override;

    int CurrentStateIndex = 0;

private:
    std::vector<Engine::Ref<PhysicController>> _controllersChain;
};
