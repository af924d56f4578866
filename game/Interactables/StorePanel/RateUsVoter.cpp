/*
 * Turns a button press into an Android intent for the game's store page. OnPressed is raised at
 * once; the OpenStore coroutine then plays the click, waits, starts the activity and waits again.
 * _rateUsButtonWasPressed stays set through the coroutine, and presses made meanwhile are dropped.
 */
#include "Interactables/StorePanel/RateUsVoter.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "Sockets/ArticulatedMechs/ArticulateActivator.h"

#include "platform/android/AndroidBridge.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <string>

BIRDTOWN_REGISTER_COMPONENT(RateUsVoter)

void RateUsVoter::Serialize(Engine::Archive& archive)
{
    archive.Field("_rateUsButton", _rateUsButton);
    archive.Field("_selfAppId", _selfAppId);
    archive.Field("_clickSound", _clickSound);
}

void RateUsVoter::OnEnable()
{
    if (ArticulateActivator* button = _rateUsButton.Get())
        _press = button->OnPress.Subscribe([this] { OnButtonPressed(); });
}

void RateUsVoter::OnDisable()
{
    if (ArticulateActivator* button = _rateUsButton.Get())
        button->OnPress.Unsubscribe(_press);
    // Without this, a disable during the waits could leave the flag set and the button dead after
    // the next enable.
    _rateUsButtonWasPressed = false;
}

void RateUsVoter::OnButtonPressed()
{
    if (_rateUsButtonWasPressed)
        return;
    OnPressed.Invoke();
    _rateUsButtonWasPressed = true;
    StartRoutine(OpenStore());
}

Engine::Routine RateUsVoter::OpenStore()
{
    if (_audioManager != nullptr && _clickSound)
        if (ArticulateActivator* button = _rateUsButton.Get())
            _audioManager->PlaySound(_clickSound, button->GetTransform().GetPosition(), &button->GetTransform());
    Engine::WaitForSeconds beat(0.25f);
    co_await beat;
    OpenOculusStorePdpAndroid(GetRuntime(), _selfAppId);
    // Holds the button for another second, so presses count again about 0.25 + 1 = 1.25 s after
    // the first and a quick double press opens one page.
    Engine::WaitForSeconds guard(1.0f);
    co_await guard;
    _rateUsButtonWasPressed = false;
}

void RateUsVoter::OpenOculusStorePdpAndroid(Engine::Runtime& runtime, uint64_t appid)
{
    Platform::AndroidIntent intent;
    intent.ClassName = StoreActivity;
    intent.Action = "android.intent.action.VIEW";
    intent.Extras["uri"] = Platform::AndroidValue(std::string("/item/") + std::to_string(appid));
    intent.Extras["intent_data"] = Platform::AndroidValue(std::string("store://item/") + std::to_string(appid));
    Platform::AndroidBridge::Ensure(runtime).StartActivity(intent);
}
