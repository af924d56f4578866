/*
 * Listens for the grab press while enabled and switches the poser's claws on each one, reading the
 * current state from the poser instead of keeping its own. Construct must supply the facade before
 * OnEnable, or nothing is subscribed until the next enable.
 */
#include "Player/PlayerLocal/PawClawControl.h"

#include "Player/Input/IPlayerInputFacade.h"
#include "Player/PlayerLocal/PawStatePoser.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PawClawControl)

void PawClawControl::Construct(IPlayerInputFacade* inputFacade)
{
    _inputFacade = inputFacade;
}

void PawClawControl::Awake()
{
    // A poser assigned in the scene wins over the one on this object.
    if (_poser.Get() == nullptr)
        _poser = GetComponent<PawStatePoser>();
}

void PawClawControl::OnEnable()
{
    if (_inputFacade != nullptr)
        _pressConnection = _inputFacade->GrabPressed().Subscribe([this] { Toggle(); });
}

void PawClawControl::OnDisable()
{
    _pressConnection.Reset();
}

void PawClawControl::Toggle()
{
    PawStatePoser* poser = _poser.Get();
    if (poser == nullptr)
        return;
    if (poser->CurrentClawState == ClawState::Open)
        poser->CloseClaw();
    else
        poser->OpenClaw();
}

void PawClawControl::Serialize(Engine::Archive& archive)
{
    archive.Field("_poser", _poser);
}
