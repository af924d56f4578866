#pragma once
// The desktop's control for a paw's claws, where a tracked controller's button would be: each press of the
// game's grab button opens the claws when they are hidden and hides them when they are open, which is what
// the paw's surface grabber grabs and lets go on. On the paw's object beside its poser; main thread, in the
// input facade's press event.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class IPlayerInputFacade;
class PawStatePoser;

class PawClawControl final : public Engine::Behaviour
{
public:
    void Construct(IPlayerInputFacade* inputFacade);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    void Toggle();

private:
    Engine::Ref<PawStatePoser> _poser;
    IPlayerInputFacade* _inputFacade = nullptr;
    Engine::ScopedConnection _pressConnection;
};
