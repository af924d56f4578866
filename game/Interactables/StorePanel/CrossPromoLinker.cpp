/*
 * Forwards the store panel button's press to OnPressed and then plays the click at the button. The
 * subscription lasts from OnEnable to OnDisable, with _press as the handle needed to remove it.
 */
#include "Interactables/StorePanel/CrossPromoLinker.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "Sockets/ArticulatedMechs/ArticulateActivator.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(CrossPromoLinker)

void CrossPromoLinker::Serialize(Engine::Archive& archive)
{
    archive.Field("_crossPromoButton", _crossPromoButton);
    archive.Field("_clickSound", _clickSound);
}

void CrossPromoLinker::OnEnable()
{
    if (ArticulateActivator* button = _crossPromoButton.Get())
        _press = button->OnPress.Subscribe([this] { OnButtonPressed(); });
}

void CrossPromoLinker::OnDisable()
{
    if (ArticulateActivator* button = _crossPromoButton.Get())
        button->OnPress.Unsubscribe(_press);
}

void CrossPromoLinker::OnButtonPressed()
{
    if (_crossPromoButtonWasPressed)
        return;
    _crossPromoButtonWasPressed = true;
    OnPressed.Invoke();
    if (_audioManager != nullptr && _clickSound)
        if (ArticulateActivator* button = _crossPromoButton.Get())
            _audioManager->PlaySound(_clickSound, button->GetTransform().GetPosition(), &button->GetTransform());
    // Cleared only after the listeners and the sound have run, all within one call, so the next
    // separate press is accepted at once.
    _crossPromoButtonWasPressed = false;
}
